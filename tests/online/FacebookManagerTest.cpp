/*
 * Drives FacebookManager against a scripted SDK that holds on to each callback until the test
 * fires it. This lets a test stop between initialisation, login and the answer, and check what has
 * been asked so far. The cases cover a login that has to initialise first, a failed login, pausing
 * the game's clock and refreshing an expired token.
 */
#include <gtest/gtest.h>

#include "foundation/support/FoundationFixture.h"
#include "online/FacebookManager.h"
#include "platform/engine/Clock.h"

namespace {

using Platform::Device::FacebookSdk;

// A scripted SDK: initialisation and login finish only when the test says.
class ScriptedSdk final : public FacebookSdk {
public:
  bool IsInitialized() const override { return initialized; }
  // Only stores the callbacks; the test calls initDone or hideUnity itself to move on.
  void Init(std::function<void()> done, std::function<void(bool)> hide) override {
    ++initCalls;
    initDone = std::move(done);
    hideUnity = std::move(hide);
  }
  void ActivateApp() override { ++activations; }
  void LogInWithReadPermissions(const std::vector<std::string>& asked,
                                std::function<void(const LoginResult&)> result) override {
    permissions.push_back(asked);
    loginResult = std::move(result);
  }
  bool IsLoggedIn() const override { return loggedIn; }
  AccessToken CurrentAccessToken() const override { return token; }
  void RefreshCurrentAccessToken() override { ++refreshes; }

  bool initialized = false, loggedIn = false;
  int initCalls = 0, activations = 0, refreshes = 0;
  std::function<void()> initDone;
  std::function<void(bool)> hideUnity;
  std::vector<std::vector<std::string>> permissions;
  std::function<void(const LoginResult&)> loginResult;
  // Valid for an hour by default, so only a test that moves the expiry back sees a refresh.
  AccessToken token{"EAAB-secret-token", std::chrono::system_clock::now() + std::chrono::hours(1)};
};

class FacebookManagerTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    auto scripted = std::make_unique<ScriptedSdk>();
    // The manager takes ownership on the next line, so this pointer is valid only while the
    // manager exists.
    sdk = scripted.get();
    manager = std::make_unique<FacebookManager>(std::move(scripted));
  }
  void TearDown() override {
    // The time scale is global; a test that stopped it would otherwise leave the clock stopped for
    // the next one.
    Platform::Engine::Clock::SetTimeScale(1.0);
    FoundationFixture::TearDown();
  }
  ScriptedSdk* sdk = nullptr;
  std::unique_ptr<FacebookManager> manager;
};

TEST_F(FacebookManagerTest, ALoginBeforeInitialisationAsksOnceAfterItAndNeverLogsTheToken) {
  std::vector<std::optional<std::string>> answers;
  manager->Login([&](std::optional<std::string> token) { answers.push_back(token); });
  EXPECT_EQ(sdk->initCalls, 1);
  EXPECT_TRUE(sdk->permissions.empty());
  // Set before the callback fires, so the manager finds a ready SDK when it carries on with the
  // waiting login.
  sdk->initialized = true;
  sdk->initDone();
  EXPECT_EQ(sdk->activations, 1);
  ASSERT_EQ(sdk->permissions.size(), 1u);
  EXPECT_EQ(sdk->permissions[0], (std::vector<std::string>{"public_profile", "email"}));
  // The logged-in state also comes before its callback, which leads the manager to hand out the
  // current token.
  sdk->loggedIn = true;
  sdk->loginResult({true, ""});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "EAAB-secret-token");
  EXPECT_EQ(LogText().find("EAAB-secret-token"), std::string::npos);
}

TEST_F(FacebookManagerTest, AFailedLoginIsLoggedAndAnsweredWithNone) {
  sdk->initialized = true;
  std::vector<std::optional<std::string>> answers;
  manager->Login([&](std::optional<std::string> token) { answers.push_back(token); });
  // An SDK that is already initialised goes straight to the login request.
  EXPECT_EQ(sdk->initCalls, 0);
  sdk->loginResult({false, "cancelled"});
  ASSERT_EQ(answers.size(), 1u);
  // The caller still gets an answer, an empty optional, so it is not left waiting; the reason goes
  // to the log.
  EXPECT_FALSE(answers[0]);
  EXPECT_NE(LogText().find("Facebook Login Failed: cancelled"), std::string::npos);
}

TEST_F(FacebookManagerTest, TheSdkCoveringTheGameStopsTimeAndAnExpiredTokenIsRefreshed) {
  manager->Initialize({});
  // The flag says whether the game is visible: false stops time at 0, true restores it to 1.
  sdk->hideUnity(false);
  EXPECT_EQ(Platform::Engine::Clock::TimeScale(), 0.0);
  sdk->hideUnity(true);
  EXPECT_EQ(Platform::Engine::Clock::TimeScale(), 1.0);
  sdk->token.expiry = std::chrono::system_clock::now() - std::chrono::minutes(1);
  // The refresh is only requested; the call does not wait for it and returns the token it already
  // has.
  EXPECT_EQ(manager->GetAccessToken(), "EAAB-secret-token");
  EXPECT_EQ(sdk->refreshes, 1);
}

}  // namespace
