// Steps the same scene through the physics layer and through Box2D directly:
// 100 and 1000 boxes and circles fall onto the ground and settle. Reports each and
// the layer's cost relative to raw Box2D (the aim is below 10 %): without
// listeners, with every collider hearing its reports and doing nothing, with
// every collider feeding a stand-in for the game's physics client, and as
// the game builds it: objects with Transforms, body and collider components
// and the game's own physics clients, stepped the way the play tick steps
// them (Transforms synced around each step, a script step every second one).
// Counts the allocations per step after the first 50 (bench/AllocationCounting.h).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounting.h"
#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/World.h"

namespace {

namespace Physics = Platform::Physics;

constexpr int kColumns = 40;
constexpr int kSteps = 500;  // 10 s of play: falling, piling up, falling asleep
constexpr int kWarmSteps = 50;  // allocations are counted after these
constexpr float kDt = 0.02f;
constexpr float kSpacing = 1.1f;
constexpr float kFriction = 0.4f;  // the layer's default material

b2Vec2 Spawn(int i) {
  return {(i % kColumns - kColumns / 2) * kSpacing, 1.0f + (i / kColumns) * kSpacing};
}

struct RawScene {
  b2World world{b2Vec2(0.0f, -9.81f)};

  explicit RawScene(int bodies) {
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -0.5f);
    b2Body* ground = world.CreateBody(&groundDef);
    const b2Vec2 groundCorners[4] = {{-50.0f, -0.5f}, {50.0f, -0.5f}, {50.0f, 0.5f}, {-50.0f, 0.5f}};
    b2PolygonShape groundShape;
    groundShape.Set(groundCorners, 4);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = kFriction;
    ground->CreateFixture(&groundFixture);

    // Built like the layer builds its boxes, so both runs simulate the same
    // pile bit for bit (a pile is chaotic: any difference changes the work).
    const b2Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    b2PolygonShape box;
    box.Set(corners, 4);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (int i = 0; i < bodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = Spawn(i);
      b2Body* body = world.CreateBody(&def);
      b2FixtureDef fixture;
      fixture.shape = i % 2 == 0 ? static_cast<const b2Shape*>(&box) : &circle;
      fixture.density = 1.0f;
      fixture.friction = kFriction;
      body->CreateFixture(&fixture);
    }
  }
  void Step() { world.Step(kDt, 8, 3); }
};

// What a game object's physics client does with reports: it lists each
// collider it touches once per script step (two physics steps) and copies
// the contact points of the first report of each.
struct ClientLikeListener final : Physics::ContactListener {
  std::vector<const Physics::Collider*> touched;
  std::vector<Physics::ContactPoint> points;
  int step = 0;
  void OnCollisionEnter(const Physics::Collision& c) override { Register(c); }
  void OnCollisionStay(const Physics::Collision& c) override { Register(c); }
  void Register(const Physics::Collision& c) {
    for (const Physics::Collider* seen : touched) {
      if (seen == c.otherCollider) return;
    }
    touched.push_back(c.otherCollider);
    const auto contacts = c.Contacts();
    points.insert(points.end(), contacts.begin(), contacts.end());
  }
  void NextStep() {
    if (++step % 2 == 0) {
      touched.clear();
      points.clear();
    }
  }
};

// Hears every report and looks at nothing: the cost of delivery alone.
struct CountingListener final : Physics::ContactListener {
  long long heard = 0;
  void OnCollisionEnter(const Physics::Collision&) override { ++heard; }
  void OnCollisionStay(const Physics::Collision&) override { ++heard; }
  void NextStep() {}
};

enum class Listening { None, Counting, ClientLike };

struct LayerScene {
  Physics::World world;
  Listening mode;
  std::vector<std::unique_ptr<ClientLikeListener>> clients;
  std::vector<std::unique_ptr<CountingListener>> counters;

