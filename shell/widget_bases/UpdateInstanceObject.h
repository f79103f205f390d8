// The engine component that UI elements and the self-running visual effects
// share as their base.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface {

class UpdateInstanceObject : public Platform::Engine::Component {
public:
  UpdateInstanceObject() = default;
};

}  // namespace TambleEngine::GraphicalInterface
