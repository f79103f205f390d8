// The reward fixture with the achievement, badge and rank managers on the
// persistent host over the shipped catalog, the achievement widgets'
// templates, a recording reward service and a recording achievement cloud
// whose claims the test answers.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front_end/hub/AchievementTemplates.h"
#include "front_end/support/RewardFixture.h"
#include "progression/AchievementManager.h"
#include "progression/RewardServices.h"
#include "shell/scenes/ScenePersistent.h"

namespace AchievementTest {

namespace GI = TambleEngine::GraphicalInterface;
using GI::AchievementManager;

// Regular achievements of the shipped catalog: one reached at 1 and one of ten.
constexpr int firstVictory = 2110;  // goal 1, 50 GOLD
constexpr int adventurer = 2111;    // goal 10, 50 GOLD

// The claims sent to the cloud, answered by the test.
class ClaimCloud final : public AchievementManager::Cloud {
public:
  void UpdateProgress(const std::vector<int>&, int, std::function<void(const TambleEngine::Json&)>,
                      std::function<void(const std::exception&)>) override {}
  void Claim(int id, std::function<void(std::exception_ptr)> done) override {
    claimed.push_back(id);
    pending.push_back(std::move(done));
  }
  std::vector<int> claimed;
  std::deque<std::function<void(std::exception_ptr)>> pending;
};

// Notes what the claims show; each claim's screens finish at once.
class ClaimVisuals final : public GI::RewardServices {
public:
  explicit ClaimVisuals(std::vector<std::string>& into) : notes(into) {}
  void HandleClaimedAchievementVisuals(Achievement& achievement, VisualFeedback, Action done) override {
    notes.push_back("visuals " + std::to_string(achievement.id));
    Run(done);
  }
  std::vector<std::string>& notes;
};

class AchievementFixture : public RewardTest::RewardFixture {
protected:
  void BeforeManagers() override {
    GI::Scenes::RegisterPersistentHost([](Platform::Engine::SceneObject& host) {
      GI::RewardTemplates::AddManagers(host);
      AchievementManager::AddManagers(host);
    });
  }

  void SetUp() override {
    RewardFixture::SetUp();
    auto cloudDouble = std::make_unique<ClaimCloud>();
    cloud = cloudDouble.get();
    AchievementManager::SetCloud(std::move(cloudDouble));
    GI::RewardServices::Install(std::make_unique<ClaimVisuals>(notes));
    GI::AchievementTemplates::Register();
    achievements = GI::ScenePersistent::GetSingletonComponent<AchievementManager>();
    ASSERT_NE(achievements, nullptr);
    if (!achievements->IsSetUp()) achievements->SetUp();
    ASSERT_NE(achievements->GetAchievement(firstVictory), nullptr);
  }

  void TearDown() override {
    GI::AchievementTemplates::Unregister();
    AchievementManager::SetCloud(nullptr);
    RewardFixture::TearDown();
  }

  // The player's progress on a regular achievement; "0" is not claimed.
  Achievement& Progress(int id, int progress, const std::string& completionDate = "0") {
    achievements->InitRegularAchievement(id, progress, completionDate);
    Achievement* achievement = achievements->GetAchievement(id);
    EXPECT_NE(achievement, nullptr);
    return *achievement;
  }

  // The cloud confirms the oldest claim.
  void Confirm() {
    auto done = std::move(cloud->pending.front());
    cloud->pending.pop_front();
    done(nullptr);
  }

  ClaimCloud* cloud = nullptr;
  AchievementManager* achievements = nullptr;
  std::vector<std::string> notes;
};

}  // namespace AchievementTest
