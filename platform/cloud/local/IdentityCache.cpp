/*
 * Keeps one set of credentials as a small JSON object on disk. Reading yields nothing unless both
 * fields are present as strings. Writing moves an unreadable old file aside, fills a temporary
 * file and renames it over the cache, so a reader finds either the old content or the new.
 */
#include "platform/cloud/local/IdentityCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace Platform::Cloud::Local {

using Platform::Engine::AtomicFile;

std::optional<Credentials> IdentityCache::Read() const {
  const auto text = AtomicFile::Read(path_);
  if (!text) return std::nullopt;
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so fails the check below.
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("identityId") || !json.contains("token") || !json["identityId"].is_string() ||
      !json["token"].is_string())
    return std::nullopt;
  return Credentials{json["identityId"].get<std::string>(), json["token"].get<std::string>()};
}

bool IdentityCache::Write(const Credentials& credentials) const {
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  // A cache that cannot be read is kept aside, not overwritten: its token may still be recovered by hand.
  if (std::filesystem::exists(path_, ignored) && !Read()) {
    const auto aside = AtomicFile::BackupName(path_, "damaged");
    std::filesystem::rename(path_, aside, ignored);
    Platform::Engine::Log::Write(Platform::Engine::Log::Type::Warning,
                                 "Local cloud: the identity cache could not be read; kept as " + aside.string());
  }
  const std::string text = nlohmann::json{{"identityId", credentials.identityId}, {"token", credentials.token}}.dump();
  // The token never sits in a file others can read, not even for a moment.
  const auto temp = path_.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode passed to open applies only to a file it creates, so fchmod also narrows a leftover
  // one. fsync precedes the rename so that the cache's name does not come to point at data not yet
  // on disk.
  const bool written = ::fchmod(fd, 0600) == 0 && AtomicFile::WriteFully(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(temp.c_str(), path_.c_str()) != 0) {
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

}  // namespace Platform::Cloud::Local
