// Poses the drawn character from its animator every frame: breathing while
// idle, stepping feet and a bob while walking, stretch on the jump, dangling
// feet in the fall, a squash on landing and when hit, a flattened body with
// closed eyes in death, and hops with raised hands for cheer and victory.
// It moves the parts below the direction transform only, which the
// animation controller mirrors and leans. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vec.h"

namespace Platform::Engine {
class Transform;
}

namespace TambleEngine::GraphicalInterface {

class UIAnimator;

class CharacterRigPose final : public Platform::Engine::Component {
public:
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

  struct Parts {
    TransformHandle body;  // the whole upper character: body, face, hands
    TransformHandle eyes;
    TransformHandle frontFoot;
    TransformHandle backFoot;
    TransformHandle frontHand;
    TransformHandle backHand;
  };

  void Set(UIAnimator& animator, Parts parts);

  // The pose of a state at a time into it (seconds), for the state's name.
  void Pose(std::string_view state, float time);

protected:
  void LateUpdate() override;

private:
  struct Rest {
    Platform::Engine::Vec3 frontFoot, backFoot, frontHand, backHand;
  };

  Platform::Engine::Handle<UIAnimator> animator;
  Parts parts;
  Rest rest{};
};

}  // namespace TambleEngine::GraphicalInterface
