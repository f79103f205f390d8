/*
 * Holds a set of levels with one shared reward and decides when that reward may be granted.
 * SetValues fills the levels, reward and claim, then ends by checking whether the set was already
 * finished. The same levels sit in a list that keeps their order and in a map for lookup by uuid,
 * so the two must be filled together. Completion checks and both ways of claiming first test that
 * the list is not empty, and bad input is logged rather than thrown.
 */
#include "progression/DailyLevelGroup.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "progression/DailyLevelServices.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/RewardServices.h"

namespace TambleEngine {
namespace {

using GraphicalInterface::RewardServices;

void LogError(const std::string& text) { Debug::LogError(std::string(DailyLevelGroup::className) + text); }

}  // namespace

DailyLevelGroup::DailyLevelGroup(const std::vector<LevelPtr>& dailyLevels, const std::optional<RewardData>& rewardData,
                                 Claim claim) {
  SetValues(dailyLevels, rewardData, std::move(claim));
}

// Levels are added to those already held, while the reward and claim are replaced on each call.
void DailyLevelGroup::SetValues(const std::vector<LevelPtr>& dailyLevels, const std::optional<RewardData>& rewardData,
                                Claim claim) {
  for (const auto& level : dailyLevels) {
    if (!level) {
      LogError(": Tried adding an empty Daily-Level to Group. Quitting application...");
      continue;
    }
    const std::string& uuid = level->MetaData()->uuid;
    // Testing the map first keeps it in step with the list: a second level with the same uuid
    // would otherwise replace the map's entry and be counted twice in the list.
    if (levelDict_.contains(uuid)) {
      LogError(": Adding Daily-Level to Group but it already existed, quitting application...");
      continue;
    }
    levelDict_[uuid] = level;
    order_.push_back(level);
  }
  claim_ = std::move(claim);
  currentReward_.reset();
  if (!rewardData) {
    LogError(": Tried adding an empty Daily-Level Reward to Group. Quitting application...");
  } else if (rewardData->first.empty()) {
    LogError(": Tried adding Daily-Level reward with item key: " + rewardData->first + ". Quitting application...");
  } else {
    // The cast gives null when the item is not an InventoryItem. Such a reward is still stored,
    // and the claim methods refuse it by testing the item.
    currentReward_ = Reward{
        std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(rewardData->first)),
        rewardData->second};
    ValidateReward();
  }
  // Comes last because it reads the levels, reward and claim set above.
  TryClaimCompletedRewardRetroactively();
}

void DailyLevelGroup::ValidateReward() const {
  if (!currentReward_) {
    LogError(": Tried validating current reward but it was null, returning...");
    return;
  }
  if (!currentReward_->first || currentReward_->first->key.empty())
    LogError(": Validating reward but the item was null or invalid.");
}

bool DailyLevelGroup::IsCompleted() const {
  if (!IsReady()) {
    LogError(": Tried checking if daily levels were completed before daily levels were fetched.");
    return false;
  }
  // all_of is true for an empty range, so without the check above a group with no levels would
  // count as completed.
  return std::all_of(order_.begin(), order_.end(), [](const LevelPtr& level) { return level->Completed(); });
}

int DailyLevelGroup::GetCurrentNumberOfCompleted() const {
  if (!IsReady()) {
    LogError(": Tried checking if daily levels were completed before daily levels were fetched.");
    return -1;
  }
  return static_cast<int>(
      std::count_if(order_.begin(), order_.end(), [](const LevelPtr& level) { return level->Completed(); }));
}

DailyLevelGroup::LevelPtr DailyLevelGroup::GetDailyLevel(const std::string& uuid) const {
  if (!IsReady()) {
    LogError(": Tried getting daily level before daily levels were fetched.");
    return nullptr;
  }
  const auto found = levelDict_.find(uuid);
  return found == levelDict_.end() ? nullptr : found->second;
}

std::vector<DailyLevelGroup::LevelPtr> DailyLevelGroup::GetDailyLevels(bool throwException) const {
  if (!IsReady() && throwException) LogError(": Tried fetching daily levels but the list was empty.");
  return order_;
}

std::optional<DailyLevelGroup::Reward> DailyLevelGroup::GetCurrentReward() const {
  if (!IsReady()) {
    LogError(": Tried getting daily level reward before daily levels were fetched.");
    return std::nullopt;
  }
  return currentReward_;
}

bool DailyLevelGroup::TryClaimReward() {
  if (!IsReady()) {
    LogError(": Tried invoking method before daily levels being fetched.");
    return false;
  }
  if (!IsCompleted()) {
    LogError(": Tried claiming reward when not being completed.");
    return false;
  }
  // An unset claimed does not equal true, so a group whose claim state is unknown may still be
  // claimed here; only a known true is refused.
  if (!currentReward_ || !currentReward_->first || claim_.cause.empty() || claim_.claimed == true) {
    LogError(": Tried claiming a reward that the group does not hold or has claimed.");
    return false;
  }
  // Set before the grant is sent, so a second call stops at the test above.
  claim_.claimed = true;
  RewardServices::Current().AddRewardUnsafe({{currentReward_->first, currentReward_->second}}, claim_.cause, claim_.id,
                                            false, false, {});
  return true;
}

void DailyLevelGroup::TryClaimCompletedRewardRetroactively() {
  if (!IsReady()) {
    LogError(": Tried invoking method before daily levels were fetched.");
    return;
  }
  if (!IsCompleted() || claim_.claimed == true) return;
  // claimed has three states: true has returned above, false raises the flag and leaves the grant
  // to a later claim, and unset falls through to a direct grant.
  if (claim_.claimed == false) {
    // The cloud keeps the reward until it is claimed: the cards offer it.
    DailyLevelServices::Current().SetHasRewardToClaim(true);
    return;
  }
  if (!currentReward_ || !currentReward_->first || claim_.cause.empty()) return;
  RewardServices::Current().AddRewardUnsafe({{currentReward_->first, currentReward_->second}}, claim_.cause, claim_.id,
                                            false, true, {});
}

}  // namespace TambleEngine
