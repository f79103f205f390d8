/*
 * Keeps the player's rank and XP in static state, moves them forward at once on a gain and then
 * lets the cloud correct them. InitializeFromServer loads the rank table from the catalog, and the
 * requirement, reward and top-rank lookups all rest on it. AddXP raises the rank, shows the toast,
 * sends the report and then awards every rank left behind; the cloud's answer replaces the local
 * numbers in TakeCloudRank. The latest rank-up is remembered until DisplayLastRankUp shows it. The
 * cloud and the toasts sit in replaceable slots.
 */
#include "progression/RankManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "foundation/Debug.h"
#include "progression/CloudCalls.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/Items/MetadataItem.h"
#include "progression/RankUpConfirmScreen.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Database::CatalogDatabase;

constexpr const char* rankUpTemplate = "RankUpScreen";
constexpr const char* fallbackRewardKey = "GOLD";
constexpr int fallbackRewardAmount = 200;

// Created on first use and never left null by SetCloud or Reset, so the callers use it without a
// check.
std::unique_ptr<RankManager::Cloud>& CloudSlot() {
  static std::unique_ptr<RankManager::Cloud> cloud = std::make_unique<RankManager::Cloud>();
  return cloud;
}

std::unique_ptr<RankManager::Toasts>& ToastSlot() {
  static std::unique_ptr<RankManager::Toasts> toasts = std::make_unique<RankManager::Toasts>();
  return toasts;
}

// A missing key and an item without metadata both give a null JSON value, which callers have to
// expect.
Json MetadataOf(const std::string& key) {
  const auto item = std::dynamic_pointer_cast<Items::MetadataItem>(CatalogDatabase::GetItemByKey(key));
  return item ? item->CustomData() : Json(nullptr);
}

std::shared_ptr<Items::InventoryItem> InventoryItemOf(const std::string& key) {
  return std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey(key));
}

// The day is taken in UTC so that the report ids built from it do not depend on the device's time
// zone.
std::string UtcToday() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
  return day;
}

int IntegerOf(const Json& object, const char* name, int fallback) {
  if (!object.is_object()) return fallback;
  const auto found = object.find(name);
  // A number written as 5.0 is stored as a float and so gives the fallback too.
  return found != object.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

}  // namespace

RankManager::RankState RankManager::currentRankState;
// Filled by AddXP when the rank changes, emptied once the rank-up is shown or on Reset.
std::optional<RankManager::RankState> RankManager::lastLevelUpState;
int RankManager::totalXP = 0;
Json RankManager::rankData;
std::set<int> RankManager::grantedRanks;
RankManager::Action RankManager::onNextRankUpScreenFinished;

float RankManager::RankState::GetRankProgress() const {
  // The casts avoid integer division, which would turn 50 of 200 into 0 instead of 0.25.
  return std::min(static_cast<float>(XP) / static_cast<float>(nextRankXPRequirement), 1.0f);
}

// The gain is already applied locally when this is sent. A refusal is only logged and a reply
// without a rank object is ignored, so in both cases the local state stands.
void RankManager::Cloud::ReportExperience(const std::string& id, std::function<void(const Json&)> onRank) {
  Progression::CallCloudFunction(
      "GrantReward_JS", Json{{"cause", rewardCause}, {"id", id}},
      [onRank](const Json& reply) {
        const auto rank = reply.find("rank");
        if (rank != reply.end() && rank->is_object() && onRank) onRank(*rank);
      },
      [id](const std::exception& failure) {
        Debug::LogWarning(std::string(className) + ": The experience report " + id + " was refused: " + failure.what());
      });
}

void RankManager::SetCloud(std::unique_ptr<Cloud> cloud) {
  // Passing null puts the default back.
  CloudSlot() = cloud ? std::move(cloud) : std::make_unique<Cloud>();
}

void RankManager::SetToasts(std::unique_ptr<Toasts> toasts) {
  ToastSlot() = toasts ? std::move(toasts) : std::make_unique<Toasts>();
}

