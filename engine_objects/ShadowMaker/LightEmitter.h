// A light source of the two-dimensional light-and-shadow renderer of the
// play screen: full brightness within FullBrightRadius, fading out to
// Radius, over an Ambient share of light everywhere. The object layer sets
// these on a character's "LightObject"; the shadow renderer reads them.
#pragma once

#include "platform/engine/Component.h"

namespace ShadowMaker {

class LightEmitter final : public Platform::Engine::Component {
public:
  float FullBrightRadius = 0;
  float Radius = 0;
  float Ambient = 0;
};

}  // namespace ShadowMaker
