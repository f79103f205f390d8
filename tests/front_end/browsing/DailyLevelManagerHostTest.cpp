// The daily-level cards' manager as the game holds it: on the persistent
// host of the scenes, found by the home page once the game has started.
#include <gtest/gtest.h>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/support/RewardFixture.h"

namespace RewardTest {
namespace {

class DailyLevelManagerHostTest : public RewardFixture {
protected:
  void AddHostManagers(Platform::Engine::SceneObject& host) override { GI::BrowsingTemplates::AddManagers(host); }
};

TEST_F(DailyLevelManagerHostTest, TheHostsManagerIsFoundAfterStartUp) {
  GI::DailyLevelGraphicsManager* daily = GI::DailyLevelGraphicsManager::Instance();
  ASSERT_NE(daily, nullptr) << "the cards of the home page's strip are made by it";
  EXPECT_TRUE(daily->GetSceneObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace RewardTest
