/*
 * Gives callers one static entry to two level groups and uses the current one when no type is
 * passed. Both groups are built after login: the introduction group gets its levels from the
 * campaign straight away, while the online group starts empty and is filled once its manager has
 * levels. Queries test IsReady before they use a group. Callers that come too early can queue an
 * action, which a polling routine runs when the group has levels.
 */
#include "progression/DailyLevelGroupHandler.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "progression/CampaignManager.h"
#include "progression/DailyLevelManager.h"
#include "progression/DailyLevelServices.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine {
namespace {

using ErrorHandler::ErrorExceptionInterface;
using GraphicalInterface::CampaignManager;

void LogError(const std::string& text) { Debug::LogError(std::string(DailyLevelGroupHandler::className) + text); }

void ShowError(const std::string& text) { ErrorExceptionInterface::DoException(std::runtime_error(text), false); }

}  // namespace

DailyLevelGroupHandler* DailyLevelGroupHandler::Instance() {
  return GraphicalInterface::ScenePersistent::GetSingletonComponent<DailyLevelGroupHandler>();
}

const char* DailyLevelGroupHandler::Name(std::optional<GroupType> type) {
  if (!type) return "";
  return *type == GroupType::ONLINE ? "ONLINE" : "INTRODUCTION";
}

// Until the login callback runs, the dictionary has no value, so IsReady is false and
// GetDailyLevelGroup returns null.
void DailyLevelGroupHandler::Init() {
  ScenePersistentObject::Init();
  currentGroupType = GroupType::INTRODUCTION;
  DailyLevelServices::Current().WaitAsyncLogin([this] { BuildGroups(); });
}

void DailyLevelGroupHandler::BuildGroups() {
  dailyLevelGroupDict.emplace();
  auto online = std::make_shared<DailyLevelGroup>();
  if (DailyLevelManager* source = DailyLevelManager::Instance()) {
    // The manager may run this action at once or much later, so it holds its own share of the
    // online group and reads the reward, day and claimed flag only when it runs. The levels are
    // copied through iterators because a vector of DailyLevelOnline pointers does not convert to
    // one of DailyLevel pointers.
    source->SetOnLevelsReady([online, source](const std::vector<DailyLevelManager::LevelPtr>& levels) {
      online->SetValues({levels.begin(), levels.end()}, source->GetCurrentRewardData(),
                        {"daily", source->Day(), source->RewardClaimed()});
    });
  }
  (*dailyLevelGroupDict)[GroupType::ONLINE] = online;

  GraphicalInterface::CampaignLevelGroup* campaign = nullptr;
  CampaignManager::GroupType campaignType = CampaignManager::GroupType::INTRODUCTION;
  CampaignManager::GetIntroductionCampaignGroup(campaign, campaignType);
  // Without a campaign both stay empty, and the introduction group is created but not ready. Its
  // claim leaves claimed unset, so a campaign already completed has a usable reward granted while
  // the group is being constructed.
  std::vector<DailyLevelGroup::LevelPtr> levels;
  std::optional<DailyLevelGroup::RewardData> reward;
  if (campaign) {
    for (int i = 0; i < campaign->Count(); ++i)
      levels.push_back(std::make_shared<DailyLevelCampaign>(campaign->Item(i)));
    reward = campaign->GroupReward();
  }
  (*dailyLevelGroupDict)[GroupType::INTRODUCTION] =
      std::make_shared<DailyLevelGroup>(levels, reward, DailyLevelGroup::Claim{campaignCause, introductionClaim, {}});
}

// A true result also means the group pointer is not null, which lets the methods below use the
// group unchecked right after this test.
bool DailyLevelGroupHandler::IsReady(std::optional<GroupType> groupType, bool throwException) {
  const DailyLevelGroupHandler* handler = Instance();
  bool ready = false;
  if (handler && handler->IsInitialized() && handler->dailyLevelGroupDict) {
    const GroupType type = handler->Resolve(groupType);
    const auto found = handler->dailyLevelGroupDict->find(type);
    if (found == handler->dailyLevelGroupDict->end())
      LogError(std::string(": Daily level group didn't exist: ") + Name(type) + ". Returning...");
    else
      ready = found->second && found->second->IsReady();
  }
  if (!ready && throwException)
    ErrorExceptionInterface::DoException(std::runtime_error(std::string(notReadyText) + "\n" + notReadyInnerText),
                                         true);
  return ready;
}