void RankManager::InitializeFromServer(int rank, int xp, int initialTotalXP) {
  try {
    // Looked up and checked in a local first, so a missing or malformed table leaves the earlier
    // table and state in place.
    const Json ranks = MetadataOf("RANK_INFO").at("ranks");
    if (!ranks.is_array()) throw std::runtime_error("\"ranks\" is no array");
    // Must come before the state is built, because GetXPRequirementOfRank reads this table.
    rankData = ranks;
    currentRankState = RankState(rank, xp, GetXPRequirementOfRank(rank), "");
    totalXP = initialTotalXP;
  } catch (const std::exception&) {
    Debug::LogError(std::string(className) + ": Something went wrong during RankManager initialization.");
  }
}

// Replaces the whole set, while TakeCloudRank only adds to it.
void RankManager::SetGrantedRanks(const std::vector<int>& ranks) { grantedRanks = {ranks.begin(), ranks.end()}; }

int RankManager::GetXPRequirementOfRank(int rank) {
  // The highest rank cannot be left: its requirement is a placeholder, not a fault.
  if (rankData.is_array() && rank == MaxRank()) return missingRequirement;
  if (rankData.is_array() && rank >= 1 && rank <= static_cast<int>(rankData.size())) {
    // Ranks count from 1 and entries from 0, so rank 1 is entry 0.
    const Json& entry = rankData[static_cast<std::size_t>(rank - 1)];
    if (entry.is_object() && entry.contains("xpToNext") && entry["xpToNext"].is_number_integer())
      return entry["xpToNext"].get<int>();
  }
  Debug::LogError(std::string(className) + ": Something went wrong when trying to access xpToNext rank information.");
  return missingRequirement;
}

// Each entry describes how to leave its rank, so three entries allow rank 4, which has no entry
// itself. Without a table the top rank is 1, and AddXP then does nothing.
int RankManager::MaxRank() { return rankData.is_array() ? static_cast<int>(rankData.size()) + 1 : 1; }

RankManager::RankState& RankManager::GetCurrentRankState() { return currentRankState; }

std::optional<std::string> RankManager::ReportId(const std::string& addedXPType, const std::string& levelKey,
                                                 const std::string& utcDay) {
  // A published level gets an id even without a level key; the other kinds need one.
  if (addedXPType == "publishedLevel") return "xp#publishedLevel#" + (levelKey.empty() ? "trial" : levelKey);
  if (levelKey.empty()) return std::nullopt;
  if (addedXPType == "newLevel") return "xp#newLevel#" + levelKey;
  // The day is part of the id, so replaying an old level gives a new id each day, while a new
  // level has the same id whenever it is reported. A kind not listed here has no id and is not
  // sent.
  if (addedXPType == "oldLevel") return "xp#oldLevel#" + levelKey + "#" + utcDay;
  return std::nullopt;
}

void RankManager::AddXP(const std::string& addedXPType, bool displayVisualFeedbackInstant, bool displayNotification,
                        const std::string& levelKey) {
  if (currentRankState.rank >= MaxRank()) return;
  const Json gains = MetadataOf("XP_GAIN");
  const Json entry = gains.is_object() && gains.contains(addedXPType) ? gains[addedXPType] : Json(nullptr);
  // An unknown kind counts as a gain of 0: rank and XP stay the same, but the toast below is still
  // shown if asked for.
  int gain = IntegerOf(entry, "XP", 0);
  const std::string info = entry.is_object() && entry.contains("info") && entry["info"].is_string()
                               ? entry["info"].get<std::string>()
                               : defaultInfo;

  const int startRank = currentRankState.rank;
  totalXP += gain;
  currentRankState.informationText = info;
  std::vector<int> leftRanks;
  // Spends the gain rank by rank. With 20 XP missing at rank 2 and a gain of 150, the first pass
  // moves to rank 3 with 0 XP and leaves 130; if rank 3 needs 200, the second pass stores 130 and
  // ends. A gain that exactly fills a rank also moves on, to 0 XP.
  while (gain > 0) {
    const int left = currentRankState.ExpToNextRank();
    if (gain < left) {
      currentRankState.SetExp(currentRankState.XP + gain);
      gain = 0;
    } else {
      leftRanks.push_back(currentRankState.rank);
      const int rank = currentRankState.rank + 1;
      currentRankState = RankState(rank, 0, GetXPRequirementOfRank(rank), info);
      gain -= left;
    }
    // At the top rank the rest of the gain no longer counts towards a rank, though totalXP has
    // already taken it in full.
    if (currentRankState.rank >= MaxRank()) break;
  }
  // The report goes first: the cloud grants a rank's rewards only once its own rank is past it.
  OnReceivedXP(currentRankState, displayVisualFeedbackInstant, displayNotification,
               ReportId(addedXPType, levelKey, UtcToday()).value_or(""));
  for (const int rank : leftRanks) AwardRankRewards(rank, false);
  // One gain may pass several ranks, but only the last state is kept, so there is one rank-up to
  // show.
  if (currentRankState.rank != startRank) lastLevelUpState = currentRankState;
}