  LayerScene(int bodies, Listening listening) : mode(listening) {
    Physics::Body& ground = world.CreateBody(Physics::BodyType::Static, {0.0f, -0.5f});
    Physics::BoxCollider& groundBox = ground.AddBoxCollider();
    groundBox.SetSize({100.0f, 1.0f});
    groundBox.SetContactListener(Listener());
    for (int i = 0; i < bodies; ++i) {
      const b2Vec2 at = Spawn(i);
      Physics::Body& body = world.CreateBody(Physics::BodyType::Dynamic, {at.x, at.y});
      Physics::Collider* collider = nullptr;
      if (i % 2 == 0) {
        collider = &body.AddBoxCollider();
      } else {
        collider = &body.AddCircleCollider();
      }
      collider->SetContactListener(Listener());
    }
  }
  Physics::ContactListener* Listener() {
    switch (mode) {
      case Listening::None: return nullptr;
      case Listening::Counting: return counters.emplace_back(std::make_unique<CountingListener>()).get();
      case Listening::ClientLike: return clients.emplace_back(std::make_unique<ClientLikeListener>()).get();
    }
    return nullptr;
  }
  void Step() {
    world.Step(kDt);
    for (const auto& client : clients) client->NextStep();
  }
};

// The game's layout: a body object with its client and a child layer object
// with the collider and the layer's client, in the world all bodies share.
struct GameScene {
  using SceneObject = Platform::Engine::SceneObject;
  using Client = TambleEngine::DataType::Native::Utility::Physics2DClient;
  int step = 0;
  float scriptTime = 0;

  explicit GameScene(int bodies) {
    Physics::Rigidbody2D::SimulationWorld().SetGravity({0.0f, -9.81f});
    Client::SetScriptSystemTime(0);
    Physics::Rigidbody2D& ground = Object({0.0f, -0.5f}, Physics::BodyType::Static);
    Layer<Physics::BoxCollider2D>(ground).SetSize({100.0f, 1.0f});
    for (int i = 0; i < bodies; ++i) {
      const b2Vec2 at = Spawn(i);
      Physics::Rigidbody2D& body = Object({at.x, at.y}, Physics::BodyType::Dynamic);
      if (i % 2 == 0) {
        Layer<Physics::BoxCollider2D>(body);
      } else {
        Layer<Physics::CircleCollider2D>(body);
      }
    }
  }
  ~GameScene() { Platform::Engine::World::DestroyAll(); }

  static Physics::Rigidbody2D& Object(Physics::Vec2 at, Physics::BodyType type) {
    SceneObject* object = SceneObject::Create("Game Object");
    object->AddComponent<Platform::Engine::Transform>().SetLocalPosition({at.x, at.y, 0.0f});
    auto& body = object->AddComponent<Physics::Rigidbody2D>();
    body.SetType(type);
    object->AddComponent<TambleEngine::DataType::Native::Utility::Rigidbody2DClient>();
    return body;
  }
  template <class Collider>
  static Collider& Layer(Physics::Rigidbody2D& body) {
    SceneObject* layer = SceneObject::Create("LayerObject", &body.GetSceneObject());
    layer->AddComponent<Platform::Engine::Transform>();
    auto& collider = layer->AddComponent<Collider>();
    layer->AddComponent<TambleEngine::DataType::Native::Utility::Collider2DClient>();
    return collider;
  }
  void Step() {
    Physics::Rigidbody2D::Simulate(kDt);
    if (++step % 2 == 0) Client::SetScriptSystemTime(scriptTime += 0.04f);
  }
};

// The body count is the benchmark's argument.
template <class Scene, class... Args>
void RunScene(benchmark::State& state, Args... args) {
  const int bodies = static_cast<int>(state.range(0));
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>(bodies, args...);
    state.ResumeTiming();
    for (int i = 0; i < kWarmSteps; ++i) scene->Step();
    const long long before = BenchAllocations::cpp.load() + BenchAllocations::c.load();
    for (int i = kWarmSteps; i < kSteps; ++i) scene->Step();
    allocations += BenchAllocations::cpp.load() + BenchAllocations::c.load() - before;
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  // Box2D's own allocations included: it takes memory in blocks as contacts grow.
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                     (static_cast<double>(state.iterations()) * (kSteps - kWarmSteps)));
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawBox2D(benchmark::State& state) { RunScene<RawScene>(state); }
void BM_Layer(benchmark::State& state) { RunScene<LayerScene>(state, Listening::None); }
void BM_LayerReportingToCounters(benchmark::State& state) { RunScene<LayerScene>(state, Listening::Counting); }
void BM_LayerReportingToClients(benchmark::State& state) { RunScene<LayerScene>(state, Listening::ClientLike); }
void BM_GameObjectsWithTheirClients(benchmark::State& state) { RunScene<GameScene>(state); }

