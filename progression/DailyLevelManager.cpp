/*
 * Turns the login record into today's level objects and hands them to one waiting listener.
 * InitializeLevels reads the record, a request then fetches the rows for its uuids, and rows that
 * match the record become levels. The listener runs once there are levels and login has finished,
 * whichever comes last. Later completions are reported to the cloud, whose reply updates the
 * counters, the claimed flag and the levels.
 */
#include "progression/DailyLevelManager.h"

#include <algorithm>
#include <tuple>

#include "foundation/Debug.h"
#include "progression/DailyLevelServices.h"
#include "progression/Database/CatalogDatabase.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine {
namespace {

void LogError(const std::string& text) { Debug::LogError(std::string(DailyLevelManager::className) + text); }

}  // namespace

DailyLevelManager* DailyLevelManager::Instance() {
  return GraphicalInterface::ScenePersistent::GetSingletonComponent<DailyLevelManager>();
}

void DailyLevelManager::InitializeLevels(const std::optional<Json>& record, std::function<void()> callback) {
  dailyLevels.clear();
  currentRewardData = {"GOLD", 100};
  std::vector<std::tuple<std::string, bool, std::string>> include;
  if (record) {
    // Reward and progress are read in separate blocks, so a failure in one does not stop the
    // other. The pair is built in full before it is assigned, so an unreadable amount keeps the
    // default id too.
    try {
      const Json& reward = record->at("reward");
      currentRewardData = {reward.at("id").get<std::string>(), reward.at("amount").get<int>()};
    } catch (const std::exception&) {
      // A record without a readable reward keeps the default one.
      LogError(std::string(": ") + populateFailureText);
    }
    // A missing or mistyped field stops the reading there but keeps what came before it: if the
    // second of three levels lacks md5, the first is still requested and the third is not.
    try {
      levelSetsBeaten = record->at("levelSetsBeaten").get<int>();
      isLastReward = record->at("isLastReward").get<bool>();
      day = record->value("day", std::string());
      rewardClaimed = record->value("rewardClaimed", false);
      const auto levels = record->find("levels");
      if (levels != record->end() && levels->is_array())
        for (const auto& level : *levels)
          include.emplace_back(level.at("uuid").get<std::string>(), level.at("completed").get<bool>(),
                               level.at("md5").get<std::string>());
    } catch (const std::exception&) {
      LogError(std::string(": ") + populateFailureText);
    }
  }
  DownloadAndSetDailyLevels(std::move(include), std::move(callback));
}

void DailyLevelManager::DownloadAndSetDailyLevels(std::vector<std::tuple<std::string, bool, std::string>> include,
                                                  std::function<void()> callback) {
  std::vector<std::string> uuids;
  for (const auto& entry : include) uuids.push_back(std::get<0>(entry));
  const int thisRequest = ++request;
  DailyLevelServices::Current().GetDailyLevelList(
      uuids, [this, thisRequest, include = std::move(include),
              callback = std::move(callback)](const DailyLevelServices::Rows& rows) {
        // Drops the rows of an older request, and its callback with them. If a second login raises
        // request to 2 while the first reply is pending, that reply still holds 1 and returns
        // here.
        if (thisRequest != request) return;
        for (const auto& row : rows) {
          // Counts the levels kept, so skipped rows do not use up a place.
          if (static_cast<int>(dailyLevels.size()) >= maxLevels) break;
          if (!row) continue;
          // Only the record's levels, as the cloud picked them.
          const auto listed = std::find_if(include.begin(), include.end(),
                                           [&](const auto& entry) { return std::get<0>(entry) == row->uuid; });
          // The last test drops a uuid that comes twice in the reply.
          if (listed == include.end() || std::get<2>(*listed) != row->md5 || GetDailyLevel(row->uuid)) continue;
          dailyLevels.push_back(std::make_shared<DailyLevelOnline>(row, std::get<1>(*listed), this));
        }
        // Runs even when no level was kept, and before the wait below is started.
        if (callback) callback();
        if (dailyLevels.empty()) {
          // A cloud with no published levels of others yet has no day to offer: no fault of the game.
          Debug::LogWarning(std::string(className) + ": Tried fetching daily levels but received none.");
          return;
        }
        GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(WaitUntilValid(), true);
      });
}

// Rows can arrive before login counts as finished, so this polls until both conditions hold.
Platform::Engine::Routine DailyLevelManager::WaitUntilValid() {
  while (!IsValid()) co_await Platform::Engine::Seconds(readyCheckSeconds);
  InvokeOnLevelsReady();
}

bool DailyLevelManager::IsValid() const { return DailyLevelServices::Current().HasLoggedIn() && !dailyLevels.empty(); }

void DailyLevelManager::SetOnLevelsReady(LevelsAction action) {
  onLevelsReady = std::move(action);
  if (IsValid()) InvokeOnLevelsReady();
}

void DailyLevelManager::InvokeOnLevelsReady() {
  if (!onLevelsReady) return;
  // Taken out before the call, so a wait that ends later does not run the same action again. The
  // explicit nullptr is needed because a moved-from std::function has an unspecified value.
  const LevelsAction action = std::move(onLevelsReady);
  onLevelsReady = nullptr;
  action(dailyLevels);
}

DailyLevelManager::LevelPtr DailyLevelManager::GetDailyLevel(const std::string& uuid) const {
  const auto found = std::find_if(dailyLevels.begin(), dailyLevels.end(),
                                  [&](const LevelPtr& level) { return level->MetaData()->uuid == uuid; });
  return found == dailyLevels.end() ? nullptr : *found;
}

std::vector<DailyLevelManager::LevelPtr> DailyLevelManager::GetAllDailyLevels(bool throwException) const {
  if (!IsValid() && throwException) {
    LogError(": Tried fetching daily levels but the list was empty.");
    return {};
  }
  return dailyLevels;
}

std::optional<DailyLevelManager::Reward> DailyLevelManager::GetCurrentReward() {
  if (currentReward) return currentReward;
  auto item =
      std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(currentRewardData.first));
  if (!item) {
    LogError(": Tried getting item, but couldn't find by ID: " + currentRewardData.first + ".");
    return std::nullopt;
  }
  currentReward = Reward{std::move(item), currentRewardData.second};
  return currentReward;
}

void DailyLevelManager::CompleteSet() {
  // Once the last reward is reached, the count stays as it is.
  if (!isLastReward) ++levelSetsBeaten;
}

void DailyLevelManager::ReportCompleted(const DailyLevelOnline& level) {
  DailyLevelServices::Current().ReportDaily(day + "#" + level.MetaData()->uuid,
                                            [this](const std::optional<Json>& record) {
                                              if (record) TakeRecord(*record);
                                            });
}

void DailyLevelManager::TakeRecord(const Json& record) {
  // The current value serves as the default, so a field absent from the reply leaves its member
  // unchanged.
  levelSetsBeaten = record.value("levelSetsBeaten", levelSetsBeaten);
  isLastReward = record.value("isLastReward", isLastReward);
  rewardClaimed = record.value("rewardClaimed", rewardClaimed);
  const auto levels = record.find("levels");
  if (levels == record.end() || !levels->is_array()) return;
  for (const auto& entry : *levels) {
    // Only completions are taken: an entry not marked completed is skipped, so a reply does not
    // undo a level's progress. Non-objects are ruled out first because value throws on them.
    if (!entry.is_object() || entry.value("completed", false) != true) continue;
    if (const auto level = GetDailyLevel(entry.value("uuid", std::string()))) level->TakeCompleted();
  }
}

}  // namespace TambleEngine
