/*
 * Serves a built-in level from what the record already holds: pictures go to the callback during
 * the call, and asking for the reward first hooks the tutorial states onto it.
 */
#include "shell/pages/CampaignLevelData.h"

namespace TambleEngine {

std::shared_ptr<GraphicalInterface::LevelReward> CampaignLevelData::LevelReward() {
  PrepareRewards();
  return levelReward;
}

void CampaignLevelData::FetchThumbnail(ThumbnailCallback callback, bool) {
  if (callback) callback(thumbnail, true);
}

void CampaignLevelData::FetchAvatarSprite(AvatarCallback callback) {
  if (callback) callback(avatarSprite, true);
}

void CampaignLevelData::ClaimInstructionStates() const {
  if (!instructionStates) return;
  auto& progression = GraphicalInterface::ProgressionServices::Current();
  for (const auto& state : *instructionStates) progression.SetDictValue(state.key, state.value, true);
}

void CampaignLevelData::PrepareRewards() {
  if (!levelReward) return;
  if (!claimInstructionStateDelegate.action) {
    // The weak pointer expires with the record, so a reward that outlives it does not use a dead
    // `this`.
    claimInstructionStateDelegate.action = std::make_shared<const std::function<void()>>(
        [this, alive = std::weak_ptr<bool>(claimInstructionStateDelegate.alive)] {
          if (alive.lock()) ClaimInstructionStates();
        });
  }
  // Keeping one action per record lets repeated calls recognise it; a replaced reward gets it
  // here.
  if (!levelReward->HoldsOnClaimed(claimInstructionStateDelegate.action))
    levelReward->AddOnClaimed(claimInstructionStateDelegate.action);
}

}  // namespace TambleEngine
