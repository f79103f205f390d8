// A marker that templates may carry; nothing reads it.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface {

class DisabledCollisionInterface : public Platform::Engine::Component {};

}  // namespace TambleEngine::GraphicalInterface
