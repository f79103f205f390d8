// The selection with a mouse: the left button moves it, the right button
// turns it about its centre and the wheel scales it.
#pragma once

#include "editor/workspace/InstanceHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceHandlerDesktop final : public InstanceHandler {
public:
  void UpdateCall() override;
  Routine MoveInput() override;
  Routine RotateInput() override;
  Routine ScaleInput() override;
  // There is no mouse form: std::logic_error.
  Routine TransformInput() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