// The state may be currentRankState itself, which the cloud's answer replaces, so the toast reads
// it before the report goes out.
void RankManager::OnReceivedXP(const RankState& state, bool displayVisualFeedbackInstant, bool displayNotification,
                               const std::string& reportId) {
  // The toast's progress is not capped: it shows the gain as it happened.
  if (displayNotification)
    ToastSlot()->RegisterExperience(state.rank,
                                    static_cast<float>(state.XP) / static_cast<float>(state.nextRankXPRequirement),
                                    state.informationText, displayVisualFeedbackInstant);
  // The cloud writes the record; a gain it could not check is not sent.
  if (reportId.empty()) return;
  CloudSlot()->ReportExperience(reportId, &RankManager::TakeCloudRank);
}

void RankManager::TakeCloudRank(const Json& rank) {
  // A field missing from the reply keeps its local value.
  const int cloudRank = IntegerOf(rank, "rank", currentRankState.rank);
  const int cloudXP = IntegerOf(rank, "XP", currentRankState.XP);
  const int cloudTotal = IntegerOf(rank, "totalXP", totalXP);
  if (cloudRank != currentRankState.rank || cloudXP != currentRankState.XP || cloudTotal != totalXP)
    Debug::LogWarning(std::string(className) + ": The cloud's rank " + std::to_string(cloudRank) + " with " +
                      std::to_string(cloudXP) + " XP replaces the local rank " + std::to_string(currentRankState.rank) +
                      " with " + std::to_string(currentRankState.XP) + " XP.");
  // The cloud wins even when it is lower. Its reply is not read for a requirement or a text, so
  // the first comes from the local table and the second is carried over.
  currentRankState = RankState(cloudRank, cloudXP, GetXPRequirementOfRank(cloudRank), currentRankState.informationText);
  totalXP = cloudTotal;
  if (rank.contains("grantedRanks") && rank["grantedRanks"].is_array())
    for (const auto& granted : rank["grantedRanks"])
      if (granted.is_number_integer()) grantedRanks.insert(granted.get<int>());
}

void RankManager::AwardRankRewards(int rank, bool ignoreStackable) {
  const auto rewards = GetRankReward(rank);
  // Without a readable reward the rank is not marked as granted, so RetroactiveAwardRankRewards
  // can try it again.
  if (!rewards) return;
  // Marked before the reward is handed out, so that the retroactive pass skips this rank.
  grantedRanks.insert(rank);
  RewardServices::Current().AddRewardUnsafe(*rewards, rewardCause, std::to_string(rank), false, ignoreStackable, {});
}

void RankManager::RetroactiveAwardRankRewards() {
  // Rewards belong to ranks that have been left, so at rank 4 this looks at 1, 2 and 3.
  for (int rank = 1; rank < currentRankState.rank; ++rank)
    if (!grantedRanks.contains(rank)) AwardRankRewards(rank, true);
}

