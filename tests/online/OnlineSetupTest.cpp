#include <gtest/gtest.h>

#include <fstream>

#include "foundation/support/FoundationFixture.h"
#include "online/Analytics.h"
#include "online/NetworkManager.h"
#include "online/OnlineSetup.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/engine/Application.h"
#include "shell/services/OnlineFrontDoor.h"

namespace {

class OnlineSetupTest : public FoundationFixture {
protected:
  void TearDown() override {
    TambleEngine::GraphicalInterface::OnlineFrontDoor::Install(nullptr);
    Platform::Cloud::LocalCloud::SetStorageRoot(std::nullopt);
    NetworkManager::Reset();
    FoundationFixture::TearDown();
  }
};

TEST_F(OnlineSetupTest, TheEmbeddedCloudSignsTheGuestInDuringTheFirstStep) {
  NetworkManager::Reset();
  const auto cloudDir = Platform::Engine::Application::PersistentDataPath() / "shared-cloud";
  TambleEngine::Network::SetUpOnline({std::nullopt, cloudDir});
  EXPECT_EQ(Platform::Cloud::LocalCloud::StorageRoot(), cloudDir);

  auto& door = TambleEngine::GraphicalInterface::OnlineFrontDoor::Current();
  auto startUp = door.InitIE();
  EXPECT_FALSE(startUp.Step());
  EXPECT_TRUE(door.HasLoggedIn());
  auto& services = TambleEngine::OnlineServices::Current();
  EXPECT_TRUE(services.IsInitialized());
  EXPECT_EQ(services.IdentityId(), Platform::Cloud::LocalCloud::GuestIdentityId());

  // Events of the base layers pass the facade and carry the identity.
  TambleEngine::Analytics::AnalyticsActive = true;
  services.CustomEvent("menuChange", nlohmann::ordered_json{{"changedTo", "Hub"}});
  std::ifstream lines(Platform::Engine::Application::PersistentDataPath() /
                      Platform::Device::JsonLinesEngineAnalytics::fileName);
  std::string line, last;
  while (std::getline(lines, line)) last = line;
  const auto event = nlohmann::json::parse(last);
  EXPECT_EQ(event["event"], "menu_change");
  EXPECT_EQ(event["properties"]["changed_to"], "Hub");
  EXPECT_EQ(event["properties"]["cognito_id"], services.IdentityId());
}

}  // namespace
