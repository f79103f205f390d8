// The cost of a 500-item resource shelf: filling it (each item makes,
// names, wires and fills its card) against building the same 500 cards
// straight from the card builder in the same run, reported as a ratio; and
// the frame with 500 displayed cards, the shelf's per-frame step among the
// frame's work. Cards come from the code-built card template here: the
// benchmark runs without the persistent host that carries the card pool.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/Utility.h"
#include "widgets/ClickShelf.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfTemplates.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;

constexpr int kItems = 500;

class BenchResource final : public Shelf::ResourceView {
public:
  explicit BenchResource(int i) : name("Resource" + std::to_string(i)), prio(i % 7) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return name; }
  std::int32_t GetTag() const override { return 1; }
  int SortPrioIndex() const override { return prio; }
  std::string name;
  int prio;
};

Shelf::ResourceList Resources() {
  Shelf::ResourceList list;
  for (int i = 0; i < kItems; ++i) list.push_back(std::make_shared<BenchResource>(i));
  return list;
}

SceneObject& MakeCanvas() {
  Utility::TryInitialize();  // the hosts of delayed UI work
  if (!Platform::UI::EventSystem::Current()) Platform::UI::Controls::CreateEventSystem();
  SceneObject& canvas = Platform::UI::Controls::CreateCanvas("BenchCanvas").GetSceneObject();
  canvas.AddComponent<CanvasEventCaller>();
  return canvas;
}

ClickShelf& MakeShelf() {
  SceneObject& canvas = MakeCanvas();
  SceneObject& node = Platform::UI::RectTransform::CreateObject("Shelf", &canvas).GetSceneObject();
  auto& shelf = node.AddComponent<ClickShelf>();
  shelf.shelfCollider = &Platform::UI::RectTransform::Of(node);
  shelf.shelfParent = &Platform::UI::RectTransform::CreateObject("Items", &node).GetSceneObject();
  shelf.StartUp();
  shelf.Init();
  return shelf;
}

void BM_ShelfFill500(benchmark::State& state) {
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(1280, 720);
  ClickShelf& shelf = MakeShelf();
  const Shelf::ResourceList resources = Resources();
  for (auto _ : state) {
    shelf.SetResources(resources, "Bench");
    Platform::Engine::FrameDriver::RunFrame(0.02);  // the old cards go at the frame's end
  }
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_ShelfFill500)->Unit(benchmark::kMillisecond);

void BM_Cards500Direct(benchmark::State& state) {
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(1280, 720);
  SceneObject& canvas = MakeCanvas();
  SceneObject* holder = nullptr;
  for (auto _ : state) {
    if (holder) Platform::Engine::World::Destroy(holder);
    holder = &Platform::UI::RectTransform::CreateObject("Items", &canvas).GetSceneObject();
    for (int i = 0; i < kItems; ++i) {
      const std::string name = "Resource" + std::to_string(i);
      ShelfTemplates::BuildResourceCard(*holder, name, name);
    }
    Platform::Engine::FrameDriver::RunFrame(0.02);
  }
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_Cards500Direct)->Unit(benchmark::kMillisecond);

void BM_FrameWith500DisplayedCards(benchmark::State& state) {
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(1280, 720);
  ClickShelf& shelf = MakeShelf();
  shelf.SetResources(Resources(), "Bench");
  for (int i = 0; i < 10; ++i) Platform::Engine::FrameDriver::RunFrame(0.02);
  for (auto _ : state) Platform::Engine::FrameDriver::RunFrame(0.02);
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_FrameWith500DisplayedCards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
