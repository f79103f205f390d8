/*
 * Draws one campaign level's button as playable, completed or locked. The level is looked up
 * through CampaignManager by group type and index on each query, so nothing about it is cached
 * here. The three setters differ only in the flags and picture they pass to SetLook, except that
 * SetCompleted also colours the stars from the beaten record.
 */
#include "progression/CampaignLevelInterface.h"

#include <algorithm>

namespace TambleEngine::GraphicalInterface {
namespace {

// A handle that no longer resolves to an object is skipped, so unassigned parts of the button are
// allowed.
void SetObjectActive(const CampaignLevelInterface::ObjectHandle& object, bool active) {
  if (Platform::Engine::SceneObject* found = object.Get()) found->SetActive(active);
}

}  // namespace

// Empty when the group and index name no level; IsBeaten relies on this to answer false without
// asking the level service.
std::string CampaignLevelInterface::LevelUUID() const {
  const auto data = CampaignManager::GetCampaignData(groupType, levelIndex);
  return data ? data->uuid : std::string();
}

std::shared_ptr<LevelReward> CampaignLevelInterface::GetLevelReward() const {
  const auto data = CampaignManager::GetCampaignData(groupType, levelIndex);
  return data ? data->LevelReward() : nullptr;
}

bool CampaignLevelInterface::IsBeaten() const {
  const std::string uuid = LevelUUID();
  return !uuid.empty() && DailyLevelServices::Current().GetBeatenLevel(uuid).has_value();
}

void CampaignLevelInterface::SetPlayable() { SetLook(true, true, false, false, false, true, unbeatenGraphicSprite); }

void CampaignLevelInterface::SetCompleted() {
  SetLook(true, false, true, false, true, false, beatenGraphicSprite);
  const auto record = DailyLevelServices::Current().GetBeatenLevel(LevelUUID());
  if (!record) return;
  // Stars 1 and 3 earned colours the images gold, faded, gold. Without a record the stars are
  // visible but keep the colours they had.
  const std::array<bool, 3> stars{record->star1Completed, record->star2Completed, record->star3Completed};
  for (std::size_t i = 0; i < starImages.size(); ++i)
    if (Platform::UI::Image* star = starImages[i].Get()) star->SetColor(stars[i] ? goldStarColor : fadedStarColor);
}

// A locked level takes no input but still shows its reward showers.
void CampaignLevelInterface::SetLocked() { SetLook(false, false, false, true, false, true, unbeatenGraphicSprite); }

// Sets every part on each call, so a button can go from one state to another without leftovers.
// The flags are positional and easy to swap in the callers.
void CampaignLevelInterface::SetLook(bool interactable, bool interval, bool highlighted, bool lockedLook, bool stars,
                                     bool showers, const SpritePtr& image) {
  SetInteractable(interactable, true, true);
  SetObjectActive(intervalEffect, interval);
  SetObjectActive(highlight, highlighted);
  SetObjectActive(lockedHighlight, lockedLook);
  for (const auto& star : starImages)
    if (Platform::UI::Image* found = star.Get()) found->GetSceneObject().SetActive(stars);
  ShowRewardShowers(showers);
  if (Platform::UI::Image* graphic = levelGraphicImage.Get()) graphic->SetSprite(image);
}

void CampaignLevelInterface::ShowRewardShowers(bool show) {
  // All showers go off first, so a level with fewer rewards than the last one shown leaves none
  // lit.
  for (const auto& shower : rewardShower) SetObjectActive(shower, false);
  if (!show) {
    for (const auto& excluded : excludedObjects) SetObjectActive(excluded, false);
    return;
  }
  const auto reward = GetLevelReward();
  const std::size_t rewards = reward ? reward->Rewards().size() : 0;
  if (rewards == 0) {
    for (const auto& excluded : excludedObjects) SetObjectActive(excluded, false);
    return;
  }
  // The smaller count wins: three rewards on two showers light both, one reward lights only the
  // first.
  for (std::size_t k = 0; k < std::min(rewards, rewardShower.size()); ++k) SetObjectActive(rewardShower[k], true);
}

}  // namespace TambleEngine::GraphicalInterface
