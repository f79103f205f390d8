// The player's result of a closed level-creation contest: which entry is
// the best and which tier it won.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "front_end/contests/CreateLevelEvent.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::CreateLevelEvent;
using Tier = GI::Events::EventManager::TierReward;

// Checks two static functions of CreateLevelEvent against tables of cases. Entries and Tiers turn
// plain float lists into the shared objects those functions take, and keep the list position in
// the uuid or in TierIndex. NaN has two uses here: as an average it is an entry that can't be the
// best, and in a tier list it leaves the score requirement out.
CreateLevelEvent::LevelList Entries(const std::vector<float>& averages) {
  CreateLevelEvent::LevelList list;
  for (std::size_t i = 0; i < averages.size(); ++i) {
    auto level = std::make_shared<TambleEngine::LevelMetaData>();
    level->uuid = "entry" + std::to_string(i);
    level->eventScoreTotalAverage = averages[i];
    list.push_back(level);
  }
  return list;
}

std::vector<CreateLevelEvent::TierPtr> Tiers(const std::vector<float>& asked) {
  std::vector<CreateLevelEvent::TierPtr> tiers;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    auto tier = std::make_shared<Tier>();
    tier->TierIndex = static_cast<int>(i);
    // A NaN leaves RequirementDict empty, which is not the same as storing a requirement of 0. The
    // test needs isnan because NaN compares unequal even to itself.
    if (!std::isnan(asked[i]))
      tier->RequirementDict[Tier::RequirementType::LevelTotalScore] = {
          "LevelTotalScore", "Score", Tier::RequirementType::LevelTotalScore, asked[i]};
    tiers.push_back(tier);
  }
  return tiers;
}

// In {3.4, 4.1, 4.1} the tie goes to index 1 and not 2, and a lone 0.0 still wins with index 0. An
// empty list and a list of NaN both give false.
TEST(ContestResult, TheFirstOfTheHighestAveragesIsBest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> averages;
    int best;
  };
  const Case cases[] = {
      {{3.4f, 4.1f, 4.1f}, 1}, {{0.0f}, 0}, {{nan, 2.0f}, 1}, {{}, -1}, {{nan, nan}, -1},
  };
  for (const Case& c : cases) {
    // No case expects 99, so the call has to write index itself, also the -1 for nothing found.
    int index = 99;
    float score = 0;
    const bool found = CreateLevelEvent::FetchBestLevelInList(Entries(c.averages), index, score);
    EXPECT_EQ(found, c.best >= 0) << testing::PrintToString(c.averages);
    EXPECT_EQ(index, c.best) << testing::PrintToString(c.averages);
  }
}

// With {2.0, 4.0, 4.5} an average of 4.1 meets the first two tiers and misses the third, so tier 1
// wins. An average equal to the asked score is enough: 3.0 meets 3.0.
TEST(ContestResult, TheMetTierAskingTheMostIsWonWhateverTheListOrder) {
  const float none = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> asked;
    float average;
    int won;  // tier index, -1 for none
  };
  const Case cases[] = {
      {{2.0f, 4.0f, 4.5f}, 4.1f, 1}, {{4.0f, 2.0f}, 4.1f, 0},
      {{4.0f, 2.0f}, 1.0f, -1},      {{none, 3.0f}, 1.0f, 0},  // no score asked: met at 0
      {{none, 3.0f}, 3.0f, 1},
  };
  for (const Case& c : cases) {
    const auto tier = CreateLevelEvent::BestMetTier(Tiers(c.asked), c.average);
    // A null tier means that none was met and is compared as -1.
    EXPECT_EQ(tier ? tier->TierIndex : -1, c.won) << testing::PrintToString(c.asked) << " " << c.average;
  }
}

}  // namespace
