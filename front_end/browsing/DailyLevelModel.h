// What the daily-level cards read of the daily-level model: the current
// set, its readiness, levels, reward and completion. By default it is
// DailyLevelGroupHandler's current group; tests install their own.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "progression/DailyLevel.h"
#include "progression/DailyLevelGroup.h"
#include "progression/DailyLevelGroupHandler.h"

namespace TambleEngine::GraphicalInterface {

class DailyLevelModel {
public:
  using GroupType = DailyLevelGroupHandler::GroupType;
  using LevelList = std::vector<DailyLevelGroup::LevelPtr>;

  virtual ~DailyLevelModel() = default;
  virtual GroupType GetCurrentLevelSet() const;
  virtual void SetCurrentLevelSet(GroupType levelSet);
  // Runs once when the current group is ready, at once when it is.
  virtual void AddOnCurrentGroupReady(std::function<void()> callback);
  virtual bool IsReady() const;
  virtual bool IsCompleted() const;
  // None when the group has no level list.
  virtual std::optional<LevelList> GetDailyLevels() const;
  virtual std::optional<DailyLevelGroup::Reward> GetCurrentReward() const;
  // DailyLevelGroupHandler::GetMetaDataInPlayOrder: none when the levels are not the current group's.
  virtual std::optional<DailyLevelGroupHandler::MetaDataList> GetMetaDataInPlayOrder(
      const DailyLevelGroup::LevelPtr& firstToPlay, const LevelList& dailyLevelList) const;
  // DailyLevelGroup::TryClaimReward of the current group: the cloud grants it once.
  virtual bool TryClaimReward();

  static DailyLevelModel& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<DailyLevelModel> model);
};

}  // namespace TambleEngine::GraphicalInterface
