// The classic editor's draw tool under a stand-in for the classic editing
// page, headless on the manual clock with the real UI handler, input
// snapshot and canvas dispatch, over an edit project whose map object holds
// a small photo: an opaque block (the ground) on a transparent sheet, with
// the two layers of a classic map (transparent ground and opaque geometry).
// A second page of the same class stands by unentered, for what is shared
// by every page. The page can stand in for a failing pipeline.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "editor/tabs/GeometryConfigTab.h"
#include "editor/tabs/GeometryConfigTemplates.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/support/Fakes.h"
#include "level/media/MediaFactory.h"
#include "photogeo/PhotoGeo/Interface.h"
#include "photogeo/support/PipelineFixture.h"
#include "photo/support/PhotoPageFixture.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/InputHandler.h"

namespace EditorTest {

using GeometryConfigTab = TambleEngine::GraphicalInterface::Editor::Classic::GeometryConfigTab;
using GeometryConfigTemplates = TambleEngine::GraphicalInterface::Editor::Classic::GeometryConfigTemplates;

// The page with its bakes counted and, when asked, failing as a broken
// pipeline would.
class NotedGeometryConfigTab final : public GeometryConfigTab {
public:
  bool failBake = false;
  int bakes = 0;
  std::string lastMaskName;

protected:
  bool BakeMask(std::unique_ptr<TambleEngine::DataType::Texture2D> mask) override {
    ++bakes;
    lastMaskName = mask ? mask->GetName().value_or("") : "";
    if (failBake) {
      mask->Destroy();
      return false;
    }
    return GeometryConfigTab::BakeMask(std::move(mask));
  }
};

class GeometryConfigFixture : public PhotoTest::PhotoPageFixture {
protected:
  using Kind = TambleEngine::Play::MediaFactory::Kind;
  using Item = std::unique_ptr<TambleEngine::DataType::SuperDataType>;
  using Color32 = Platform::Render::Color32;
  using Stamp = GeometryConfigTab::DrawTransform;

  static constexpr int photoWidth = 40;
  static constexpr int photoHeight = 64;
  // The ground block, in pixels (y from the bottom).
  static constexpr int blockX0 = 4, blockY0 = 8, blockX1 = 16, blockY1 = 24;

  void SetUp() override {
    using namespace TambleEngine;
    Play::MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
    Play::MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
    Play::MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
    PhotoPageFixture::SetUp();
  }

  void TearDown() override {
    using namespace TambleEngine;
    project.Destroy();
    for (Kind kind : {Kind::Texture2D, Kind::Geometry, Kind::Mesh}) Play::MediaFactory::Register(kind, {});
    PhotoPageFixture::TearDown();
  }

  void BuildPages() override {
    host = &AddPage<TestSupport::SettingsPage>("WorldEditorClassic");
    page =
        &SceneObject::Create(GeometryConfigTemplates::pageName, rootUIObjects)->AddComponent<NotedGeometryConfigTab>();
    GeometryConfigTemplates::BuildLayout(*page, *rootUIPages);
    page->currentMapObject = [this] { return blueprint; };
    standby = &SceneObject::Create("StandbyGeometryConfigTab", rootUIObjects)->AddComponent<GeometryConfigTab>();
    GeometryConfigTemplates::BuildLayout(*standby, *rootUIPages);
  }
  void StartPages() override {
    host->GoTo();
    Frames(2);
  }

  static Color32 PhotoPixel(int x, int y) {
    const bool block = x >= blockX0 && x < blockX1 && y >= blockY0 && y < blockY1;
    return block ? Color32{40, 40, 60, 255} : Color32{250, 245, 230, 0};
  }

  // The map object: a blueprint holding the drawing, with a stored mask
  // when one is given.
  void MakeMap(std::unique_ptr<TambleEngine::DataType::Texture2D> mask = nullptr) {
    using namespace TambleEngine;
    tamble = &project.Create<Edit::Tamble>();
    auto layers = PipelineTest::List(PipelineTest::SampleLayer(false, false), PipelineTest::SampleLayer(true, true));
    ASSERT_TRUE(tamble->SetImage(PipelineTest::Paint(photoWidth, photoHeight, PhotoPixel), std::move(layers),
                                 std::move(mask), 0.01f));
    blueprint = &Edit::Blueprint::CreateBlueprint(project, false, {});
    blueprint->SetResource(tamble, typeid(Play::Tamble));
  }

  // Enters the page from the host, as the draw button does, and waits for the set-up.
  void Enter() {
    if (!blueprint) MakeMap();
    page->GoTo();
    for (int i = 0; i < 20 && !page->IsReady(); ++i) Frames(1);
    ASSERT_TRUE(page->IsReady());
    Frames(2);
  }

