// The cost of a 500-item resource shelf whose cards come from a filled card
// pool: filling it (each item takes its card from the pool and names, wires
// and fills it) against taking the same 500 cards straight from the pool,
// each followed by the frame that draws them, in the same run and
// interleaved, reported as a ratio; then the frame with 500 displayed cards
// and the shelf's own per-frame step among it.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "shell/pages/PrefabInstancePool.h"
#include "shell/pages/UIElement.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ClickShelf.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfTemplates.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using Clock = std::chrono::steady_clock;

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

// The shelf with its per-frame step callable on its own.
class BenchShelf final : public ClickShelf {
public:
  void Step() { Update(); }
};

Shelf::ResourceList Resources() {
  Shelf::ResourceList list;
  for (int i = 0; i < kItems; ++i) list.push_back(std::make_shared<BenchResource>(i));
  return list;
}

void RunFrame() { Platform::Engine::FrameDriver::RunFrame(0.02); }

// The persistent host with the UI manager, whose drag-resource cards come
// from a pool filled with 500 of them, and a canvas with its event caller.
struct Scene {
  Scene() : context(Platform::Render::GraphicsContext::CreateOffscreen(1280, 720)) {
    Utility::TryInitialize();  // the hosts of delayed UI work
    if (!Platform::UI::EventSystem::Current()) Platform::UI::Controls::CreateEventSystem();
    cardTemplate = ShelfTemplates::RegisterResourceCardTemplate();
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<ScenePersistent>();
    SceneObject::Create("UIManager", host)->AddComponent<UIManager>();
    SceneObject::Create("PrefabInstancePool", host)->AddComponent<PrefabInstancePool>().InitialPrefabs() = {
        {cardTemplate, kItems}};
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
    for (int i = 0; i < 5; ++i) RunFrame();
    UIManager::Instance()->InterfaceDictionary()[UIManager::InterfaceObjectType::DRAGRESOURCE] = {cardTemplate};
    canvas = &Platform::UI::Controls::CreateCanvas("BenchCanvas").GetSceneObject();
    canvas->AddComponent<CanvasEventCaller>();
  }
  ~Scene() {
    Platform::Engine::World::DestroyAll();
    PrefabInstancePool::ResetForTests();
    ScenePersistent::ResetForTests();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int Pooled() const { return PrefabInstancePool::Pool(cardTemplate)->Count(); }

  BenchShelf& MakeShelf() {
    SceneObject& node = Platform::UI::RectTransform::CreateObject("Shelf", canvas).GetSceneObject();
    auto& shelf = node.AddComponent<BenchShelf>();
    shelf.shelfCollider = &Platform::UI::RectTransform::Of(node);
    shelf.shelfParent = &Platform::UI::RectTransform::CreateObject("Items", &node).GetSceneObject();
    shelf.StartUp();
    shelf.Init();
    return shelf;
  }

  std::unique_ptr<Platform::Render::GraphicsContext> context;
  std::string cardTemplate;
  SceneObject* canvas = nullptr;
};

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_ShelfFill500FromPoolAgainstTheCardsAlone(benchmark::State& state) {
  Scene scene;
  BenchShelf& shelf = scene.MakeShelf();
  SceneObject& holder = Platform::UI::RectTransform::CreateObject("Direct", scene.canvas).GetSceneObject();
  const Shelf::ResourceList resources = Resources();
  std::vector<UIElement*> direct;
  double filling = 0.0;
  double taking = 0.0;
  int pooledAfterFill = 0;
  // Past the frames in which a newly shown shelf hides its cards.
  shelf.SetResources(resources, "Bench");
  for (int i = 0; i < 8; ++i) RunFrame();
  shelf.DestroyShelf();
  // Each half starts from a full pool and ends with a frame that draws its
  // 500 cards; the cards go back to the pool outside the timed part.
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    shelf.SetResources(resources, "Bench");
    RunFrame();
    filling += Seconds(start);
    pooledAfterFill = scene.Pooled();
    shelf.DestroyShelf();

    start = Clock::now();
    direct.clear();
    for (int i = 0; i < kItems; ++i) direct.push_back(UIManager::GetInterfaceObject(scene.cardTemplate, &holder));
    RunFrame();
    taking += Seconds(start);
    for (UIElement* card : direct) dynamic_cast<BaseInterface&>(*card).DestroyInterface();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["shelf_ms"] = filling / iterations * 1e3;
  state.counters["direct_ms"] = taking / iterations * 1e3;
  state.counters["ratio"] = taking > 0.0 ? filling / taking : 0.0;
  // 0 shows every card of a fill came from the pool.
  state.counters["pooled_after_fill"] = pooledAfterFill;
}
BENCHMARK(BM_ShelfFill500FromPoolAgainstTheCardsAlone)->Unit(benchmark::kMillisecond);

void BM_FrameWith500DisplayedCards(benchmark::State& state) {
  Scene scene;
  BenchShelf& shelf = scene.MakeShelf();
  shelf.SetResources(Resources(), "Bench");
  for (int i = 0; i < 10; ++i) RunFrame();
  double stepping = 0.0;
  for (auto _ : state) {
    RunFrame();
    const Clock::time_point start = Clock::now();
    shelf.Step();
    stepping += Seconds(start);
  }
  state.counters["displayed"] = static_cast<double>(shelf.DisplayingContents().size());
  state.counters["shelf_step_us"] = stepping / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_FrameWith500DisplayedCards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
