// The screens' one entry to the daily levels: the online group (today's
// levels from DailyLevelManager) and the introduction group (the built-in
// introduction campaign), which one is current, and callbacks for when a
// group is ready. Every operation that takes a group type takes it as
// optional; none means the current group at each lookup. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "progression/DailyLevelGroup.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine {

class DailyLevelGroupHandler : public GraphicalInterface::ScenePersistentObject {
public:
  enum class GroupType { ONLINE = 0, INTRODUCTION = 1 };
  using GroupPtr = std::shared_ptr<DailyLevelGroup>;
  using GroupAction = std::function<void(DailyLevelGroup&)>;
  using MetaDataList = std::vector<std::shared_ptr<BaseMetaData>>;

  static constexpr const char* className = "DailyLevelGroupHandler";
  static constexpr double readyCheckSeconds = 0.1;
  static constexpr const char* notReadyText = "Daily levels are not ready!";
  static constexpr const char* notReadyInnerText = "Tried invoking method before being ready.";
  static constexpr const char* campaignCause = "campaign";
  static constexpr const char* introductionClaim = "group#INTRODUCTION";

  // The callbacks waiting for one group (none: the current one).
  struct GroupCallback {
    std::vector<GroupAction> callback;
    std::optional<GroupType> groupType;
    Platform::Engine::RoutineHandle waitReadyCo;
  };

  static DailyLevelGroupHandler* Instance();
  static const char* Name(std::optional<GroupType> type);

  // Sets the current group to INTRODUCTION and builds the groups after login.
  void Init() override;

  static bool IsReady(std::optional<GroupType> groupType, bool throwException);
  static GroupPtr GetDailyLevelGroup(std::optional<GroupType> groupType, bool throwException);
  static void AddOnGroupReady(std::optional<GroupType> groupType, GroupAction callback);
  static void AddOnCurrentGroupReady(GroupAction callback) { AddOnGroupReady(std::nullopt, std::move(callback)); }
  static void SetCurrentLevelSet(GroupType levelSet);
  static GroupType GetCurrentLevelSet();
  static bool IsCompleted(std::optional<GroupType> groupType = std::nullopt);
  // -1 while the group is not ready; never the fatal path.
  static int GetNumberCompletedDailyLevels(std::optional<GroupType> groupType = std::nullopt);
  static bool TrySetDailyLevelCompleted(const std::string& uuid, std::optional<GroupType> groupType = std::nullopt);
  static bool IsDailyLevel(const BaseMetaData& metaData, std::optional<GroupType> groupType, bool throwException);
  static std::optional<std::vector<DailyLevelGroup::LevelPtr>> GetDailyLevels(std::optional<GroupType> groupType,
                                                                              bool throwException);
  static std::optional<MetaDataList> GetMetaDataInPlayOrder(
      const DailyLevelGroup::LevelPtr& firstToPlay, const std::vector<DailyLevelGroup::LevelPtr>& dailyLevelList);
  // The order alone, for levels already known to be one group's: from the
  // first round the list, the completed ones first when the first is
  // completed, else only the open ones. Empty when the first is not listed.
  static MetaDataList PlayOrder(const DailyLevelGroup::LevelPtr& firstToPlay,
                                const std::vector<DailyLevelGroup::LevelPtr>& dailyLevelList);
  static std::optional<DailyLevelGroup::Reward> GetCurrentReward(std::optional<GroupType> groupType = std::nullopt);

private:
  void BuildGroups();
  GroupType Resolve(std::optional<GroupType> type) const { return type.value_or(currentGroupType); }
  GroupCallback& CallbackFor(std::optional<GroupType> type);
  void RunCallbacks(std::optional<GroupType> type);
  Platform::Engine::Routine WaitReady(std::optional<GroupType> type);

  std::optional<std::map<GroupType, GroupPtr>> dailyLevelGroupDict;
  GroupType currentGroupType = GroupType::INTRODUCTION;
  std::map<GroupType, GroupCallback> callbackDict;
  GroupCallback currGroupCallback;
};

}  // namespace TambleEngine
