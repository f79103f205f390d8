// A decoration that glides after another rectangle: at the end of each
// frame its world position moves toward the followed one by frame time x
// speed (at most all the way), on the view plane. It switches itself off
// once its object is inactive. Main thread only.
#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UIFollowEffect : public BaseUIVisualEffect {
public:
  Platform::UI::RectTransform* followTransform = nullptr;
  float speedMult = 1.0f;

  void Init() override;

protected:
  void HandleOnEnable() override;

private:
  Platform::Engine::Routine FollowIE();
  void FollowStep(float deltaTime);

  Platform::UI::Vector3 moveStart;
};

}  // namespace TambleEngine::GraphicalInterface
