// The reward line of a daily-achievement card: the item's small picture and
// "x " + the amount. Main thread only.
#pragma once

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/Achievement.h"

namespace TambleEngine::GraphicalInterface {

class RewardVisual : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RewardVisual>();

  // An item the player does not own is logged and leaves the line as it was.
  void Set(const Achievement::Reward& reward);

  Platform::Engine::Handle<Platform::UI::Image> image;
  Platform::Engine::Handle<Platform::UI::Label> amountText;
  Achievement::Reward rewardData;
};

}  // namespace TambleEngine::GraphicalInterface
