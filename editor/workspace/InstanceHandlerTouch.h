// The selection on touch screens: one finger moves it, two fingers rotate
// it (scaling is the editing page's slider), and while fingers stay down
// after a gesture the selection holds them so the camera does not take
// over.
#pragma once

#include "editor/workspace/InstanceHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceHandlerTouch final : public InstanceHandler {
public:
  // A turn of the fingers turns the selection by this much more.
  static constexpr float rotationGain = 1.35f;
  // A rotation survives a lifted finger this long.
  static constexpr float rotationHoldTime = 0.3f;

  void UpdateCall() override;
  Routine MoveInput() override;
  Routine RotateInput() override;
  Routine ScaleInput() override;
  Routine TransformInput() override;

private:
  float startDoubleTouchDistance = 0;
  Vec3 startScale{1, 1, 1};
  Vec3 startDoubleVector{1, 0, 0};
};

}  // namespace TambleEngine::GraphicalInterface::Editor
