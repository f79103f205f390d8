// The colour-sampling page under the recording wizard, headless on the
// manual clock, over an edit project with a blueprint whose drawing is a
// small painted photo (red left half, blue right half, a transparent corner
// top-left and a green top-right pixel) and whose behaviour has the given
// layers. The page notes every rebuild among the loading notes and can
// stand in for a failing pipeline; the editor's type is the test's to set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "editing/support/LevelBuilder.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/media/MediaFactory.h"
#include "photo/pages/ColorSamplingEditLayerBox.h"
#include "photo/pages/ColorSamplingEditorType.h"
#include "photo/pages/ColorSamplingEyedropper.h"
#include "photo/pages/ColorSamplingNew.h"
#include "photo/pages/ColorSamplingTemplates.h"
#include "photogeo/support/PipelineFixture.h"
#include "photo/support/PhotoPageFixture.h"
#include "platform/engine/Clock.h"
#include "widgets/ColorSampleLayerInterface.h"

namespace PhotoTest {

using ColorSamplingNew = TambleEngine::GraphicalInterface::Editor::ColorSamplingNew;
using EditorType = TambleEngine::GraphicalInterface::Editor::ColorSamplingEditorType::EditorType;

// The page with its rebuild noted ("rebuild frame=N list=0|1") and, when
// asked, failing as a broken pipeline would.
class NotedColorSampling final : public ColorSamplingNew {
public:
  std::vector<std::string>* notes = nullptr;
  bool failRebuild = false;
  std::optional<TambleEngine::Play::Tamble::LayerList> lastLayers;
  bool rebuilt = false;

protected:
  bool RebuildGeometry(std::optional<LayerList> layers) override {
    if (notes) {
      notes->push_back("rebuild frame=" + std::to_string(Platform::Engine::Clock::FrameCount()) +
                       " list=" + (layers ? "1" : "0"));
    }
    rebuilt = true;
    lastLayers.reset();
    if (layers) {
      lastLayers.emplace();
      for (const auto& layer : *layers) {
        const auto& sample = dynamic_cast<const TambleEngine::Play::Tamble::SampleLayer&>(*layer);
        std::vector<std::shared_ptr<TambleEngine::DataType::Vector2>> points;
        for (const auto& point : sample.samples) points.push_back(PipelineTest::Points({{point->X(), point->Y()}})[0]);
        lastLayers->push_back(std::make_unique<TambleEngine::Play::Tamble::SampleLayer>(
            sample.opaque, sample.geometry, sample.trigger, sample.mode, std::move(points), nullptr, nullptr));
      }
    }
    if (failRebuild) return false;
    return ColorSamplingNew::RebuildGeometry(std::move(layers));
  }
};

class FixedEditorType final : public TambleEngine::GraphicalInterface::Editor::ColorSamplingEditorType {
public:
  explicit FixedEditorType(const EditorType& initialType) : type(initialType) {}
  EditorType GetEditorType() const override { return type; }
  const EditorType& type;
};

class ColorSamplingFixture : public PhotoPageFixture {
protected:
  using Kind = TambleEngine::Play::MediaFactory::Kind;
  using Item = std::unique_ptr<TambleEngine::DataType::SuperDataType>;
  using Color32 = Platform::Render::Color32;
  using LayerContent = TambleEngine::GraphicalInterface::Shelf::ColorSamplingLayerContent;
  using ColorSample = TambleEngine::GraphicalInterface::Utility::ColorSample;

  static constexpr int photoWidth = 64;
  static constexpr int photoHeight = 32;
  static constexpr Color32 red{220, 30, 30, 255};
  static constexpr Color32 blue{30, 30, 220, 255};
  static constexpr Color32 green{20, 200, 40, 255};

  void SetUp() override {
    using namespace TambleEngine;
    PhotoPageFixture::SetUp();
    Play::MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
    Play::MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
    Play::MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
    GraphicalInterface::Editor::ColorSamplingEditorType::Install(std::make_unique<FixedEditorType>(editorType));
  }

  void TearDown() override {
    using namespace TambleEngine;
    project.Destroy();
    for (Kind kind : {Kind::Texture2D, Kind::Geometry, Kind::Mesh}) Play::MediaFactory::Register(kind, {});
    GraphicalInterface::Editor::ColorSamplingEditorType::Install(nullptr);
    PhotoPageFixture::TearDown();
  }

  void BuildMorePages(SceneObject& wizardObject) override {
    page =
        &SceneObject::Create(TambleEngine::GraphicalInterface::Editor::ColorSamplingTemplates::pageName, &wizardObject)
             ->AddComponent<NotedColorSampling>();
    page->notes = &loadingNotes;
    TambleEngine::GraphicalInterface::Editor::ColorSamplingTemplates::BuildLayout(*page, *rootUIPages);
  }

  static Color32 PhotoPixel(int x, int y) {
    if (x == photoWidth - 1 && y == photoHeight - 1) return green;
    if (x < 8 && y >= photoHeight - 8) return Color32{0, 0, 0, 0};
    return x < photoWidth / 2 ? red : blue;
  }

  // A behaviour with a layer under each key (-1 is the one sampling leaves out).
  TambleEngine::Edit::Behavior& MakeBehavior(const std::vector<int>& keys) {
    using namespace TambleEngine;
    auto& behavior = project.Create<Edit::Behavior>();
    Json stored = Json::parse(R"({"layers": []})");
    for (const int key : keys) {
      const std::string name = key < 0 ? "Physics" : "Layer" + std::to_string(key);
      stored["layers"].push_back(Json{{"key", std::to_string(key)},
                                      {"layerData",
                                       {{"layerIndex", key},
                                        {"name", name},
                                        {"opaque", key == 1},
                                        {"geometry", key >= 0},
                                        {"trigger", true},
                                        {"description", "About " + name}}}});
    }
    BinaryCollectionArray none;
    behavior.Deserialize(stored, none, SerializeAttribute::Flag::Edit);
    return behavior;
  }

