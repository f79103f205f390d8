/*
 * Keeps cloud objects as files under one folder and finds the player's identity through a database
 * in that same folder. PutObject and GetObject check the key before ObjectPath joins it to the
 * storage root. The root is resolved anew on each call, so a change applies from the next call on.
 * Signing in also needs the cached token from the persistent data folder.
 */
#include "platform/cloud/LocalCloud.h"

#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/local/IdentityCache.h"
#include "platform/cloud/local/IdentityStore.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace Platform::Cloud {
namespace {

using Platform::Engine::AtomicFile;

// Built on first use, so the root can be set or read before this file's other statics would exist.
// StorageRoot and SetStorageRoot share this one value.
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
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be refused as control characters.
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  std::size_t start = 0;
  // The `<=` lets the loop see the empty part after a final slash: for "a/b/" start reaches 4, the
  // key's size, and the key is refused.
  while (start <= key.size()) {
    const auto slash = key.find('/', start);
    const std::string_view part = key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Does not check the key; callers run IsValidKey first.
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
  // Signed in as the embedded cloud's clients are: the identity of the token
  // in the data folder's "/id.cache" when the cloud knows it, else a new one.
  try {
    const auto folder = StorageRoot();
    // SQLite creates a missing database file but not its folder.
    std::filesystem::create_directories(folder);
    Local::SqliteDatabase database(folder / Local::LocalCloudServer::databaseFile);
    Local::IdentityStore identities(database, CloudSettings::defaultRegion, {});
    const Local::IdentityCache cache(Platform::Engine::Application::PersistentDataPath());
    if (const auto cached = cache.Read()) {
      // A token this database does not know falls through to a new identity, which then replaces
      // the cached one.
      if (auto id = identities.Authenticate(cached->token)) return *id;
    }
    const Credentials fresh = identities.Create();
    // A failed write is only logged: the new id serves this run, but a later run cannot find its
    // token.
    if (!cache.Write(fresh))
      Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error,
                                   "Local cloud: the identity cache (" + cache.Path().string() + ") cannot be written");
    return fresh.identityId;
  } catch (const std::exception& fault) {
    Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error,
                                 std::string("Local cloud: the guest cannot sign in: ") + fault.what());
    return {};
  }
}

}  // namespace Platform::Cloud
