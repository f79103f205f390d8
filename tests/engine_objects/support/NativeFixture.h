// A clean engine with the engine-backed game objects as the factory's kind,
// stand-in scripts, a stand-in drawing resource type, and helpers that give
// game objects a sheet's colliders and step the physics the way a play tick
// does (a script step every second physics step).
#pragma once

#include <memory>
#include <vector>

#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "engine_objects/Native/PrimitiveLayerData.h"
#include "engine_objects/Native/Utility/Physics2DClient.h"
#include "foundation/BinaryCollectionArray.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"
#include "support/EngineFixture.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Scripting/ObjectScript.h"

namespace TestSupport {

using namespace TambleEngine::DataType;
using TambleEngine::Json;
using Point = Native::OutlineLayerData::Point;
using Outlines = Native::OutlineLayerData::Outlines;

// The drawing resource as the blueprint hands its class to the factory.
struct SheetResource {};

// A running script whose state is its name, and a holder that keeps the
// state it read and writes it back, as a stored state waiting for its script.
class StateScript : public Scripting::ObjectScript {
public:
  explicit StateScript(Json initialState) : state(std::move(initialState)) {}
  bool IsSimulated() const override { return !state.is_null(); }
  int GetLayerIndex() const override { return layerIndex; }
  void SetLayerIndex(int index) override { layerIndex = index; }
  std::unique_ptr<ObjectScript> Copy(GameObject&) override { return std::make_unique<StateScript>(state); }
  void ResetStateData() override {}
  void SetToStartState() override {}
  using TambleEngine::DataType::SuperDataType::Deserialize;
  using TambleEngine::DataType::SuperDataType::Serialize;
  Json Serialize(TambleEngine::BinaryCollection&) override { return Json{{"scriptState", state}}; }
  void Deserialize(const Json& token, TambleEngine::BinaryCollection&) override { state = token; }
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Scripting.Lua.Script"; }

  Json state;
  int layerIndex = noLayer;
};

class NativeFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Native::GameObject::Register();
    Creator::RegisterScripts({
        [](const std::string& name, GameObject&) -> std::unique_ptr<Scripting::ObjectScript> {
          return std::make_unique<StateScript>(Json{{"name", name}});
        },
        [](const std::string&, GameObject*) -> std::unique_ptr<Scripting::ObjectScript> {
          return std::make_unique<StateScript>(Json());
        },
    });
    Native::GameObject::RegisterResourceComponents(typeid(SheetResource), Native::GameObject::SheetComponents());
    Native::Utility::Physics2DClient::SetScriptSystemTime(0);
    Platform::Physics::Rigidbody2D::SimulationWorld().SetGravity({0, -9.81f});
  }

  void TearDown() override {
    for (auto& object : objects) {
      if (object) object->Destroy();
    }
    objects.clear();
    Creator::RegisterGameObjects({});
    Creator::RegisterScripts({});
    EngineFixture::TearDown();
  }

  // An object made the way a blueprint makes one, destroyed after the test.
  Native::GameObject& Make(std::vector<std::type_index> types = {typeid(SheetResource)}, std::uint32_t guid = 1) {
    auto object = Creator::GameObjectWithInternal(guid, types);
    auto* native = static_cast<Native::GameObject*>(object.get());
    objects.push_back(std::move(object));
    return *native;
  }

  Native::GameObject& Keep(std::unique_ptr<GameObject> object) {
    auto* native = static_cast<Native::GameObject*>(object.get());
    objects.push_back(std::move(object));
    return *native;
  }

  // An object with a sheet of the given layers at the position.
  Native::GameObject& MakeWithSheet(Geometry::LayerDataList layers, float x, float y, bool oneway = false) {
    Native::GameObject& object = Make();
    geometries.push_back(std::make_unique<Native::Geometry>(std::move(layers)));
    geometries.back()->SetOneway(oneway);
    object.AttachGeometry(*geometries.back(), Native::GameObject::CollisionDetectionMode::Continuous);
    object.SetPosition(x, y, 0);
    object.ToggleColliders(true);
    return object;
  }

  Native::GameObject& MakeBox(float x, float y, float width, float height, bool oneway = false) {
    return MakeWithSheet(Layers(Outline({Rectangle(width, height)})), x, y, oneway);
  }

  static std::unique_ptr<LayerData> Outline(Outlines outlines, LayerData::Mode mode = LayerData::Mode::Polygon,
                                            bool trigger = false) {
    return std::make_unique<Native::OutlineLayerData>(trigger, mode, std::move(outlines), nullptr, nullptr);
  }

  static std::unique_ptr<LayerData> Primitive(LayerData::Mode mode, std::unique_ptr<Vector2> offset = nullptr,
                                              std::unique_ptr<Vector2> scale = nullptr) {
    return std::make_unique<Native::PrimitiveLayerData>(false, mode, std::move(offset), std::move(scale));
  }

  template <class... Layer>
  static Geometry::LayerDataList Layers(Layer... layers) {
    Geometry::LayerDataList list;
    (list.push_back(std::move(layers)), ...);
    return list;
  }

  // Counter-clockwise, centred on the origin.
  static std::vector<Point> Rectangle(float width, float height) {
    const float w = width / 2, h = height / 2;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
  }

  // Physics steps of 0.02 s; the script system's time moves on every second one.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      Platform::Physics::Rigidbody2D::Simulate(0.02f);
      if (++physicsSteps % 2 == 0) {
        scriptTime += 0.04f;
        Native::Utility::Physics2DClient::SetScriptSystemTime(scriptTime);
      }
    }
  }

  TambleEngine::BinaryCollectionArray collection;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<std::unique_ptr<Native::Geometry>> geometries;
  int physicsSteps = 0;
  float scriptTime = 0;
};

}  // namespace TestSupport
