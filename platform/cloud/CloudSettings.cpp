/*
 * Turns a JSON text into cloud settings and picks the embedded cloud's folder. Load chooses the
 * path, reads it and hands the text to Parse, which fills a default-made CloudSettings member by
 * member through ReadText and Section. These two report a wrong type by throwing, and Parse turns
 * that into an empty result with a reason. Load then falls back to the defaults, so its caller
 * gets settings in either case.
 */
#include "platform/cloud/CloudSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace Platform::Cloud {
namespace {

using Json = nlohmann::json;

// A member that must be a text when present.
void ReadText(const Json& object, const char* key, std::string& into) {
  const auto found = object.find(key);
  // Missing and null both leave the caller's value alone, so a default such as the region
  // survives.
  if (found == object.end() || found->is_null()) return;
  if (!found->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
  into = found->get<std::string>();
}

const Json& Section(const Json& object, const char* key) {
  // Static because the function returns a reference, which must outlive the call.
  static const Json empty = Json::object();
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return empty;
  if (!found->is_object()) throw std::invalid_argument(std::string("\"") + key + "\" must be an object");
  return *found;
}

}  // namespace

std::optional<CloudSettings> CloudSettings::Parse(const std::string& text, std::string* error) {
  // With exceptions off, a syntax error comes back as a discarded value.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  // One bad member rejects the whole text: a likeLevel of 5 throws in ReadText, and even a valid
  // region read before it is lost.
  try {
    CloudSettings settings;
    std::string provider = "local";
    ReadText(json, "provider", provider);
    if (provider == "aws")
      settings.provider = Provider::Aws;
    else if (provider != "local")
      throw std::invalid_argument("unknown provider \"" + provider + "\"");
    ReadText(json, "region", settings.region);
    ReadText(json, "bucket", settings.bucket);
    ReadText(json, "publicBaseUrl", settings.publicBaseUrl);
    ReadText(json, "identityPoolId", settings.identityPoolId);
    ReadText(json, "signInProviderKey", settings.signInProviderKey);
    ReadText(json, "probeUrl", settings.probeUrl);
    const Json& queues = Section(json, "queues");
    ReadText(queues, "likeLevel", settings.likeLevelQueueUrl);
    ReadText(queues, "playAndWin", settings.playAndWinQueueUrl);
    const Json& analytics = Section(json, "analytics");
    ReadText(analytics, "iOSAppId", settings.analyticsIOSAppId);
    ReadText(analytics, "androidAppId", settings.analyticsAndroidAppId);
    ReadText(analytics, "serverUrl", settings.analyticsServerUrl);
    for (const auto& [service, address] : Section(json, "endpoints").items()) {
      // Unlike the named members, an endpoint that is null is refused.
      if (!address.is_string()) throw std::invalid_argument("endpoint \"" + service + "\" must be a text");
      settings.endpoints[service] = address.get<std::string>();
    }
    return settings;
  } catch (const std::exception& invalid) {
    if (error) *error = invalid.what();
    return std::nullopt;
  }
}

// A successful load or a quietly missing default file leaves `error` untouched.
CloudSettings CloudSettings::Load(const std::optional<std::filesystem::path>& configFile, std::string* error) {
  const auto path = configFile ? *configFile : Platform::Engine::Application::PersistentDataPath() / fileName;
  const auto text = Platform::Engine::AtomicFile::Read(path);
  if (!text) {
    // Only a file that was asked for by name must exist.
    if (configFile && error)
      *error = "Cloud settings (" + path.string() + ") could not be read; using the local cloud.";
    return {};
  }
  std::string reason;
  if (auto settings = Parse(*text, &reason)) return *settings;
  if (error) *error = "Cloud settings (" + path.string() + ") are malformed: " + reason + "; using the local cloud.";
  return {};
}

std::filesystem::path CloudSettings::ResolveCloudFolder(const std::optional<std::filesystem::path>& cloudDir) {
  if (cloudDir && !cloudDir->empty()) return *cloudDir;
  // A variable that is set but empty counts as unset, as an empty `cloudDir` does.
  if (const char* fromEnvironment = std::getenv("TAMBLE_CLOUD_DIR"); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  return Platform::Engine::Application::PersistentDataPath() / "cloud";
}

}  // namespace Platform::Cloud
