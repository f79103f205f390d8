// A particle effect taken from a built-in effect template.
#pragma once

#include "engine_objects/EngineMedia.h"

namespace TambleEngine::DataType {

class GameObject;

class ParticleEffect : public EngineMedia {
public:
  // Attaches the effect under the game object's engine object.
  virtual void SetParent(GameObject& parent) = 0;
};

}  // namespace TambleEngine::DataType
