// The physics-layer masks of game objects, behaviours and queries, and the
// conversions between a mask and an engine layer index.
#pragma once

#include <cstdint>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class LayerHandle : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  enum class Layer : std::int32_t {
    NONE = 0x7FFFFFFF,  // no layer chosen
    DEFAULT = 1,
    TAMBLEENGINE = 512,
    GOAL = 4096,
    PLAYER = 8192,
    DEADLY = 16384,
    DEV = 32768,
  };

  // Position of the highest set bit; 0 for any value below 2.
  static int GetIndex(std::int32_t layerMask);
  static int GetIndex(Layer layer) { return GetIndex(static_cast<std::int32_t>(layer)); }
  // 1 shifted left by (index modulo 32).
  static std::int32_t GetLayer(int index);

  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override { Clear(); }
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.LayerHandle"; }
};

}  // namespace TambleEngine::DataType
