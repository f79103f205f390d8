// The achievement record: built from its catalog element, its progress
// text and percentage, and when it counts as claimed.
#include <gtest/gtest.h>

#include "progression/Achievement.h"

namespace {

using TambleEngine::Json;
using Type = Achievement::AchievementType;

TEST(AchievementTest, IsBuiltFromItsCatalogElementWithRewardsInOrder) {
  const Json element = Json::parse(R"({"id": 2110, "title": "First Victory", "desc": "Beat a level.", "goal": 10,
      "rewards": [{"id": "GOLD", "amount": 50}, {"id": "GEM", "amount": 2}]})");
  const Achievement achievement(element, Type::Daily);
  EXPECT_EQ(achievement.id, 2110);
  EXPECT_EQ(achievement.title, "First Victory");
  EXPECT_EQ(achievement.description, "Beat a level.");
  EXPECT_EQ(achievement.type, Type::Daily);
  EXPECT_EQ(achievement.progress.goal, 10);
  EXPECT_EQ(achievement.progress.current, 0);
  EXPECT_EQ(achievement.progress.completiondate, "0");
  EXPECT_FALSE(achievement.progress.special);
  ASSERT_EQ(achievement.rewards.size(), 2u);
  EXPECT_EQ(achievement.rewards[0].itemKey, "GOLD");
  EXPECT_EQ(achievement.rewards[1].amount, 2);

  // A special text takes the place of the "current/goal" text, so the goal of 1 does not show.
  const Json special = Json::parse(R"({"id": 1, "title": "t", "desc": "d", "goal": 1, "special": "???",
      "rewards": []})");
  EXPECT_EQ(Achievement(special, Type::Regular).progress.GetText(), "???");
  // The description, goal and rewards are missing here. An incomplete element throws a JSON
  // exception instead of giving a half-filled achievement.
  EXPECT_THROW(Achievement(Json::parse(R"({"id": 1, "title": "t"})"), Type::Regular), Json::exception);
}

TEST(AchievementTest, ProgressTextPercentageAndGoal) {
  // Going over the goal is clamped: 12 of 10 reads "10/10" with a share of 1. 9999 of 10000
  // already counts as reached though its text is not rounded up, so the test for the goal allows a
  // small shortfall. A special text hides the numbers but leaves the share at 0.3.
  const struct {
    int current;
    int goal;
    const char* special;
    std::string text;
    float percentage;
    bool reached;
  } cases[] = {
      {3, 10, nullptr, "3/10", 0.3f, false},
      {12, 10, nullptr, "10/10", 1.0f, true},
      {10, 10, nullptr, "10/10", 1.0f, true},
      {0, 1, nullptr, "0/1", 0.0f, false},
      {9999, 10000, nullptr, "9999/10000", 0.9999f, true},
      {3, 10, "Secret", "Secret", 0.3f, false},
  };
  for (const auto& c : cases) {
    Achievement::Progress progress;
    progress.current = c.current;
    progress.goal = c.goal;
    // Left unset for the other cases, so that GetText falls back to the numbers.
    if (c.special) progress.special = c.special;
    EXPECT_EQ(progress.GetText(), c.text) << c.current << "/" << c.goal;
    EXPECT_FLOAT_EQ(progress.GetPercentage(), c.percentage) << c.current << "/" << c.goal;
    EXPECT_EQ(progress.HasReachedGoal(), c.reached) << c.current << "/" << c.goal;
  }
}

TEST(AchievementTest, ARegularOneIsClaimedByItsDateADailyOneByItsGoal) {
  // A new achievement is regular and has the date "0". For this type the date alone decides, so 5
  // of 5 is still unclaimed.
  Achievement regular;
  regular.progress.goal = 5;
  regular.progress.current = 5;
  EXPECT_TRUE(regular.progress.HasReachedGoal());
  EXPECT_FALSE(regular.IsCompleted());  // claimable, not yet claimed
  regular.progress.completiondate = "2026-01-01";
  EXPECT_TRUE(regular.IsCompleted());
  regular.progress.completiondate = "";
  EXPECT_TRUE(regular.IsCompleted());

  // For a daily one the date plays no part: 2 of 3 is open and 3 of 3 is completed, with the date
  // never touched.
  Achievement daily;
  daily.type = Type::Daily;
  daily.progress.goal = 3;
  daily.progress.current = 2;
  EXPECT_FALSE(daily.IsCompleted());
  daily.progress.current = 3;
  EXPECT_TRUE(daily.IsCompleted());
}

}  // namespace
