// Frame cost of the UI renderer headless: one canvas with 500 graphics
// (rounded panels, plain images and circles) and 100 labels, drawn into the
// off-screen screen. With still labels their textures are reused; with
// changing labels every label lays out and rasterises its text each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRenderer.h"

namespace {

using namespace Platform::UI;

// Build adds five graphics a card, so 500 of them make 100 cards, just enough to give each of the
// kLabels labels a card of its own.
constexpr int kGraphics = 500;
constexpr int kLabels = 100;

// Plain pointers into the world's objects: Scene owns none of them, and they must not be used
// after World::DestroyAll.
struct Scene {
  Canvas* canvas = nullptr;
  std::vector<Label*> labels;
};

// A grid of cards, each a few graphics with a label on top.
Scene Build() {
  Scene scene;
  scene.canvas = &Controls::CreateCanvas("BenchCanvas");
  Platform::Engine::SceneObject& root = scene.canvas->GetSceneObject();
  int graphics = 0;
  // The loop counts cards but stops on graphics. Ten columns of 128 by ten rows of 72 fill the
  // 1280 x 720 screen: card 57 is in column 7, row 5, at x = 896, y = 360.
  for (int card = 0; graphics < kGraphics; ++card) {
    const float x = static_cast<float>(card % 10) * 128.0f;
    const float y = static_cast<float>(card / 10) * 72.0f;
    Image& panel = Controls::CreatePanel(root, "Card" + std::to_string(card));
    panel.GetRectTransform().Place({0, 0}, {0, 0}, {x + 4, y + 4}, {120, 64});
    Image& icon = Controls::CreateImage(panel.GetSceneObject(), "Icon", BuiltinSprites::Circle(), Palette::Accent);
    icon.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {32, 32});
    Image& bar = Controls::CreateImage(panel.GetSceneObject(), "Bar", nullptr, Palette::PaperShade);
    bar.GetRectTransform().Place({0, 0}, {0, 0}, {48, 8}, {64, 8});
    Image& fill = Controls::CreateImage(panel.GetSceneObject(), "Fill", nullptr, Palette::Success);
    fill.SetType(Image::Type::Filled);
    fill.SetFillAmount(0.6f);
    fill.GetRectTransform().Place({0, 0}, {0, 0}, {48, 8}, {64, 8});
    Image& badge = Controls::CreatePanel(panel.GetSceneObject(), "Badge", Palette::AccentDark);
    badge.GetRectTransform().Place({1, 1}, {1, 1}, {-4, -4}, {16, 16});
    // Counted by hand: panel, icon, bar, fill and badge. Adding or dropping a graphic above means
    // changing this number, or the scene no longer holds kGraphics.
    graphics += 5;
    if (static_cast<int>(scene.labels.size()) < kLabels) {
      Label& label = Controls::CreateLabel(panel.GetSceneObject(), "Name", "Level " + std::to_string(card), 16);
      label.GetRectTransform().Place({0, 1}, {0, 1}, {48, -4}, {68, 28});
      scene.labels.push_back(&label);
    }
  }
  return scene;
}

// Shared by both frame benchmarks, so that they differ only in what happens to the labels. It
// needs a graphics context and a built canvas.
void Draw() {
  Platform::Render::Graphics::Clear(false, true, {0.1f, 0.1f, 0.1f, 1});
  UIRenderer::Render();
  benchmark::DoNotOptimize(Platform::Render::Graphics::ReadPixels({0, 0, 1, 1}));  // waits for the frame
}

// Reads the figures of the last rendered frame, so it has to run after the timed loop and before
// the next render.
void Report(benchmark::State& state) {
  const UIRenderStats stats = UIRenderer::LastStats();
  state.counters["graphics"] = stats.graphics;
  state.counters["batches"] = stats.batches;
  state.counters["vertices"] = stats.vertices;
}

void BM_CanvasStillLabels(benchmark::State& state) {
  // Declared first and held to the end of the function, so the context outlives the scene, which
  // DestroyAll removes below.
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(1280, 720);
  Build();
  Draw();  // labels rasterise once
  for (auto _ : state) Draw();
  Report(state);
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_CanvasStillLabels)->Unit(benchmark::kMillisecond);

void BM_CanvasChangingLabels(benchmark::State& state) {
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(1280, 720);
  Scene scene = Build();
  int frame = 0;
  for (auto _ : state) {
    // Raised before use, so the first frame writes "Score 1" over "Level 0" and each later text
    // differs from the one before it. An unchanged text would not measure the changing case.
    ++frame;
    // Inside the timed loop: the cost of setting 100 texts is part of the frame time.
    for (Label* label : scene.labels) label->SetText("Score " + std::to_string(frame));
    Draw();
  }
  Report(state);
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_CanvasChangingLabels)->Unit(benchmark::kMillisecond);

// What one pointer costs the event system each frame: a raycast through the canvas.
void BM_CanvasRaycast(benchmark::State& state) {
  Scene scene = Build();
  auto& system = Platform::Engine::SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
  PointerEventData data(&system);
  data.position = {300, 200};
  // Kept outside the loop so its storage can be reused between raycasts; the hits counter is its
  // size after the last one.
  std::vector<RaycastResult> results;
  for (auto _ : state) {
    system.RaycastAll(data, results);
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["hits"] = static_cast<double>(results.size());
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_CanvasRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
