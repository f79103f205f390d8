// The measurement the developers' physics test made by hand: every frame,
// for each of many circle colliders, which colliders it touches, and how
// many that are on average. Through the physics layer (a circle overlap per
// collider, as the game's queries ask) and, for reference, raw Box2D walking
// each body's contact list after a step. Reports the time per frame, the
// average contacts (the same in both) and the layer's cost relative to Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/World.h"

namespace {

namespace Physics = Platform::Physics;

constexpr int kColumns = 40;
constexpr float kRadius = 0.5f;
// Closer than a diameter: each circle overlaps its neighbours.
constexpr float kSpacing = 0.9f;

Physics::Vec2 At(int i) {
  return {static_cast<float>(i % kColumns) * kSpacing, static_cast<float>(i / kColumns) * kSpacing};
}

void BM_LayerCircleOverlaps(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Physics::World world;
  world.SetGravity({0, 0});
  std::vector<Physics::Vec2> centres;
  for (int i = 0; i < count; ++i) {
    Physics::Body& body = world.CreateBody(Physics::BodyType::Dynamic, At(i));
    body.AddCircleCollider().SetRadius(kRadius);
    centres.push_back(At(i));
  }
  world.Step(0.02f);
  std::vector<Physics::Collider*> contacts;
  contacts.reserve(static_cast<std::size_t>(count));
  const Physics::QueryFilter filter;
  long long touching = 0;
  for (auto _ : state) {
    touching = 0;
    for (const Physics::Vec2 centre : centres) {
      // The collider itself is among the results.
      touching += static_cast<long long>(world.OverlapCircle(centre, kRadius, filter, contacts)) - 1;
      contacts.clear();
    }
    benchmark::DoNotOptimize(touching);
  }
  state.counters["avgContacts"] = static_cast<double>(touching) / count;
}

void BM_RawBox2DContactLists(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, 0));
  std::vector<b2Body*> bodies;
  b2CircleShape circle;
  circle.m_radius = kRadius;
  for (int i = 0; i < count; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(At(i).x, At(i).y);
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&circle, 1.0f);
    bodies.push_back(body);
  }
  world.Step(0.02f, 8, 3);
  long long touching = 0;
  for (auto _ : state) {
    touching = 0;
    for (b2Body* body : bodies) {
      for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        if (edge->contact->IsTouching()) ++touching;
      }
    }
    benchmark::DoNotOptimize(touching);
  }
  state.counters["avgContacts"] = static_cast<double>(touching) / count;
}

BENCHMARK(BM_LayerCircleOverlaps)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DContactLists)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