DailyLevelGroupHandler::GroupPtr DailyLevelGroupHandler::GetDailyLevelGroup(std::optional<GroupType> groupType,
                                                                            bool throwException) {
  const DailyLevelGroupHandler* handler = Instance();
  if (!handler || !handler->dailyLevelGroupDict) return nullptr;
  const GroupType type = handler->Resolve(groupType);
  const auto found = handler->dailyLevelGroupDict->find(type);
  if (found != handler->dailyLevelGroupDict->end()) return found->second;
  if (throwException) LogError(std::string(": Daily level group didn't exist: ") + Name(type) + ". Returning...");
  return nullptr;
}

// Waiters for the current group have their own slot instead of being filed under today's current
// type, so switching the current group also switches which group they wait for. The reference
// stays valid while other slots are added, since std::map does not move its elements.
DailyLevelGroupHandler::GroupCallback& DailyLevelGroupHandler::CallbackFor(std::optional<GroupType> type) {
  GroupCallback& waiting = type ? callbackDict[*type] : currGroupCallback;
  waiting.groupType = type;
  return waiting;
}

void DailyLevelGroupHandler::AddOnGroupReady(std::optional<GroupType> groupType, GroupAction callback) {
  DailyLevelGroupHandler* handler = Instance();
  if (!handler) return;
  GroupCallback& waiting = handler->CallbackFor(groupType);
  waiting.callback.push_back(std::move(callback));
  if (IsReady(groupType, false)) {
    handler->RunCallbacks(groupType);
    return;
  }
  // A slot has one routine at a time. Restarting it loses no action, because the queue lives in
  // the slot and not in the routine.
  if (waiting.waitReadyCo) GraphicalInterface::Utility::Coroutine::StopCoroutine(waiting.waitReadyCo, true);
  waiting.waitReadyCo = GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(handler->WaitReady(groupType), true);
}

Platform::Engine::Routine DailyLevelGroupHandler::WaitReady(std::optional<GroupType> type) {
  // Waiting a frame first lets AddOnGroupReady store the handle before this routine clears it.
  co_await Platform::Engine::NextFrame();
  while (!IsReady(type, false)) co_await Platform::Engine::Seconds(readyCheckSeconds);
  // Cleared before the actions run: an action that queues another for a group not yet ready would
  // otherwise stop the routine that is running it.
  CallbackFor(type).waitReadyCo = {};
  RunCallbacks(type);
}

void DailyLevelGroupHandler::RunCallbacks(std::optional<GroupType> type) {
  // The list is taken out before any action runs, so an action may queue more without changing the
  // vector being walked. If the group turns out to be missing, the actions taken are dropped.
  const std::vector<GroupAction> chain = std::move(CallbackFor(type).callback);
  CallbackFor(type).callback.clear();
  const GroupPtr group = GetDailyLevelGroup(type, true);
  if (!group) {
    ErrorExceptionInterface::DoException(std::runtime_error(std::string("Failed finding daily level group (") +
                                                            Name(type) + "), quitting application..."),
                                         true);
    return;
  }
  for (const auto& action : chain)
    if (action) action(*group);
}

void DailyLevelGroupHandler::SetCurrentLevelSet(GroupType levelSet) {
  if (DailyLevelGroupHandler* handler = Instance()) handler->currentGroupType = levelSet;
}

DailyLevelGroupHandler::GroupType DailyLevelGroupHandler::GetCurrentLevelSet() {
  const DailyLevelGroupHandler* handler = Instance();
  return handler ? handler->currentGroupType : GroupType::INTRODUCTION;
}

bool DailyLevelGroupHandler::IsCompleted(std::optional<GroupType> groupType) {
  if (!IsReady(groupType, true)) return false;
  return GetDailyLevelGroup(groupType, true)->IsCompleted();
}

int DailyLevelGroupHandler::GetNumberCompletedDailyLevels(std::optional<GroupType> groupType) {
  // Asked after every finished run: a day whose levels never came is no reason to quit.
  if (!IsReady(groupType, false)) return -1;
  return GetDailyLevelGroup(groupType, true)->GetCurrentNumberOfCompleted();
}

