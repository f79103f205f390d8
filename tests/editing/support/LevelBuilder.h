// Builds the sample level of the editing tests through the editing API: one
// scene with two instances of a blueprint made of a drawing and a behaviour
// whose layer runs a script. The drawing's photo can be a texture that
// writes real pixels into the binary half.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/JUtility.h"
#include "level/media/MediaFactory.h"

namespace EditingTest {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;
using Bytes = std::vector<std::uint8_t>;

// A texture whose pixels go into the binary half.
class PixelTexture : public DataType::SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  Json Serialize(BinaryCollection& collection) override {
    return Json{{"width", width}, {"pixels", Utility::JUtility::BinaryToJson(pixels, collection)}};
  }
  void Deserialize(const Json& token, BinaryCollection& collection) override {
    Utility::JUtility::Get(token, "width", width);
    // As the engine's texture: pixels that do not fit the binary half refuse the level.
    Utility::JUtility::RequireBinary(Utility::JUtility::Member(token, "pixels"), collection, pixels);
  }
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Texture2D"; }

  int width = 0;
  Bytes pixels;
};

// Textures are PixelTextures while it lives.
class PixelTextures {
public:
  PixelTextures() {
    Play::MediaFactory::Register(Play::MediaFactory::Kind::Texture2D, [] { return std::make_unique<PixelTexture>(); });
  }
  ~PixelTextures() { Play::MediaFactory::Register(Play::MediaFactory::Kind::Texture2D, {}); }
};

struct SampleLevel {
  std::unique_ptr<Edit::Project> project;
  Edit::Tamble* tamble = nullptr;
  Edit::Behavior* behavior = nullptr;
  Edit::ScriptData* script = nullptr;
  Edit::Blueprint* blueprint = nullptr;
  Edit::Scene* scene = nullptr;
};

// An instance as its blueprint makes it: the blueprint's tag, mass and
// sheet size, which an initialised level takes from the blueprint again.
inline void PlaceInstance(Play::Scene& scene, int blueprintIndex) {
  Play::Project& project = *scene.GetProject();
  Json stored = Json::parse(R"({"tag": 32, "blueprint": {}, "gameObject": {"mass": 2}})");
  stored["blueprint"]["index"] = blueprintIndex;
  stored["gameObject"]["guid"] = project.GenerateGameObjectID();
  stored["gameObject"]["tambleLocalBoundSize"] = Json{{"x", 3}, {"y", 1.5}};
  BinaryCollectionArray none;
  scene.AddToInstanceList(std::make_unique<Play::Instance>(scene))->Deserialize(stored, none, Flag::Edit);
}

inline SampleLevel BuildSampleLevel() {
  SampleLevel level;
  level.project = std::make_unique<Edit::Project>(true);
  Edit::Project& project = *level.project;
  project.SetReferenceName("B12");
  project.SetThemeType(2);

  level.tamble = &project.Create<Edit::Tamble>();
  level.tamble->SetName("Hill_Tamble");
  if (auto* photo = dynamic_cast<PixelTexture*>(level.tamble->GetColorTexture())) {
    photo->width = 2;
    photo->pixels = {10, 20, 30, 40, 50, 60, 70, 80};
  }
  Play::Tamble::LayerList layers;
  std::vector<std::shared_ptr<DataType::Vector2>> samples = {DataType::Creator::Vector2(0.25f, 0.75f)};
  layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(false, false, false, Play::Tamble::LayerMode::Polygon,
                                                               std::vector<std::shared_ptr<DataType::Vector2>>{},
                                                               nullptr, nullptr));
  layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(true, true, false, Play::Tamble::LayerMode::Polygon,
                                                               std::move(samples), nullptr,
                                                               DataType::Creator::Vector2(1, 2)));
  level.tamble->SetLayerList(std::move(layers));

  level.script = &project.Create<Edit::ScriptData>();
  level.script->SetName("Walker");
  level.script->GetCode()->code = "function Update()\n  move(1, 0)\nend\n";

  level.behavior = &project.Create<Edit::Behavior>();
  level.behavior->AddLayer();
  level.behavior->AddLayer();
  level.behavior->AddScriptData(*level.script, -1);

  level.blueprint = &project.Create<Edit::Blueprint>(true, std::vector<Play::Resource::Key>{});
  level.blueprint->SetName("Hill");
  level.blueprint->SetResource(level.tamble, typeid(Play::Tamble));
  level.blueprint->SetResource(level.behavior, typeid(Play::Behavior));
  level.blueprint->SetTag(Play::TagItem::TAG::Transformable);
  level.blueprint->GetGameObject()->SetMass(2);
  level.blueprint->GetGameObject()->SetTambleLocalBoundSize(3, 1.5);

  level.scene = &project.Create<Edit::Scene>();
  PlaceInstance(*level.scene, 0);
  PlaceInstance(*level.scene, 0);
  return level;
}

struct Saved {
  std::string json;
  Bytes bytes;
  bool operator==(const Saved&) const = default;
};

inline Saved SaveLevel(Play::Project& project, Flag flag = Flag::Edit) {
  Saved saved;
  project.Save(saved.json, saved.bytes, flag);
  return saved;
}

}  // namespace EditingTest
