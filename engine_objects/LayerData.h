// One layer of a sheet's collision geometry: a collider shape mode, whether
// the layer's collider is a trigger, and the local place and scale of the
// layer's object. The engine-backed kinds carry either traced outlines or one
// primitive shape of unit size.
#pragma once

#include <memory>

#include "engine_objects/SuperDataType.h"
#include "engine_objects/Vector2.h"

namespace TambleEngine::DataType {

class LayerData : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  enum class Mode : std::int32_t { Polygon = 0, Box = 1, Circle = 2, Capsule = 3 };

  LayerData(bool trigger, Mode mode, std::unique_ptr<Vector2> offset, std::unique_ptr<Vector2> scale);

  bool GetTrigger() const { return trigger; }
  Mode GetMode() const { return mode; }
  // Null when unset: (0, 0) and (1, 1).
  Vector2* GetOffset() const { return offset.get(); }
  Vector2* GetScale() const { return scale.get(); }

  // "type", "trigger", "mode", then "offset" and "scale" when set.
  Json Serialize(BinaryCollection& collection) override;
  // The keys present; the others keep their values.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override {}
  void Clear() override {}

  // Makes the entry's class from its "type" (one of the two stored kinds;
  // none means outlines) and reads it. Any other type, a mode outside the
  // four, and a primitive in polygon mode fail the load with an exception.
  static std::unique_ptr<LayerData> DeserializeLayerData(const Json& token, BinaryCollection& collection);

protected:
  bool trigger;
  Mode mode;
  std::unique_ptr<Vector2> offset;
  std::unique_ptr<Vector2> scale;
};

}  // namespace TambleEngine::DataType
