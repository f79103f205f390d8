// The cast hit handed to a script's "OnRaycast": the identifier the script
// gave the ray and a copy of the record of the object it hit. Scripts see
// it as their global "hitData".
#pragma once

#include <string>

#include "engine_objects/Scripting/ObjectStateData.h"

namespace TambleEngine::DataType::Scripting {

struct CastHitData {
  ObjectStateData instance;
  std::string identifier;
};

}  // namespace TambleEngine::DataType::Scripting
