// The score of a run and the star conditions, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>

#include "play_screen/FinishLevelManager.h"

namespace {

using Manager = TambleEngine::GraphicalInterface::FinishLevelManager;

// Pins the score formula and the star rules with plain numbers, calling the manager's static
// functions directly, so no services or level are needed. The score cases cover ordinary runs and
// the limits on deaths and time; the star cases cover the half and full marks and a level without
// collectables.
TEST(FinishLevelScore, TheScoreTable) {
  struct Case {
    int stars, deaths, collectableValue;
    float time;
    int score;
  };
  // The values fit 3 * stars * (death term + 5000 * collectableValue + 7500 / sqrt(time), cut to a
  // whole number). First case: 9 * (2500 + 5000 + 750) = 74250. With no stars the score is 0.
  for (const Case& c : {Case{3, 0, 1, 100.0F, 74250}, Case{1, 0, 0, 37.2F, 11187}, Case{2, 25, 0, 12.0F, 12990},
                        Case{0, 3, 1, 20.0F, 0}})
    EXPECT_EQ(Manager::CalculateScore(c.stars, c.deaths, c.collectableValue, c.time), c.score)
        << c.stars << " stars, " << c.deaths << " deaths, " << c.time << " s";
  EXPECT_EQ(Manager::CalculateScore(1, 20, 0, 10.0F), Manager::CalculateScore(1, 40, 0, 10.0F))
      << "the death term stops at 0";
}

TEST(FinishLevelScore, ARunOfNoTimeScoresAsTheShortestCountedTime) {
  const int none = Manager::CalculateScore(1, 0, 0, 0.0F);
  // 53033 is 7500 / sqrt(0.02), so shorter, zero and negative times count as 0.02 s.
  EXPECT_EQ(none, 3 * (2500 + 53033));
  EXPECT_EQ(Manager::CalculateScore(1, 0, 0, -1.0F), none);
  EXPECT_EQ(Manager::CalculateScore(1, 0, 0, 0.001F), none);
}

TEST(FinishLevelScore, TheStarConditions) {
  using Stars = std::array<bool, 3>;
  EXPECT_EQ(Manager::StarConditions(true, 9, 10), (Stars{true, true, false})) << "9 of 10 is not all";
  EXPECT_EQ(Manager::StarConditions(true, 5, 10), (Stars{true, true, false}));
  EXPECT_EQ(Manager::StarConditions(true, 4, 10), (Stars{true, false, false}));
  EXPECT_EQ(Manager::StarConditions(true, 10, 10), (Stars{true, true, true}));
  EXPECT_EQ(Manager::StarConditions(false, 10, 10), (Stars{false, true, true})) << "stars 2 and 3 need no win";
  EXPECT_EQ(Manager::StarConditions(true, 0, 0), (Stars{true, true, true})) << "no collectables";
  EXPECT_EQ(Manager::StarConditions(false, 0, 0), (Stars{false, true, true}));
}

}  // namespace
