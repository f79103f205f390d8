// The cloud connection's settings: "cloud.json" in the persistent data
// folder, or the file given with --cloud-config. Nothing secret has a
// built-in value: ids, addresses and keys are empty until a file names
// them. A file that cannot be read as settings is reported once and the
// defaults (the embedded local cloud) are used.
//
//   {"provider": "local" | "aws", "region": "us-east-2", "bucket": "...",
//    "publicBaseUrl": "...", "queues": {"likeLevel": "...", "playAndWin": "..."},
//    "identityPoolId": "...", "signInProviderKey": "...", "probeUrl": "...",
//    "analytics": {"iOSAppId": "...", "androidAppId": "...", "serverUrl": "..."},
//    "endpoints": {"dynamodb": "http://127.0.0.1:5000", ...}}
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Platform::Cloud {

struct CloudSettings {
  enum class Provider { Local, Aws };
  static constexpr const char* fileName = "cloud.json";
  static constexpr const char* defaultRegion = "us-east-2";

  Provider provider = Provider::Local;
  std::string region = defaultRegion;
  std::string bucket;
  std::string publicBaseUrl;
  std::string likeLevelQueueUrl;
  std::string playAndWinQueueUrl;
  std::string identityPoolId;
  std::string signInProviderKey;
  std::string probeUrl;
  std::string analyticsIOSAppId;
  std::string analyticsAndroidAppId;
  std::string analyticsServerUrl;
  // Per-service endpoint overrides by service name ("s3", "dynamodb"...).
  std::map<std::string, std::string> endpoints;

  // Reads the file (`configFile`, else "cloud.json" in the data folder). A
  // missing file gives the defaults quietly; a malformed one gives the
  // defaults and the reason in `error`.
  static CloudSettings Load(const std::optional<std::filesystem::path>& configFile, std::string* error);
  // Parses settings text; none and the reason when it is not valid settings.
  static std::optional<CloudSettings> Parse(const std::string& text, std::string* error);

  // The embedded cloud's folder: `cloudDir`, else $TAMBLE_CLOUD_DIR, else
  // "cloud" in the data folder.
  static std::filesystem::path ResolveCloudFolder(const std::optional<std::filesystem::path>& cloudDir);
};

}  // namespace Platform::Cloud