// No value means that the rank has no entry or that one of its rewards is malformed, which
// discards the whole list. An item the catalog does not know is replaced by the fallback reward,
// and if that is unknown as well, the entry is skipped.
std::optional<std::vector<RankManager::Reward>> RankManager::GetRankReward(int rank) {
  std::vector<Reward> list;
  try {
    if (!rankData.is_array() || rank < 1 || rank > static_cast<int>(rankData.size()))
      throw std::out_of_range("no entry");
    for (const Json& element : rankData[static_cast<std::size_t>(rank - 1)].at("rewards")) {
      if (const auto item = InventoryItemOf(element.at("item").get<std::string>()))
        list.push_back({item, element.at("amount").get<int>()});
      else if (const auto gold = InventoryItemOf(fallbackRewardKey))
        list.push_back({gold, fallbackRewardAmount});
    }
  } catch (const std::exception&) {
    Debug::LogError(std::string(className) +
                    ": Something went wrong when getting reward of rank: " + std::to_string(rank));
    return std::nullopt;
  }
  // An empty list is logged but still returned as a value, so AwardRankRewards marks the rank as
  // granted.
  if (list.empty())
    Debug::LogError(std::string(className) + ": Couldn't find any rank rewards for rank: " + std::to_string(rank));
  return list;
}

void RankManager::InvokeOnNextRankUpScreenFinished() {
  const Action action = std::move(onNextRankUpScreenFinished);
  // Emptied before the call, so that the action runs once and may set a follow-up for the next
  // screen without losing it.
  onNextRankUpScreenFinished = nullptr;
  if (action) action();
}

void RankManager::DisplayLastRankUp(Action callback) {
  // Every way out of this method ends here, so the caller's callback and then the one-time action
  // run with or without a screen.
  Action onDone = [callback] {
    if (callback) callback();
    InvokeOnNextRankUpScreenFinished();
  };
  if (!lastLevelUpState) {
    onDone();
    return;
  }
  // Without the rewards there is no screen; the flows waiting on it still go on.
  if (!GetRankReward(lastLevelUpState->rank - 1)) {
    // The rewards for reaching rank 5 are stored with rank 4, hence the minus one above. The
    // rank-up stays remembered on this path.
    onDone();
    return;
  }
  RankUpConfirmScreen* screen = RankUpConfirmScreen::CreateStandardConfirmScreen(rankUpTemplate, nullptr);
  // Copied out because the next line forgets the rank-up, which keeps it from being shown twice.
  const int rank = lastLevelUpState->rank;
  lastLevelUpState.reset();
  if (!screen) {
    onDone();
    return;
  }
  // Attached before Set, so it is in place however soon the screen goes away.
  screen->AddOnDestroyCallback(onDone);
  screen->Set(rank);
}

int RankManager::GetStandardAssetUnlockRank(const std::string& standardAssetName, int nrRanksToCheck) {
  const int current = currentRankState.rank;
  // Starting at rank 3 with two ranks to check, this reads the rewards of 3 and 4. An asset found
  // with rank 4 gives 5, the rank at which it is received. The top rank is left out, as it has no
  // entry, and -1 means not found.
  for (int rank = current; rank < current + nrRanksToCheck && rank < MaxRank(); ++rank) {
    const auto rewards = GetRankReward(rank);
    if (!rewards) continue;
    for (const auto& reward : *rewards) {
      const auto asset = std::dynamic_pointer_cast<Items::StandardAssetItem>(reward.inventoryItem);
      if (!asset || std::find(asset->tags.begin(), asset->tags.end(), "StandardAsset") == asset->tags.end()) continue;
      const auto& names = asset->assetNameArray;
      if (std::find(names.begin(), names.end(), standardAssetName) != names.end()) return rank + 1;
    }
  }
  return -1;
}

void RankManager::Reset() {
  currentRankState = RankState();
  lastLevelUpState.reset();
  totalXP = 0;
  // Without the table the top rank is 1 again, so InitializeFromServer has to run before XP
  // counts.
  rankData = Json();
  grantedRanks.clear();
  onNextRankUpScreenFinished = nullptr;
  CloudSlot() = std::make_unique<Cloud>();
  ToastSlot() = std::make_unique<Toasts>();
}

}  // namespace TambleEngine::GraphicalInterface
