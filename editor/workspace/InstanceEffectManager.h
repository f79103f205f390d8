// The feel of the editor's instance operations. For now only the two calls
// the instance manager makes, which show nothing yet: the created-instance
// effect and stopping the prompt that invites the player to select an
// instance. Class-wide, main thread only.
#pragma once

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceEffectManager {
public:
  enum class EffectType { SMALL = 0, BIG = 1 };

  static void PlayCreateInstanceEffect(Play::Instance* instance, EffectType type);
  static void StopAnimatePromptSelectInstance();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
