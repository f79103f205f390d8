// Frame cost of a level drawn with line rendering on the software renderer
// headless: 200 outline layers as line objects lit by 8 emitters, with the
// shadow pass and, frame by frame in the same run, without it. Reports both
// frame times and their ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine_objects/ShadowMaker/LightCamera.h"
#include "engine_objects/ShadowMaker/LightEmitter.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/MeshRenderer.h"
#include "play_screen/ShadowMaker/ShadowManager.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Clock = std::chrono::steady_clock;

// The object is placed at z 0, and the scale goes to x and y only, so layers and emitters all lie
// in one plane.
SceneObject* Placed(const char* name, float x, float y, float scale = 1) {
  SceneObject* object = SceneObject::Create(name);
  auto& transform = object->AddComponent<Transform>();
  transform.SetPosition({x, y, 0});
  transform.SetLocalScale({scale, scale, 1});
  return object;
}

// A rough drawn blob of 12 points in sheet units.
std::vector<Platform::Render::Vector2> Blob(int seed) {
  // The outline depends only on seed, so layer i has the same shape in each run.
  std::vector<Platform::Render::Vector2> points;
  for (int k = 0; k < 12; ++k) {
    const float angle = static_cast<float>(k) / 12 * 6.2831853f;
    // The remainder runs from 0 to 4, which keeps r between 0.04 and 0.05. Seed 1 with k 2 gives
    // 13 % 5 = 3, so r is 0.0475. Seeds 5 apart give the same outline.
    const float r = 0.04f + 0.01f * static_cast<float>((seed * 7 + k * 3) % 5) / 4;
    points.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  return points;
}

void BM_LevelFrameShadowsOnAndOff(benchmark::State& state) {
  Platform::Engine::Application::MarkMainThread();
  // The context is held by this function until it returns, since the set-up and the frames below
  // draw with it.
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(640, 360);
  ShadowMaker::ShadowRendering::Install();
  ShadowMaker::ShadowManager::SetEnabled(true);
  ShadowMaker::ShadowManager::Initialize();

  for (int i = 0; i < 200; ++i) {
    // The layers form 20 columns and 10 rows, 0.8 apart, centred on the origin. The row comes from
    // an integer division done before the cast: i = 47 is column 7 and row 2, so x = -2 and y =
    // -2.
    SceneObject* layer =
        Placed("LayerObject", static_cast<float>(i % 20) * 0.8f - 7.6f, static_cast<float>(i / 20) * 0.8f - 3.6f, 8);
    ShadowMaker::ShadowRendering::CreateLineObject(*layer, {Blob(i)});
  }
  for (int e = 0; e < 8; ++e) {
    // Two rows of four emitters stand at x -6, -2, 2 and 6, with y 2 for the first four and -2 for
    // the rest.
    auto& emitter = Placed("LightObject", static_cast<float>(e % 4) * 4 - 6, e < 4 ? 2.0f : -2.0f)
                        ->AddComponent<ShadowMaker::LightEmitter>();
    emitter.SetFullBrightRadius(0.8f);
    emitter.SetRadius(15);
    emitter.SetAmbient(0.1f);
  }
  SceneObject* cameraObject = Placed("Camera", 0, 0);
  // Placed leaves the camera at z 0, in the plane of the layers, so it is moved back here.
  Transform::Of(*cameraObject)->SetPosition({0, 0, -10});
  auto& camera = cameraObject->AddComponent<Platform::Render::CameraComponent>();
  auto& lightCamera = cameraObject->AddComponent<ShadowMaker::LightCamera>();
  camera.View().SetOrthographicSize(4.5f);

  // The list is gathered once, after the whole level is set up. A mesh renderer added later would
  // not be drawn by the frames below.
  std::vector<Platform::Render::Renderer*> renderers;
  for (auto* meshRenderer : Platform::Engine::World::FindComponents<Platform::Render::MeshRenderer>()) {
    renderers.push_back(&meshRenderer->GetRenderer());
  }
  const auto frame = [&](bool shadows) {
    const auto start = Clock::now();
    // The calls below alternate between true and false, so each add is followed by a remove before
    // the next add. Keep that alternation when changing the loop.
    if (shadows) {
      camera.View().AddCommandBuffer(lightCamera.CommandBuffer());
    } else {
      camera.View().RemoveCommandBuffer(lightCamera.CommandBuffer());
    }
    camera.View().Render(renderers);
    benchmark::DoNotOptimize(Platform::Render::Graphics::ReadPixels({0, 0, 1, 1}));  // waits for the frame
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  // One untimed frame of each kind keeps first-use costs out of both sums, and leaves the command
  // buffer detached for the first timed frame.
  frame(true);
  frame(false);

  double withShadows = 0, withoutShadows = 0;
  for (auto _ : state) {
    // One iteration is two frames, so the time the framework prints covers both; only the counters
    // tell them apart.
    withShadows += frame(true);
    withoutShadows += frame(false);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["shadows_ms"] = withShadows / frames * 1e3;
  state.counters["no_shadows_ms"] = withoutShadows / frames * 1e3;
  state.counters["shadows_per_no_shadows"] = withShadows / withoutShadows;
  // The scene goes while the graphics context is still alive; the pointers in renderers must not
  // be used after this.
  Platform::Engine::World::DestroyAll();
}
BENCHMARK(BM_LevelFrameShadowsOnAndOff)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
