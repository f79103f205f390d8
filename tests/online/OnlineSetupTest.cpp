/*
 * Runs the whole online start-up of the program against an embedded cloud in a folder of its own,
 * with scripted cloud functions. It sets the services up, steps the login routine frame by frame
 * until the guest is signed in, and then checks that the shared services report that guest. An
 * analytics event sent through them must land in the local event file with the same identity. The
 * set-up installs process-wide objects, so the teardown has to take them apart again in order.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/support/FoundationFixture.h"
#include "online/Analytics.h"
#include "online/NetworkManager.h"
#include "online/OnlineSetup.h"
#include "online/UserManager.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/utility/Utility.h"
#include "support/ScriptedFunctions.h"

namespace {

class OnlineSetupTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
  }
  void TearDown() override {
    // The cloud is allowed to finish and its pending callbacks are run first, while the front
    // door, the user and the manager they may refer to still exist. Only then are these removed.
    TambleEngine::Network::WaitForEmbeddedCloud();
    Platform::Engine::MainThreadDispatcher::RunPending();
    TambleEngine::GraphicalInterface::OnlineFrontDoor::Install(nullptr);
    TambleEngine::Network::UserManager::Reset();
    NetworkManager::Reset();
    TambleEngine::Network::TearDownOnline();
    Platform::Cloud::LocalCloud::SetStorageRoot(std::nullopt);
    FoundationFixture::TearDown();
  }
  // One frame after the cloud has served what it was asked.
  static void CloudFrame() {
    // Waiting comes first, so that answers are already queued for the main thread when RunPending
    // delivers them. The frame then lets routines react.
    TambleEngine::Network::WaitForEmbeddedCloud();
    Platform::Engine::MainThreadDispatcher::RunPending();
    Frames(1);
  }
};

TEST_F(OnlineSetupTest, StartUpSignsTheGuestInAndTheFrontDoorWaitsForTheLogin) {
  NetworkManager::Reset();
  const auto cloudDir = Platform::Engine::Application::PersistentDataPath() / "shared-cloud";
  // The fixture's guest belongs to the default cloud folder, not to this one.
  std::filesystem::remove(Platform::Engine::Application::PersistentDataPath() / "id.cache");
  TambleEngine::Network::OnlineOptions options;
  options.cloudDir = cloudDir;
  options.functionHost = std::make_shared<TestSupport::ScriptedFunctions>();
  TambleEngine::Network::SetUpOnline(options);
  EXPECT_EQ(Platform::Cloud::LocalCloud::StorageRoot(), cloudDir);

  auto& door = TambleEngine::GraphicalInterface::OnlineFrontDoor::Current();
  bool waited = false;
  // Registered before the login has begun, so the callback has to be kept until the login is done.
  door.WaitAsyncLogin([&] { waited = true; });
  auto startUp = door.InitIE();
  bool running = startUp.Step();
  // Goes on until the routine has ended and the login is reported, because the two need not happen
  // in the same frame. The limit of 50 frames turns a start-up that hangs into a failed test.
  for (int frame = 0; frame < 50 && (running || !door.HasLoggedIn()); ++frame) {
    CloudFrame();
    if (running) running = startUp.Step();
  }
  EXPECT_FALSE(running);
  // One further frame gives callbacks that were queued by the last step a chance to run before the
  // checks.
  CloudFrame();
  EXPECT_TRUE(door.HasLoggedIn());
  EXPECT_TRUE(waited);
  ASSERT_TRUE(TambleEngine::Network::UserManager::User);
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
  // The file holds one JSON object per line, so the last line read is the event sent just above.
  const auto event = nlohmann::json::parse(last);
  // The names are changed on the way from menuChange to menu_change and from changedTo to
  // changed_to, while the value Hub is kept as it was given.
  EXPECT_EQ(event["event"], "menu_change");
  EXPECT_EQ(event["properties"]["changed_to"], "Hub");
  EXPECT_EQ(event["properties"]["cognito_id"], services.IdentityId());
}

}  // namespace
