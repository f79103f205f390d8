// One story chapter: its levels in order, what unlocks it and its reward,
// with the flag, kept in the settings store under the chapter's name +
// "_HasClaimableReward", that the reward waits to be claimed.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "progression/RewardServices.h"
#include "progression/StoryMode/StoryModeManager.h"

namespace TambleEngine {

class StoryModeManager::Chapter {
public:
  static constexpr const char* invalidName = "INVALID CHAPTER DATA";
  static constexpr const char* claimableSuffix = "_HasClaimableReward";
  static constexpr const char* rewardCause = "chapter";
  using Reward = GraphicalInterface::RewardServices::Reward;

  class Requirement {
  public:
    // None (or not an object) gives no requirement.
    explicit Requirement(const Json* requirement = nullptr);
    bool IsRequirementsMet() const;

    int minVersion = 0;
    std::set<std::string> requiredBeatenLevels;
  };

  class ChapterLevel {
  public:
    // The level's record from the story list (none when the list lacks it)
    // gets its level reward from the level object.
    explicit ChapterLevel(const Json& level);
    bool IsBeaten() const;

    std::shared_ptr<BaseMetaData> metaData;
    Requirement requirement;
  };

  // Throws std::invalid_argument with the error's text for a chapter without "levels".
  explicit Chapter(const Json& chapter);

  bool IsBeaten() const;
  bool HasReward() const { return !chapterRewards.empty(); }
  bool HasRewardToClaim() const;
  void SetHasRewardToClaim(bool value) const;
  bool CanClaimReward() const { return IsBeaten() && HasRewardToClaim() && HasReward(); }
  // Grants the chapter reward through the cloud (cause "chapter", the
  // chapter's name as id): the flag is cleared at once and set again when
  // the grant fails, unless the cloud refused because it had been granted.
  void ClaimReward(bool displayRewardScreen) const;

  // {"id", "amount"} objects as rewards; a malformed one is left out with "Invalid reward data!".
  static std::vector<Reward> ReadRewards(const Json* rewards);

  std::string name;
  Requirement requirement;
  std::vector<Reward> chapterRewards;
  std::vector<ChapterLevel> levels;
};

}  // namespace TambleEngine
