// The classic editor's draw tool on a 1280 x 960 drawing: an undo over 20
// strokes of 50 stamps (the mask reset to its start and the remaining 1000
// stamps replayed) against the same 1000 stamps drawn once with the bare
// brush render pass into a target of the same size, in the same run. Each
// side waits for the graphics work by reading one pixel back. Reports both
// times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "PhotoBenchGraphics.h"
#include "PhotoDrawing.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "editor/tabs/GeometryConfigTab.h"
#include "editor/tabs/GeometryConfigTemplates.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/MeshRenderPass.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace {

using namespace TambleEngine;
using Clock = std::chrono::steady_clock;
using Tab = GraphicalInterface::Editor::Classic::GeometryConfigTab;
using Stamp = Tab::DrawTransform;

// Together with the stamps per stroke this gives the 1000 stamps that each side draws.
constexpr int strokes = 20;
constexpr int stampsPerStroke = 50;

// The page's hooks, run without a page system around it.
class BenchTab final : public Tab {
public:
  void SetUp() {
    OnInit();
    OnEnter();
  }
};

// Stroke i, stamp j: wavy lines across the photo.
Stamp StampAt(int stroke, int stamp) {
  // Dividing by 49 and not 50 makes t reach exactly 1 at the last stamp, so x runs from -0.9 to
  // 0.9.
  const float t = static_cast<float>(stamp) / static_cast<float>(stampsPerStroke - 1);
  // Strokes 0 to 19 start at heights from -0.9 to 0.81. The extra stroke 20 lands at 0.9, and the
  // wave of 0.05 still keeps it within 1.
  const float y = -0.9f + 1.8f * static_cast<float>(stroke) / static_cast<float>(strokes);
  return {{-0.9f + 1.8f * t, y + 0.05f * std::sin(t * 12.0f)}, {0.03f, 0.04f}};
}

// Reading a pixel cannot finish before the drawing into that target has, which is what makes the
// clocks cover the graphics work. ReadPixels works on the active target, so the target is switched
// in and the previous one put back.
void Sync(const std::shared_ptr<Platform::Render::RenderTexture>& target) {
  const auto previous = Platform::Render::RenderTexture::Active();
  Platform::Render::RenderTexture::SetActive(target);
  benchmark::DoNotOptimize(Platform::Render::Graphics::ReadPixels({0, 0, 1, 1}));
  Platform::Render::RenderTexture::SetActive(previous);
}

// Strokes 2, 5, 8 and so on erase, 6 of the first 20. The bare pass repeats the same i % 3 rule,
// and both must change together.
void AddStroke(Tab& tab, int stroke) {
  if (stroke % 3 == 2) {
    tab.SetMode(Tab::Mode::Erase);
  } else {
    tab.SetMode(Tab::Mode::Paint);
  }
  // Called once per stroke, after the mode is chosen and before its first stamp.
  tab.PrepareDrawing();
  for (int j = 0; j < stampsPerStroke; ++j) tab.Draw(StampAt(stroke, j));
}

void BM_UndoAgainstBarePass(benchmark::State& state) {
  PhotoBench::StartGraphics();
  TestSupport::FakeFactories factories;
  Edit::Project project(false);
  auto& tamble = project.Create<Edit::Tamble>();
  tamble.SetImage(std::make_unique<DataType::Native::Texture2D>(PhotoBench::DrawingTexture(PhotoBench::Drawing::Make()),
                                                                false, DataType::Texture2D::Encode::NONE,
                                                                DataType::Texture2D::FilterMode::BILINEAR),
                  std::nullopt, nullptr);
  auto& blueprint = Edit::Blueprint::CreateBlueprint(project, false, {});
  blueprint.SetResource(&tamble, typeid(Play::Tamble));

  auto& tab = Platform::Engine::SceneObject::Create("GeometryConfigTab")->AddComponent<BenchTab>();
  // The brush and the map object are set before SetUp runs the page's hooks.
  tab.drawTexture = GraphicalInterface::Editor::Classic::GeometryConfigTemplates::BrushTexture();
  tab.currentMapObject = [&blueprint] { return &blueprint; };
  tab.SetUp();
  // Setting up may take several frames; after ten the benchmark gives up with an error instead of
  // waiting on.
  for (int i = 0; i < 10 && !tab.IsReady(); ++i) Platform::Engine::FrameDriver::RunFrame(0.02);
  if (!tab.IsReady()) {
    state.SkipWithError("the draw tool did not set up");
    return;
  }
  for (int i = 0; i < strokes; ++i) AddStroke(tab, i);

  // Uses the tab's own shader and brush texture, so the difference between the two times comes
  // from the tool around the pass.
  TambleEngine::Utility::Native::MeshRenderPass bare(Tab::drawShaderName);
  bare.Material()->SetMainTexture(tab.drawTexture);
  const auto& mask = tab.MaskTexture();
  auto target = std::make_shared<Platform::Render::RenderTexture>(mask->Width(), mask->Height());

  double undo = 0;
  double barePass = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Adds a 21st stroke for Undo to take away, which leaves the same 20 strokes to replay in
    // every iteration.
    AddStroke(tab, strokes);
    // Without this wait the new stroke's pending drawing would be counted as part of the undo.
    Sync(mask);
    state.ResumeTiming();
    auto start = Clock::now();
    tab.Undo();
    Sync(mask);
    undo += std::chrono::duration<double>(Clock::now() - start).count();

    start = Clock::now();
    const auto previous = Platform::Render::RenderTexture::Active();
    Platform::Render::RenderTexture::SetActive(target);
    // Draws the 20 strokes that remain after the undo, in the same order and with the same
    // transforms.
    for (int i = 0; i < strokes; ++i) {
      if (i % 3 == 2) {
        // Erase and paint are one shader with the keyword off or on, so it is set once per stroke
        // and not per stamp.
        bare.Material()->DisableKeyword(Tab::paintKeyword);
      } else {
        bare.Material()->EnableKeyword(Tab::paintKeyword);
      }
      for (int j = 0; j < stampsPerStroke; ++j) bare.Execute(0, StampAt(i, j).TRS());
    }
    Platform::Render::RenderTexture::SetActive(previous);
    // Inside the timed span, just as the mask's wait is on the undo side.
    Sync(target);
    barePass += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["undo_ms"] = undo / runs * 1e3;
  state.counters["bare_pass_ms"] = barePass / runs * 1e3;
  state.counters["undo_per_bare_pass"] = undo / barePass;
  target->Release();
  // The tab goes before the project, because its currentMapObject callback returns a blueprint
  // that the project owns.
  Platform::Engine::World::DestroyImmediate(&tab.GetSceneObject());
  project.Destroy();
}
// Wall time, so that waiting for the graphics work counts as well.
BENCHMARK(BM_UndoAgainstBarePass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
