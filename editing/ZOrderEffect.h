// The editor's visual cue for an instance moved to the front or the back of
// the depth order. The editor workspace, above this layer, plays it; the depth
// order only asks for it through this interface.
#pragma once

namespace TambleEngine::Play {
class Instance;
}

namespace TambleEngine::GraphicalInterface::Editor {

class ZOrderEffect {
public:
  enum class ZOrderEffectType { FRONT = 0, BACK = 1 };

  virtual ~ZOrderEffect() = default;
  virtual void PlayChangeZOrderInstanceEffect(Play::Instance& instance, ZOrderEffectType type) = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
