/*
 * Keeps an ordered list of badged item keys with their tags, filters what may enter it, and stores
 * it in the local player settings. The static calls find the manager through Instance and work on
 * its list; a change marks hasChanges and rebuilds the two class-wide tag flags. Init reads the
 * stored list, and Save writes it back later, from the frame update or on a pause, so a new badge
 * is not stored at the moment it is made.
 */
#include "front_end/rewards/RewardPingManager.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "foundation/PlayerPrefs.h"
#include "front_end/rewards/RewardOwnership.h"
#include "platform/engine/Clock.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

bool Holds(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool RewardPingManager::hasNewSkin = false;
bool RewardPingManager::hasNewAvatar = false;

RewardPingManager* RewardPingManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<RewardPingManager>();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

void RewardPingManager::Init() {
  // A second run would read the settings again and drop the badges not saved yet.
  if (IsInitialized()) return;
  ScenePersistentObject::Init();
  Load();
  hasChanges = false;
}

// There is one slot, so assigning an action replaces the one before it.
RewardPingManager::Action& RewardPingManager::OnNewRewardAdded() {
  static Action action;
  return action;
}

void RewardPingManager::RegisterNewReward(const std::shared_ptr<Items::InventoryItem>& item) {
  if (!item || item->Stackable()) return;
  if (auto* manager = Instance()) manager->Register(item->key, item->tags);
}

void RewardPingManager::RegisterNewRewards(const std::vector<RewardServices::Reward>& rewards) {
  for (const auto& reward : rewards) RegisterNewReward(reward.inventoryItem);
}

void RewardPingManager::RegisterNewRewards(const Achievement& achievement) {
  for (const auto& reward : achievement.rewards) {
    if (!RewardOwnership::Owns(reward.itemKey)) continue;
    // An owned key without a catalog item gives null here, which RegisterNewReward ignores.
    RegisterNewReward(RewardOwnership::CatalogItem(reward.itemKey));
  }
}

// A key already badged keeps its first tags, and the action does not run again. Otherwise one
// allowed tag is enough and one refused tag is too much: {"Avatar", "Common"} is badged, {"Skin",
// "Bundle"} is not.
void RewardPingManager::Register(const std::string& key, const std::vector<std::string>& tags) {
  const auto known =
      std::find_if(newRewards.begin(), newRewards.end(), [&](const auto& entry) { return entry.first == key; });
  if (known != newRewards.end()) return;
  const bool allowed =
      std::any_of(tags.begin(), tags.end(), [this](const auto& tag) { return Holds(allowedNewRewardTags, tag); });
  const bool refused =
      std::any_of(tags.begin(), tags.end(), [this](const auto& tag) { return Holds(disallowedNewRewardTags, tag); });
  if (!allowed || refused) return;
  newRewards.emplace_back(key, tags);
  hasChanges = true;
  RecomputeFlags();
  // Runs last, so the action sees the new badge and flags; the copy lets it replace the slot while
  // it runs.
  if (const Action action = OnNewRewardAdded()) action();
}

bool RewardPingManager::GetNewReward(const std::string& key, bool removeFromList) {
  auto* manager = Instance();
  if (!manager) return false;
  auto& rewards = manager->newRewards;
  const auto found =
      std::find_if(rewards.begin(), rewards.end(), [&](const auto& entry) { return entry.first == key; });
  if (found == rewards.end()) return false;
  if (removeFromList) {
    rewards.erase(found);
    manager->RecomputeFlags();
    manager->hasChanges = true;
  }
  return true;
}

void RewardPingManager::ClearNewRewards(const std::vector<std::string>* keys) {
  auto* manager = Instance();
  if (!manager) return;
  auto& rewards = manager->newRewards;
  // Null and an empty list differ: the empty list removes nothing.
  if (!keys) {
    rewards.clear();
  } else {
    std::erase_if(rewards, [keys](const auto& entry) { return Holds(*keys, entry.first); });
  }
  manager->hasChanges = true;
  manager->RecomputeFlags();
}

RewardPingManager::NewRewards RewardPingManager::GetNewRewards() {
  auto* manager = Instance();
  return manager ? manager->newRewards : NewRewards{};
}

std::vector<std::string> RewardPingManager::GetNewRewardTags() {
  std::vector<std::string> tags;
  for (const auto& [key, itemTags] : GetNewRewards()) tags.insert(tags.end(), itemTags.begin(), itemTags.end());
  return tags;
}

// Starts from false because removing one skin may leave another badged. Values set through the
// setters are lost here.
void RewardPingManager::RecomputeFlags() {
  hasNewSkin = false;
  hasNewAvatar = false;
  for (const auto& [key, tags] : newRewards) {
    for (const std::string& tag : tags) {
      if (tag == "Skin") hasNewSkin = true;
      if (tag == "Avatar") hasNewAvatar = true;
      if (hasNewSkin && hasNewAvatar) return;
    }
  }
}

void RewardPingManager::Load() {
  const std::string stored = PlayerPrefs::GetLocalValue(newRewardsPath, std::string());
  newRewards.clear();
  if (!stored.empty()) {
    std::size_t start = 0;
    while (start <= stored.size()) {
      // Without a further '*', the minimum turns "not found" into the text's end, so a last item
      // lacking its '*' is still read. For "a1|Avatar|Common*s7|Skin*" the pieces end at 16 and
      // 24; the next round starts at 25, the size, finds an empty piece and ends the loop.
      const std::size_t end = std::min(stored.find('*', start), stored.size());
      const std::string piece = stored.substr(start, end - start);
      start = end + 1;
      if (piece.empty()) continue;
      std::vector<std::string> parts;
      std::size_t from = 0;
      while (from <= piece.size()) {
        const std::size_t bar = std::min(piece.find('|', from), piece.size());
        parts.push_back(piece.substr(from, bar - from));
        from = bar + 1;
      }
      std::vector<std::string> tags;
      // Part 0 is the key, and it exists because the piece is not empty.
      for (std::size_t i = 1; i < parts.size(); ++i)
        if (!parts[i].empty()) tags.push_back(parts[i]);
      newRewards.emplace_back(parts.front(), std::move(tags));
    }
  }
  RecomputeFlags();
  // Sixteen keys are enough for the log, but all of them stay loaded.
  if (newRewards.size() > overflowKeys) {
    Debug::LogError(std::string(className) +
                    ": Loading new rewards but the file is overflowing with saved rewards. Maybe they are not being "
                    "cleared properly.");
  }
}

// Nothing is escaped, so keys and tags must be free of '*' and '|', at which Load splits.
std::string RewardPingManager::StoredForm(const NewRewards& rewards) {
  std::string stored;
  for (const auto& [key, tags] : rewards) {
    stored += key;
    for (const std::string& tag : tags) stored += "|" + tag;
    stored += "*";
  }
  return stored;
}

void RewardPingManager::Save() {
  // Before Init has read the stored badges, a write would replace them.
  if (!IsInitialized() || !hasChanges) return;
  PlayerPrefs::SetLocalValue(newRewardsPath, StoredForm(newRewards));
  hasChanges = false;
}

void RewardPingManager::OnUpdate() {
  if (Platform::Engine::Clock::FrameCount() % saveEveryFrames == 0) Save();
}

void RewardPingManager::OnApplicationPause(bool paused) {
  if (paused) Save();
}

}  // namespace TambleEngine::GraphicalInterface
