// Puts the online layer in place at start-up: reads the cloud settings
// (--cloud-config, else "cloud.json" in the data folder), points the
// embedded cloud at its folder (--cloud-dir, else $TAMBLE_CLOUD_DIR, else
// the data folder's "cloud"), configures the analytics wrapper, and installs
// the front door and the online services.
#pragma once

#include <filesystem>
#include <optional>

namespace TambleEngine::Network {

struct OnlineOptions {
  std::optional<std::filesystem::path> cloudConfig;
  std::optional<std::filesystem::path> cloudDir;
};

void SetUpOnline(const OnlineOptions& options);

}  // namespace TambleEngine::Network