// On a shared machine the fastest of many interleaved runs is the steadiest
// figure; the median is shown beside it.
double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// PHYSICS_BENCH_REPETITIONS=1 makes one run of each, for instruction counts
// under callgrind (the repetitions set here outrank the command line's).
int Repetitions() {
  const char* set = std::getenv("PHYSICS_BENCH_REPETITIONS");
  const int count = set != nullptr ? std::atoi(set) : 0;
  return count > 0 ? count : 15;
}

constexpr int kBodyCounts[] = {100, 1000};

// A run of the small scene is short: several make one sample, so that a
// sample lasts about as long at both sizes.
void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(Repetitions())->ComputeStatistics("min", Fastest);
}
void Small(benchmark::internal::Benchmark* b) { Configure(b->Arg(kBodyCounts[0])->Iterations(10)); }
void Large(benchmark::internal::Benchmark* b) { Configure(b->Arg(kBodyCounts[1])->Iterations(1)); }
BENCHMARK(BM_RawBox2D)->Apply(Small);
BENCHMARK(BM_Layer)->Apply(Small);
BENCHMARK(BM_LayerReportingToCounters)->Apply(Small);
BENCHMARK(BM_LayerReportingToClients)->Apply(Small);
BENCHMARK(BM_GameObjectsWithTheirClients)->Apply(Small);
BENCHMARK(BM_RawBox2D)->Apply(Large);
BENCHMARK(BM_Layer)->Apply(Large);
BENCHMARK(BM_LayerReportingToCounters)->Apply(Large);
BENCHMARK(BM_LayerReportingToClients)->Apply(Large);
BENCHMARK(BM_GameObjectsWithTheirClients)->Apply(Large);

// Prints as usual and keeps each benchmark's fastest and median CPU time.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate) continue;
      const std::string key = run.run_name.function_name + "/" + run.run_name.args;
      if (run.aggregate_name == "min") fastest[key] = run.GetAdjustedCPUTime();
      if (run.aggregate_name == "median") median[key] = run.GetAdjustedCPUTime();
    }
  }
  std::map<std::string, double> fastest;
  std::map<std::string, double> median;
};

}  // namespace

int main(int argc, char** argv) {
  Platform::Engine::Application::MarkMainThread();
  // Interleave the repetitions so that machine noise hits all three alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const int bodies : kBodyCounts) {
    const std::string suffix = "/" + std::to_string(bodies);
    const std::string raw = "BM_RawBox2D" + suffix;
    if (reporter.fastest.count(raw) == 0 || reporter.median.count(raw) == 0) continue;
    std::printf("\n%d bodies, %d steps of %.2f s; CPU time per run, fastest and median of the repetitions\n", bodies,
                kSteps, kDt);
    std::printf("  %-30s %9.2f ms %9.2f ms\n", "raw Box2D", reporter.fastest[raw], reporter.median[raw]);
    for (const char* function :
         {"BM_Layer", "BM_LayerReportingToCounters", "BM_LayerReportingToClients", "BM_GameObjectsWithTheirClients"}) {
      const std::string name = function + suffix;
      if (reporter.fastest.count(name) == 0 || reporter.median.count(name) == 0) continue;
      const double fast = reporter.fastest[name] / reporter.fastest[raw];
      const double mid = reporter.median[name] / reporter.median[raw];
      std::printf("  %-30s %9.2f ms %9.2f ms   ratio %.3f (overhead %+.1f %%), median ratio %.3f\n", function + 3,
                  reporter.fastest[name], reporter.median[name], fast, (fast - 1.0) * 100.0, mid);
    }
  }
  return 0;
}
