// Marks a level camera for the two-dimensional light-and-shadow renderer of
// the play screen, which draws the lights this camera sees. The object
// layer only adds it to camera objects.
#pragma once

#include "platform/engine/Component.h"

namespace ShadowMaker {

class LightCamera final : public Platform::Engine::Component {};

}  // namespace ShadowMaker
