// A sound that game objects play; a level carries its sounds as samples in
// its byte collection.
#pragma once

#include "engine_objects/EngineMedia.h"

namespace TambleEngine::DataType {

class AudioClip : public EngineMedia {};

}  // namespace TambleEngine::DataType
