// Today's online daily levels, read from the cloud's record in the login
// reply ("events" "dailyLevels": "day", "levelSetsBeaten", "isLastReward",
// "rewardClaimed", "levels" [{"uuid", "completed", "md5"}], "reward" {"id",
// "amount"}). The cloud picks the levels and keeps the record: only rows it
// lists are used (at most 3, a changed md5 skipped), completions are
// reported to it and its reply is taken; nothing here writes the record.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "progression/DailyLevelOnline.h"
#include "progression/Items/InventoryItem.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine {

class DailyLevelManager : public GraphicalInterface::ScenePersistentObject {
public:
  using Json = nlohmann::ordered_json;
  using LevelPtr = std::shared_ptr<DailyLevelOnline>;
  using LevelsAction = std::function<void(const std::vector<LevelPtr>&)>;
  using RewardData = std::pair<std::string, int>;
  using Reward = std::pair<std::shared_ptr<Items::InventoryItem>, int>;

  static constexpr const char* className = "DailyLevelManager";
  static constexpr int maxLevels = 3;
  static constexpr double readyCheckSeconds = 0.5;
  static constexpr const char* populateFailureText =
      "Something went wrong when populating Daily Levels from server. This should not happen, but it's been "
      "handled. Progress might become reset.";

  static DailyLevelManager* Instance();

  // The record (none without one) and an action run once the rows are in.
  void InitializeLevels(const std::optional<Json>& dailyLevelLoginDict, std::function<void()> callback);
  // Stores the one-shot action; runs it at once when the levels are valid.
  void SetOnLevelsReady(LevelsAction action);
  LevelPtr GetDailyLevel(const std::string& uuid) const;
  bool IsDailyLevel(const LevelMetaData& levelMetaData) const { return GetDailyLevel(levelMetaData.uuid) != nullptr; }
  std::vector<LevelPtr> GetAllDailyLevels(bool throwException) const;
  const RewardData& GetCurrentRewardData() const { return currentRewardData; }
  std::optional<Reward> GetCurrentReward();
  // The local count; the cloud's reply brings its own.
  void CompleteSet();
  // The record is the cloud's: nothing is written from here.
  void UpdateServerInfo() {}
  // Tells the cloud the level is completed ("<day>#<uuid>") and takes its record.
  void ReportCompleted(const DailyLevelOnline& level);
  bool IsValid() const;

  const std::string& Day() const { return day; }
  bool RewardClaimed() const { return rewardClaimed; }
  int LevelSetsBeaten() const { return levelSetsBeaten; }
  bool IsLastReward() const { return isLastReward; }

private:
  void DownloadAndSetDailyLevels(std::vector<std::tuple<std::string, bool, std::string>> include,
                                 std::function<void()> callback);
  void InvokeOnLevelsReady();
  void TakeRecord(const Json& record);
  Platform::Engine::Routine WaitUntilValid();

  std::vector<LevelPtr> dailyLevels;
  RewardData currentRewardData{"GOLD", 100};
  bool isLastReward = false;
  int levelSetsBeaten = 0;
  bool rewardClaimed = false;
  std::string day;
  std::optional<Reward> currentReward;
  LevelsAction onLevelsReady;
  // A newer login's rows replace an older one's.
  int request = 0;
};

}  // namespace TambleEngine
