// A game object without an engine behind it that keeps its position and
// scale, for the tests that place and move instances.
#pragma once

#include <memory>
#include <span>
#include <typeindex>

#include "engine_objects/Creator.h"
#include "engine_objects/support/Fakes.h"

namespace EditingTest {

// A fake game object that keeps its position and scale, and stores its
// position with its engine part, as the engine-backed object does.
class PlacedGameObject final : public TestSupport::FakeGameObject {
public:
  using Vector3 = TambleEngine::DataType::Vector3;
  using FakeGameObject::FakeGameObject;
  using FakeGameObject::Serialize;
  TambleEngine::Json Serialize(TambleEngine::BinaryCollection& collection) override {
    TambleEngine::Json stored = FakeGameObject::Serialize(collection);
    stored["position"] = {{"x", position[0]}, {"y", position[1]}, {"z", position[2]}};
    return stored;
  }
  void DeserializeInternalGameObject(const TambleEngine::Json& token, TambleEngine::BinaryCollection&) override {
    const auto stored = token.find("position");
    if (stored == token.end() || !stored->is_object()) return;
    position[0] = stored->value("x", 0.0f);
    position[1] = stored->value("y", 0.0f);
    position[2] = stored->value("z", 0.0f);
  }
  std::unique_ptr<Vector3> GetPosition() const override {
    return TambleEngine::DataType::Creator::Vector3(position[0], position[1], position[2]);
  }
  void GetPosition(float& x, float& y, float& z) const override { x = position[0], y = position[1], z = position[2]; }
  void SetPosition(const Vector3& value) override { SetPosition(value.X(), value.Y(), value.Z()); }
  void SetPosition(float x, float y, float z) override { position[0] = x, position[1] = y, position[2] = z; }
  std::unique_ptr<Vector3> GetScale() const override {
    return TambleEngine::DataType::Creator::Vector3(scale[0], scale[1], scale[2]);
  }
  void GetScale(float& x, float& y, float& z) const override { x = scale[0], y = scale[1], z = scale[2]; }
  void SetScale(const Vector3& value) override { SetScale(value.X(), value.Y(), value.Z()); }
  void SetScale(float x, float y, float z) override { scale[0] = x, scale[1] = y, scale[2] = z; }

private:
  float position[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
};

// Game objects are PlacedGameObjects from now on.
inline void HoldTransforms() {
  using TambleEngine::DataType::GameObject;
  TambleEngine::DataType::Creator::RegisterGameObjects({
      [](std::uint32_t guid, std::span<const std::type_index> types) {
        auto object = std::make_unique<PlacedGameObject>(guid);
        object->CreateInternalGameObject(types);
        return std::unique_ptr<GameObject>(std::move(object));
      },
      [](std::uint32_t guid) { return std::unique_ptr<GameObject>(std::make_unique<PlacedGameObject>(guid)); },
  });
}

}  // namespace EditingTest
