// The feel of the editor's instance operations. For now only the calls the
// instance manager and the selection make, which show nothing yet: the
// created, selected, moved, dropped and mirrored instance effects and
// stopping the prompt that invites the player to select an instance.
// Class-wide, main thread only.
#pragma once

#include <functional>
#include <string>

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceEffectManager {
public:
  enum class EffectType { SMALL = 0, BIG = 1 };
  enum class FlipType { RIGHT = 0, LEFT = 1 };

  static void PlayCreateInstanceEffect(Play::Instance* instance, EffectType type);
  static void StopAnimatePromptSelectInstance();
  static void PlaySelectInstanceEffect(Play::Instance* instance, float cameraShakeTime);
  static void PlayMoveInstanceEffect(Play::Instance* instance);
  static void PlayDropInstanceEffect(Play::Instance* instance);
  static void PlayFlipInstanceEffect(Play::Instance* instance, FlipType type);

  // Tests: hears the name of each effect call until the effects are drawn.
  static inline std::function<void(const std::string&)> callHook;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
