/*
 * Answers the daily-level cards' questions by passing them on to the class-wide functions of
 * DailyLevelGroupHandler. The default model keeps no state of its own; the one thing stored here
 * is the optional replacement, which Current() prefers while it is set.
 */
#include "front_end/browsing/DailyLevelModel.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {
namespace {

std::unique_ptr<DailyLevelModel>& Installed() {
  static std::unique_ptr<DailyLevelModel> installed;
  return installed;
}

}  // namespace

DailyLevelModel::GroupType DailyLevelModel::GetCurrentLevelSet() const {
  return DailyLevelGroupHandler::GetCurrentLevelSet();
}

void DailyLevelModel::SetCurrentLevelSet(GroupType levelSet) { DailyLevelGroupHandler::SetCurrentLevelSet(levelSet); }

// The handler passes the ready group along and the wrapper drops it. The callback must not be
// empty, as calling an empty std::function throws.
void DailyLevelModel::AddOnCurrentGroupReady(std::function<void()> callback) {
  DailyLevelGroupHandler::AddOnCurrentGroupReady([callback = std::move(callback)](DailyLevelGroup&) { callback(); });
}

bool DailyLevelModel::IsReady() const { return DailyLevelGroupHandler::IsReady(std::nullopt, false); }

bool DailyLevelModel::IsCompleted() const { return DailyLevelGroupHandler::IsCompleted(); }

std::optional<DailyLevelModel::LevelList> DailyLevelModel::GetDailyLevels() const {
  return DailyLevelGroupHandler::GetDailyLevels(std::nullopt, true);
}

std::optional<DailyLevelGroup::Reward> DailyLevelModel::GetCurrentReward() const {
  return DailyLevelGroupHandler::GetCurrentReward();
}

std::optional<DailyLevelGroupHandler::MetaDataList> DailyLevelModel::GetMetaDataInPlayOrder(
    const DailyLevelGroup::LevelPtr& firstToPlay, const LevelList& dailyLevelList) const {
  return DailyLevelGroupHandler::GetMetaDataInPlayOrder(firstToPlay, dailyLevelList);
}

// False covers both no current group and a claim that was turned down.
bool DailyLevelModel::TryClaimReward() {
  const DailyLevelGroupHandler::GroupPtr group = DailyLevelGroupHandler::GetDailyLevelGroup(std::nullopt, false);
  return group && group->TryClaimReward();
}

// Ask again at each use rather than keep the reference: Install destroys the model it replaces.
DailyLevelModel& DailyLevelModel::Current() {
  static DailyLevelModel fallback;
  return Installed() ? *Installed() : fallback;
}

void DailyLevelModel::Install(std::unique_ptr<DailyLevelModel> model) { Installed() = std::move(model); }

}  // namespace TambleEngine::GraphicalInterface
