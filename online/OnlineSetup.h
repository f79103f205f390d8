// Puts the online layer in place at start-up: reads the cloud settings
// (--cloud-config, else "cloud.json" in the data folder), opens the
// embedded cloud on its folder (--cloud-dir, else $TAMBLE_CLOUD_DIR, else
// the data folder's "cloud") with the cloud's own functions and its copy
// of the catalog, configures the analytics wrapper, and installs the front
// door (NetworkManager::InitIE with the user manager's login) and the
// online services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/FunctionHost.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace TambleEngine::Network {

struct OnlineOptions {
  std::optional<std::filesystem::path> cloudConfig;
  std::optional<std::filesystem::path> cloudDir;
  // The cloud's own code, which the embedded cloud runs; none: no functions.
  std::shared_ptr<Platform::Cloud::FunctionHost> functionHost;
  // Stored as the cloud's "Configs/PROD/catalog.zip" when that differs.
  std::optional<std::filesystem::path> catalogArchive;
  // Declares the tables the cloud's functions keep, once the embedded cloud is open.
  std::function<void(Platform::Cloud::Local::LocalCloudServer&)> prepareServer;
};

void SetUpOnline(const OnlineOptions& options);
// Lets the embedded cloud finish what it was asked and closes it.
void TearDownOnline();
// Waits until the embedded cloud has served everything asked so far (tests).
void WaitForEmbeddedCloud();

// A stored object into a local file, for the catalog's download until the
// storage transfers arrive: the bytes, or none with the reason.
using StoredObjectAnswer =
    std::function<void(std::optional<std::vector<std::uint8_t>> bytes, const std::string& error)>;
void DownloadStoredObject(const std::string& key, const std::filesystem::path& file, StoredObjectAnswer answer);

}  // namespace TambleEngine::Network