  // Runs the rest of the UI on touches instead of the mouse.
  static void UseTouches() {
    using TambleEngine::GraphicalInterface::InputHandler;
    Platform::UI::Input::SetMousePresent(false);
    InputHandler::UnInitialize();
    InputHandler::Initialize();
  }

  // The screen point at the photo's ST coordinates.
  Vector2 PhotoPoint(Vector2 st) const {
    return TambleEngine::GraphicalInterface::Utility::RectSTCoordToScreenPos(page->displayImage->GetRectTransform(),
                                                                             st);
  }
  static Vector2 CentreOf(const Platform::UI::RectTransform& rect) {
    return TambleEngine::GraphicalInterface::Utility::RectSTCoordToScreenPos(rect, {0.5f, 0.5f});
  }

  // A stroke with the mouse over the photo: pressed at the first point,
  // moved through the others a frame each, held `hold` frames at each and
  // released at the last.
  static void Stroke(const std::vector<Vector2>& screen, int hold = 1) {
    Platform::UI::ScriptedInput::PressMouse(screen.front());
    Frames(hold);
    for (std::size_t i = 1; i < screen.size(); ++i) {
      Platform::UI::ScriptedInput::MoveMouse(screen[i]);
      Frames(hold);
    }
    Platform::UI::ScriptedInput::ReleaseMouse(screen.back());
    Frames(2);
  }
  // A stroke over the photo from one ST point to another, in `steps` moves
  // after the delay.
  void PhotoStroke(Vector2 from, Vector2 to, int steps = 6) {
    std::vector<Vector2> points;
    for (int i = 0; i < 5; ++i) points.push_back(PhotoPoint(from));  // past the delay
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      points.push_back(PhotoPoint({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    Stroke(points);
  }

  // The mask target's pixels, rows from the bottom.
  std::vector<Color32> MaskPixels() const {
    const auto& target = page->MaskTexture();
    const auto previous = Platform::Render::RenderTexture::Active();
    Platform::Render::RenderTexture::SetActive(target);
    auto pixels = Platform::Render::Graphics::ReadPixels({0, 0, target->Width(), target->Height()});
    Platform::Render::RenderTexture::SetActive(previous);
    return pixels;
  }
  // The mask pixel under the photo's ST point.
  Color32 MaskAt(Vector2 st) const {
    const auto pixels = MaskPixels();
    const int x = std::min(photoWidth - 1, static_cast<int>(st.x * photoWidth));
    const int y = std::min(photoHeight - 1, static_cast<int>(st.y * photoHeight));
    return pixels[static_cast<std::size_t>(y * photoWidth + x)];
  }
  static bool Painted(Color32 c) { return c.r > 128 && c.g < 64; }
  static bool Erased(Color32 c) { return c.g > 128 && c.r < 64; }
  static bool Untouched(Color32 c) { return c.r < 8 && c.g < 8; }

  // Whether the drawing's geometry (layer 1) holds the photo's ST point.
  bool GroundAt(Vector2 st) const {
    using namespace TambleEngine;
    const auto& geometry = dynamic_cast<const DataType::Geometry&>(*tamble->GetGeometry());
    if (geometry.GetLayerDataList().size() < 2) return false;
    const auto& outlines = PipelineTest::OutlinesOf(geometry, 1);
    // The point in the outlines' space: the pipeline's own mapping of a pixel.
    const auto size = Edit::Modules::PhotoGeo::Interface::GetWorkingSize(photoWidth, photoHeight);
    PipelineTest::Outlines probe{{{st.x * static_cast<float>(size.width), st.y * static_cast<float>(size.height)}}};
    Edit::Modules::PhotoGeo::Interface::ToSheetSpace(probe, size.width, size.height, *tamble->GetCropQuad());
    const auto p = probe[0][0];
    bool inside = false;
    for (const auto& outline : outlines) {
      for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const auto& a = outline[i];
        const auto& b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
    }
    return inside;
  }

  // Confirms the one dialog on show (or cancels it).
  void AnswerDialog(bool confirm) { Answer(confirm); }
  std::string DialogText() const {
    const auto open = OpenDialogs();
    return open.size() == 1 && open.front()->infoText ? open.front()->infoText->Text() : std::string();
  }

  std::vector<std::string> PopUps() const {
    std::vector<std::string> popUps;
    for (const std::string& note : loadingNotes) {
      if (note.rfind("begin:", 0) == 0) popUps.push_back(note);
    }
    return popUps;
  }

  TestSupport::FakeFactories factories;
  TambleEngine::Edit::Project project{false};
  TambleEngine::Edit::Tamble* tamble = nullptr;
  TambleEngine::Edit::Blueprint* blueprint = nullptr;
  TestSupport::SettingsPage* host = nullptr;
  NotedGeometryConfigTab* page = nullptr;
  GeometryConfigTab* standby = nullptr;
};

}  // namespace EditorTest
