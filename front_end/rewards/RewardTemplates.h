// The reward screens' templates, built in code and registered under the
// UI's essential assets: "BasicRewardScreen" (an item received) and
// "QuestRewardScreen" (a daily achievement's rewards), each a pop-up with a
// ribbon, the item's picture on a glow, the name plate, the description
// and the amount; the reward tile and the reward line that other screens
// place; and the reward managers on the persistent host. Main thread only.
#pragma once

#include "front_end/rewards/RewardInterface.h"
#include "front_end/rewards/RewardVisual.h"
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/ui/AnimatorController.h"

namespace TambleEngine::GraphicalInterface {

class RewardTemplates {
public:
  // The catalog key of the coin currency the reward manager counts in.
  static constexpr const char* coinItemKey = "GOLD";

  static void Register();
  static void Unregister();
  // The reward manager and the new-item badges on the persistent host.
  static void AddManagers(Platform::Engine::SceneObject& host);
  // A reward tile (picture on a card, title above, amount or name below), 160 x 200.
  static RewardInterface& BuildRewardTile(Platform::Engine::SceneObject& parent);
  // A reward line (small picture, "x n"), 160 x 48.
  static RewardVisual& BuildRewardLine(Platform::Engine::SceneObject& parent);
  // The reward pop-ups' animator: "STATE" 1 shown, 0 between items and while closing.
  static std::shared_ptr<const Platform::UI::AnimatorController> StateController();
};

}  // namespace TambleEngine::GraphicalInterface
