// The engine-backed curve: evaluates the authored curve of its type.
#pragma once

#include "engine_objects/Curve.h"

namespace TambleEngine::DataType::Native {

class Curve : public DataType::Curve {
public:
  explicit Curve(CurveType initialType) : DataType::Curve(initialType) {}

  float GetValue(float time) const override;
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Curve"; }
};

}  // namespace TambleEngine::DataType::Native
