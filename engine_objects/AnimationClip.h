// A built-in animation clip that game objects play on their graphics.
#pragma once

#include "engine_objects/EngineMedia.h"

namespace TambleEngine::DataType {

class AnimationClip : public EngineMedia {};

}  // namespace TambleEngine::DataType
