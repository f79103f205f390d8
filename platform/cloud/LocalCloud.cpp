#include "platform/cloud/LocalCloud.h"

#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/Uuid.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace Platform::Cloud {
namespace {

using Platform::Engine::AtomicFile;

constexpr const char* identityFile = "guest_identity.txt";

std::string NewGuestId() { return "local:" + NewUuid(); }

std::optional<std::filesystem::path>& ChosenRoot() {
  static std::optional<std::filesystem::path> root;
  return root;
}

}  // namespace

std::filesystem::path LocalCloud::StorageRoot() { return CloudSettings::ResolveCloudFolder(ChosenRoot()); }

void LocalCloud::SetStorageRoot(std::optional<std::filesystem::path> root) { ChosenRoot() = std::move(root); }

bool LocalCloud::IsValidKey(std::string_view key) {
  if (key.empty() || key.front() == '/') return false;
  for (const char c : key) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  std::size_t start = 0;
  while (start <= key.size()) {
    const auto slash = key.find('/', start);
    const std::string_view part = key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::filesystem::path LocalCloud::ObjectPath(std::string_view key) { return StorageRoot() / std::string(key); }

std::optional<std::string> LocalCloud::PutObject(std::string_view key, std::string_view bytes, std::string* error) {
  if (!IsValidKey(key)) {
    if (error) *error = "invalid storage key (" + std::string(key) + ")";
    return std::nullopt;
  }
  const auto path = ObjectPath(key);
  if (!AtomicFile::Write(path, bytes, error)) return std::nullopt;
  return "file://" + path.string();
}

std::optional<std::string> LocalCloud::GetObject(std::string_view key) {
  if (!IsValidKey(key)) return std::nullopt;
  return AtomicFile::Read(ObjectPath(key));
}

std::string LocalCloud::GuestIdentityId() {
  const auto path = Platform::Engine::Application::PersistentDataPath() / identityFile;
  if (auto stored = AtomicFile::Read(path)) {
    while (!stored->empty() && (stored->back() == '\n' || stored->back() == '\r')) stored->pop_back();
    if (stored->rfind("local:", 0) == 0 && IsValidKey(*stored)) return *stored;
  }
  const std::string id = NewGuestId();
  AtomicFile::Write(path, id + "\n");
  return id;
}

}  // namespace Platform::Cloud
