// Object storage: put with user metadata and an access rule, get into a
// local file, head (size and metadata), delete, and an object's public
// address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/cloud/CloudResult.h"

namespace Platform::Cloud {

class StorageService {
public:
  enum class Access { Private, PublicRead };
  using Progress = std::function<void(float)>;
  using Metadata = std::map<std::string, std::string>;

  struct PutObject {
    std::string bucket;
    std::string key;
    std::string bytes;
    std::string contentType;
    Metadata metadata;
    Access access = Access::Private;
  };
  struct ObjectInfo {
    std::int64_t size = 0;
    Metadata metadata;
    // The quoted lower-case hexadecimal MD5 of the bytes, as the service gives it.
    std::string entityTag;
    std::string contentType;
  };

  virtual ~StorageService() = default;
  virtual void Put(PutObject request, CloudReply<Nothing> reply, Progress progress = {}) = 0;
  virtual void GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                         CloudReply<ObjectInfo> reply, Progress progress = {}) = 0;
  virtual void Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) = 0;
  virtual void Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) = 0;
  virtual std::string PublicAddress(const std::string& bucket, const std::string& key) const = 0;
};

}  // namespace Platform::Cloud
