// The part of the engine-backed vectors common to every size: the components
// live in one engine vector, and a bare engine vector has the same stored form.
#pragma once

#include <memory>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/EngineVectors.h"
#include "engine_objects/Vector2.h"
#include "engine_objects/VectorJson.h"

namespace TambleEngine::DataType::Native {

template <class Neutral, class Engine>
class EngineBackedVector : public Neutral {
public:
  using Neutral::Deserialize;
  using Neutral::Serialize;

  explicit EngineBackedVector(Engine initialVector) : vector(initialVector) {}

  float X() const override { return vector.x; }
  void SetX(float x) override { vector.x = x; }
  float Y() const override { return vector.y; }
  void SetY(float y) override { vector.y = y; }
  std::unique_ptr<DataType::Vector2> XY() const override { return Creator::Vector2(vector.x, vector.y); }
  void SetXY(const DataType::Vector2& xy) override {
    vector.x = xy.X();
    vector.y = xy.Y();
  }

  Engine GetVector() const { return vector; }

  // The stored form of a bare engine vector (vertex arrays).
  static Json Serialize(Engine v, BinaryCollection&) { return VectorJson::Write(ToComponents(v)); }
  static void Deserialize(Engine& v, const Json& token, BinaryCollection&) {
    FromComponents(v, VectorJson::Read<ToComponents(Engine{}).size()>(token));
  }

protected:
  Engine vector;
};

}  // namespace TambleEngine::DataType::Native