bool DailyLevelGroupHandler::TrySetDailyLevelCompleted(const std::string& uuid, std::optional<GroupType> groupType) {
  if (!IsReady(groupType, true)) return false;
  const GroupPtr group = GetDailyLevelGroup(groupType, true);
  const auto level = group->GetDailyLevel(uuid);
  if (!level) {
    LogError(": Tried setting daily level completed but it wasn't a daily level. (" + uuid + ")");
    return false;
  }
  // Completion is read before and after the change, so the flag is raised only when this level
  // finishes the set. With two of three levels done, wasCompleted is false, SetCompleted gets 2,
  // and the flag goes up if the third then reads as completed. Repeating the call on a finished
  // set does not raise it again.
  const bool wasCompleted = group->IsCompleted();
  level->SetCompleted(group->GetCurrentNumberOfCompleted());
  if (group->IsCompleted() && !wasCompleted) DailyLevelServices::Current().SetHasRewardToClaim(true);
  return true;
}

bool DailyLevelGroupHandler::IsDailyLevel(const BaseMetaData& metaData, std::optional<GroupType> groupType,
                                          bool throwException) {
  if (!IsReady(groupType, throwException)) return false;
  const GroupPtr group = GetDailyLevelGroup(groupType, throwException);
  return group && group->GetDailyLevel(metaData.uuid) != nullptr;
}

std::optional<std::vector<DailyLevelGroup::LevelPtr>> DailyLevelGroupHandler::GetDailyLevels(
    std::optional<GroupType> groupType, bool throwException) {
  if (!IsReady(groupType, throwException)) return std::nullopt;
  return GetDailyLevelGroup(groupType, throwException)->GetDailyLevels(throwException);
}

std::optional<DailyLevelGroupHandler::MetaDataList> DailyLevelGroupHandler::GetMetaDataInPlayOrder(
    const DailyLevelGroup::LevelPtr& firstToPlay, const std::vector<DailyLevelGroup::LevelPtr>& dailyLevelList) {
  if (!firstToPlay || !IsDailyLevel(*firstToPlay->MetaData(), std::nullopt, true)) {
    ShowError("Tried getting play levels, but the daily level that was passed was not of the current group.");
    return std::nullopt;
  }
  for (const auto& level : dailyLevelList) {
    if (!level || !IsDailyLevel(*level->MetaData(), std::nullopt, true)) {
      ShowError("Tried getting play levels, but daily level that was passed was not of the current group.");
      return std::nullopt;
    }
  }
  // The search compares pointers, so a level with a known uuid but held in another object passes
  // the checks above and fails here.
  const auto start = std::find(dailyLevelList.begin(), dailyLevelList.end(), firstToPlay);
  if (start == dailyLevelList.end()) {
    ShowError("Invalid start index, the daily levels passed didn't match eachothers group.");
    return std::nullopt;
  }
  return PlayOrder(firstToPlay, dailyLevelList);
}

DailyLevelGroupHandler::MetaDataList DailyLevelGroupHandler::PlayOrder(
    const DailyLevelGroup::LevelPtr& firstToPlay, const std::vector<DailyLevelGroup::LevelPtr>& dailyLevelList) {
  const auto start = std::find(dailyLevelList.begin(), dailyLevelList.end(), firstToPlay);
  if (!firstToPlay || start == dailyLevelList.end()) return {};
  MetaDataList completed;
  MetaDataList open;
  const std::size_t from = static_cast<std::size_t>(start - dailyLevelList.begin());
  for (std::size_t i = 0; i < dailyLevelList.size(); ++i) {
    // The index wraps, so the walk starts at the first level and visits each entry once. With A
    // done, B open, C done, D open and C first, from is 2 and the order is C, D, A, B, which
    // splits into completed C, A and open D, B.
    const auto& level = dailyLevelList[(from + i) % dailyLevelList.size()];
    (level->Completed() ? completed : open).push_back(level->MetaData());
  }
  // The first level is visited first, so it leads whichever list it landed in. Starting at C as
  // above gives C, A, D, B; starting at B gives B, D, with the completed levels left out.
  if (!firstToPlay->Completed()) return open;
  completed.insert(completed.end(), open.begin(), open.end());
  return completed;
}

// A returned reward may still hold a null item, since the group keeps a reward whose item failed
// the cast.
std::optional<DailyLevelGroup::Reward> DailyLevelGroupHandler::GetCurrentReward(std::optional<GroupType> groupType) {
  if (!IsReady(groupType, true)) return std::nullopt;
  return GetDailyLevelGroup(groupType, true)->GetCurrentReward();
}

}  // namespace TambleEngine
