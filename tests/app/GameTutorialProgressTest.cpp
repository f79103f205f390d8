// The game's tutorial services over the signed-in player's record on the
// embedded cloud: a progress flag a tutorial gives is the one it reads back,
// and no other flag comes with it.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameTutorialServices.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "online/support/OnlineCloudFixture.h"
#include "online/support/ScriptedFunctions.h"
#include "shell/utility/Utility.h"

namespace {

using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;

class GameTutorialProgressTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    // The function host is in place before alice signs in, so any function call made from then on
    // finds its scripted reply.
    cloud.server->SetFunctionHost(functions);
    SignIn("alice");
    UserManager::User =
        std::make_unique<User>(MultiTypeDictionary::FromJson(TestSupport::ScriptedFunctions::NewUserReply()));
    Settle();
  }
  void TearDown() override {
    // The user is a static object, so it is released here before the base fixture takes down the
    // cloud it was used with.
    UserManager::User.reset();
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    OnlineCloudFixture::TearDown();
  }

  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
  TambleEngine::GraphicalInterface::GameTutorialServices services;
};

TEST_F(GameTutorialProgressTest, AFlagATutorialGivesIsTheOneItReadsBack) {
  ASSERT_TRUE(services.HasLoggedIn());
  struct Case {
    int given;
    int absent;
  };
  // Each number is a single bit. The flags pile up over the loop, so the absent bits 16, 32 and 2
  // are ones that no case gives.
  for (const Case& c : {Case{4, 16}, Case{128, 32}, Case{1, 2}}) {
    EXPECT_FALSE(services.HasProgressed(c.given)) << c.given;
    services.AddProgress(c.given);
    // The flag is read back only after the pending cloud work has finished.
    Settle();
    EXPECT_TRUE(services.HasProgressed(c.given)) << c.given;
    EXPECT_FALSE(services.HasProgressed(c.absent)) << c.given << " gave " << c.absent;
  }
  // The mask is 4 + 128 + 1 = 133. It shows that a later flag did not overwrite an earlier one,
  // and it ignores bits outside the three.
  EXPECT_EQ(static_cast<int>(UserManager::User->GetProgress()) & (4 | 128 | 1), 4 | 128 | 1);
}

}  // namespace
