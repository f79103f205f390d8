// The engine-neutral mesh a drawn sheet is shown with; the engine-backed
// class holds the engine mesh.
#pragma once

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class Mesh : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
};

}  // namespace TambleEngine::DataType
