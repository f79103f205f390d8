// Names one of six authored easing curves and evaluates it.
#pragma once

#include <cstdint>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class Curve : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  enum class CurveType : std::int32_t { LININ = 0, EASEIN = 1, EASEOUT = 2, SMOOTH = 3, JUMP = 4, OVERSHOOT = 5 };
  static constexpr int curveTypeCount = 6;

  explicit Curve(CurveType initialType) : type(initialType) {}

  CurveType GetCurveType() const { return type; }
  virtual float GetValue(float time) const = 0;

  // {"type": the type as an integer}
  Json Serialize(BinaryCollection& collection) override;
  // A missing or unknown "type" logs an error and keeps the type.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override { Clear(); }
  void Clear() override {}

protected:
  CurveType type;
};

}  // namespace TambleEngine::DataType
