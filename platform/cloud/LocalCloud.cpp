#include "platform/cloud/LocalCloud.h"

#include <array>
#include <cstdio>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace Platform::Cloud {
namespace {

using Platform::Engine::AtomicFile;

constexpr const char* identityFile = "guest_identity.txt";

std::string NewGuestId() {
  std::random_device device;
  std::array<unsigned char, 16> bytes{};
  for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string id = "local:";
  char hex[3];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    id += hex;
  }
  return id;
}

}  // namespace

std::filesystem::path LocalCloud::StorageRoot() { return Platform::Engine::Application::PersistentDataPath() / "cloud"; }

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
