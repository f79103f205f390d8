// The engine-neutral render target; the engine-backed class holds the
// engine's target.
#pragma once

#include <cstdint>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class RenderTexture : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  enum class Format : std::int32_t { ARGB32 = 0, NONE = 1 };

  virtual Format GetFormat() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
};

}  // namespace TambleEngine::DataType
