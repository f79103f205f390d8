// The new-item badges: the avatars and skins the player has received but
// not yet looked at, so that the shop and its button can mark them. The
// set survives restarts as one settings value, "NewRewards": each item its
// key, "|" and each tag, then "*" ("a1|Avatar|Common*s7|Skin*"). Saved
// every 5th frame after a change and when the application pauses. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TypeName.h"
#include "progression/Achievement.h"
#include "progression/Items/InventoryItem.h"
#include "progression/RewardServices.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class RewardPingManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RewardPingManager>();
  static constexpr const char* newRewardsPath = "NewRewards";
  // More stored keys than this means the badges are not being cleared.
  static constexpr std::size_t overflowKeys = 15;
  static constexpr int saveEveryFrames = 5;
  using Action = std::function<void()>;
  // Item key and its tags, in registration order.
  using NewRewards = std::vector<std::pair<std::string, std::vector<std::string>>>;

  // The manager among the persistent managers; logs and gives null when there is none.
  static RewardPingManager* Instance();
  void Init() override;

  // A stackable item (a currency) is never badged.
  static void RegisterNewReward(const std::shared_ptr<Items::InventoryItem>& item);
  static void RegisterNewRewards(const std::vector<RewardServices::Reward>& rewards);
  // The achievement's rewards that the player's inventory holds.
  static void RegisterNewRewards(const Achievement& achievement);
  // Whether the key is badged; with removeFromList the badge is consumed.
  static bool GetNewReward(const std::string& key, bool removeFromList);
  // Null clears every badge, otherwise the listed keys.
  static void ClearNewRewards(const std::vector<std::string>* keys);
  static NewRewards GetNewRewards();
  // Every tag of every badged item, in order, repeats kept.
  static std::vector<std::string> GetNewRewardTags();
  static bool HasNewSkin() { return hasNewSkin; }
  static void SetHasNewSkin(bool value) { hasNewSkin = value; }
  static bool HasNewAvatar() { return hasNewAvatar; }
  static void SetHasNewAvatar(bool value) { hasNewAvatar = value; }
  // Runs whenever an item is badged.
  static Action& OnNewRewardAdded();

  // The stored form of the badges.
  static std::string StoredForm(const NewRewards& rewards);
  // Stores the badges when they changed since the last store.
  void Save();
  bool HasChanges() const { return hasChanges; }

  const std::vector<std::string> allowedNewRewardTags{"Avatar", "Skin"};
  const std::vector<std::string> disallowedNewRewardTags{"Bundle"};

protected:
  void OnUpdate() override;
  void OnApplicationPause(bool paused) override;

private:
  void Load();
  void Register(const std::string& key, const std::vector<std::string>& tags);
  void RecomputeFlags();

  NewRewards newRewards;
  bool hasChanges = false;
  static bool hasNewSkin;
  static bool hasNewAvatar;
};

}  // namespace TambleEngine::GraphicalInterface
