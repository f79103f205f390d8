// The player's identity id and token in "/id.cache" of the data folder:
// owner-only (mode 0600) from the moment it is created, replaced whole; a
// damaged one is kept aside rather than overwritten.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/cloud/Credentials.h"

namespace Platform::Cloud::Local {

class IdentityCache {
public:
  static constexpr const char* fileName = "id.cache";

  explicit IdentityCache(std::filesystem::path dataFolder) : path_(std::move(dataFolder) / fileName) {}

  // None when the file is missing or is not an identity cache.
  std::optional<Credentials> Read() const;
  bool Write(const Credentials& credentials) const;
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace Platform::Cloud::Local