  // The blueprint with its drawing (the photo, its crop quad, an optional
  // mask) and a behaviour with layers -1, 0 and 1; sampled when points are
  // given for each sampling layer.
  TambleEngine::Edit::Blueprint& MakeBlueprint(
      std::optional<std::vector<std::vector<std::pair<float, float>>>> samples = std::nullopt, bool withMask = false,
      std::unique_ptr<TambleEngine::DataType::Texture2D> photo = nullptr) {
    using namespace TambleEngine;
    tamble = &project.Create<Edit::Tamble>();
    std::optional<Play::Tamble::LayerList> layers;
    if (samples) {
      layers.emplace();
      bool opaque = false;
      for (const auto& points : *samples) {
        std::vector<std::shared_ptr<DataType::Vector2>> vectors;
        for (const auto& [x, y] : points) vectors.push_back(PipelineTest::Points({{x, y}})[0]);
        layers->push_back(std::make_unique<Play::Tamble::SampleLayer>(
            opaque, true, false, Play::Tamble::LayerMode::Polygon, std::move(vectors), nullptr, nullptr));
        opaque = true;
      }
    }
    if (!photo) photo = PipelineTest::Paint(photoWidth, photoHeight, PhotoPixel);
    std::unique_ptr<DataType::Texture2D> mask;
    if (withMask) mask = PipelineTest::Paint(photoWidth, photoHeight, PipelineTest::OpaqueSquare(0, 0, 64, 32));
    EXPECT_TRUE(tamble->SetImage(std::move(photo), std::move(layers), std::move(mask), 5.0f));
    tamble->SetCropQuad(DataType::Creator::Quad());
    blueprint = &Edit::Blueprint::CreateBlueprint(project, false, {});
    blueprint->SetResource(tamble, typeid(Play::Tamble));
    blueprint->SetResource(&MakeBehavior({-1, 0, 1}), typeid(Play::Behavior));
    if (samples) tamble->OnChange();
    return *blueprint;
  }

  // Sets the page for the blueprint and enters it with a callback that notes the state.
  void Enter(TambleEngine::Edit::Blueprint& target) {
    page->Set(target);
    page->GoTo(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
                   [this](State state) { reports.push_back(state); }),
               nullptr);
    InitElements();
    Frames(30);  // past the cards' entry effects
  }

  // Outside a running scene the widgets made after the UI started (cards,
  // sample elements) are not initialised as they are made: that is done
  // here, as the scene's UI handler would.
  void InitElements() const {
    for (auto* element :
         page->MyUIPage()->GetSceneObject().GetComponentsInChildren<TambleEngine::GraphicalInterface::UIElement>(
             true)) {
      if (element->IsInit()) continue;
      element->StartUp();
      element->Init();
    }
  }

  // The screen point at the photo display's ST coordinates.
  Vector2 PhotoPoint(Vector2 st) const {
    return TambleEngine::GraphicalInterface::Utility::RectSTCoordToScreenPos(page->tambleDisplay->GetRectTransform(),
                                                                             st);
  }
  // The screen point in the middle of a layer card.
  Vector2 CardPoint(int layer) const {
    auto* card = page->LayerContents().at(static_cast<std::size_t>(layer))->GetBaseInterface();
    return TambleEngine::GraphicalInterface::Utility::RectSTCoordToScreenPos(
        Platform::UI::RectTransform::Of(card->GetSceneObject()), {0.5f, 0.5f});
  }

  const LayerContent& Layer(int index) const { return *page->LayerContents().at(static_cast<std::size_t>(index)); }
  std::size_t Samples(int index) const { return Layer(index).GetColorSampleList().size(); }
  std::size_t CardElements(int index) const {
    auto* card = dynamic_cast<TambleEngine::GraphicalInterface::ColorSampleLayerInterface*>(
        page->LayerContents().at(static_cast<std::size_t>(index))->GetBaseInterface());
    return card && card->sampleDisplayer ? card->sampleDisplayer->GetSceneObject().ChildCount() : 0;
  }

  // Presses on the photo, holds for `frames` and releases there: a picked colour.
  static void PressPhoto(Vector2 at, int frames = 3) {
    Platform::UI::ScriptedInput::PressMouse(at);
    Frames(frames);
    Platform::UI::ScriptedInput::ReleaseMouse(at);
    Frames(1);
  }
  static void Press(Vector2 at) {
    Platform::UI::ScriptedInput::PressMouse(at);
    Frames(1);
  }
  static void Release(Vector2 at) {
    Platform::UI::ScriptedInput::ReleaseMouse(at);
    Frames(1);
  }

  // Confirms with the button, as the player's tap does.
  void Confirm() { page->confirmButton->OnPointerUpEvent(false); }
  std::string DialogText() const {
    const auto open = OpenDialogs();
    return open.size() == 1 && open.front()->infoText ? open.front()->infoText->Text() : std::string();
  }

  EditorType editorType = EditorType::Advanced;
  TestSupport::FakeFactories factories;
  TambleEngine::Edit::Project project{false};
  TambleEngine::Edit::Tamble* tamble = nullptr;
  TambleEngine::Edit::Blueprint* blueprint = nullptr;
  NotedColorSampling* page = nullptr;
};

}  // namespace PhotoTest
