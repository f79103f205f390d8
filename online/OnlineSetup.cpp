#include "online/OnlineSetup.h"

#include "foundation/Debug.h"
#include "online/CloudFrontDoor.h"
#include "online/CloudOnlineServices.h"
#include "online/LocalAWSManager.h"
#include "online/NetworkManager.h"
#include "online/QZAnalytics.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/LocalCloud.h"

namespace TambleEngine::Network {

void SetUpOnline(const OnlineOptions& options) {
  using Platform::Cloud::CloudSettings;
  std::string error;
  CloudSettings settings = CloudSettings::Load(options.cloudConfig, &error);
  if (!error.empty()) Debug::LogError(error);
  if (settings.provider == CloudSettings::Provider::Aws) {
    // The wire client is not part of this build; the embedded cloud serves.
    Debug::LogWarning("Cloud settings: the \"aws\" provider is not available; using the local cloud.");
  }
  Platform::Cloud::LocalCloud::SetStorageRoot(options.cloudDir);

  QZAnalytics::iOSAppId = settings.analyticsIOSAppId;
  QZAnalytics::debugAppId = settings.analyticsIOSAppId;
  QZAnalytics::androidAppId = settings.analyticsAndroidAppId;
  QZAnalytics::serverUrl = settings.analyticsServerUrl;

  NetworkManager::SetFactories([] { return std::make_unique<LocalAWSManager>(); }, nullptr);
  OnlineServices::Install(std::make_unique<CloudOnlineServices>());
  GraphicalInterface::OnlineFrontDoor::Install(std::make_unique<CloudFrontDoor>());
}

}  // namespace TambleEngine::Network
