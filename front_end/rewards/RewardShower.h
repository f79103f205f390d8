// The small reward indicator of the end-of-level screens: the item's
// picture and "+" + the amount (or the item's name), counted up and popped
// as the screen counts. Main thread only.
#pragma once

#include "front_end/rewards/RewardManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class RewardManager::RewardShower {
public:
  static constexpr float popScale = 1.5f;
  static constexpr float popTime = 0.35f;
  static constexpr int popVibrato = 0;
  static constexpr float popElasticity = 0.2f;

  Platform::UI::Vector3 WorldPosition() const;
  void Set(const RewardServices::Reward& shown, bool showName);
  // At most the reward's amount is shown.
  void SetAmount(int amount, bool pop);
  void SetVisible(bool visible);
  void Pop();

  Platform::Engine::Handle<Platform::UI::Image> rewardDisplayImage;
  Platform::Engine::Handle<Platform::UI::Label> rewardDisplayText;
  bool displayRewardName = false;
  RewardServices::Reward reward;
};

}  // namespace TambleEngine::GraphicalInterface
