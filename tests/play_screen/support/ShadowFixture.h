// A clean engine with a live off-screen graphics context and a fresh shadow
// manager for each test, with helpers that place emitters and blockers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_objects/ShadowMaker/LightEmitter.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "play_screen/ShadowMaker/LightBlocker.h"
#include "play_screen/ShadowMaker/ShadowManager.h"
#include "support/EngineFixture.h"

namespace ShadowTest {

inline constexpr int kScreenWidth = 160;
inline constexpr int kScreenHeight = 120;

// The context is built on the first call and held by the static pointer until the process ends, so
// the tests that run in one process share it.
inline Platform::Render::GraphicsContext& Context() {
  static std::unique_ptr<Platform::Render::GraphicsContext> context;
  if (!context) context = Platform::Render::GraphicsContext::CreateOffscreen(kScreenWidth, kScreenHeight);
  return *context;
}

class ShadowFixture : public EngineFixture {
protected:
  using SceneObject = Platform::Engine::SceneObject;

  // The engine comes up first and the context exists before the shadow manager is initialised. The
  // reset before it drops what an earlier test left in the manager.
  void SetUp() override {
    EngineFixture::SetUp();
    Context();
    ShadowMaker::ShadowManager::Reset();
    ShadowMaker::ShadowManager::Initialize();
  }

  // Placed objects are destroyed while the manager and the engine are still up. The active render
  // texture is cleared because the shared context outlives the test.
  void TearDown() override {
    for (SceneObject* object : made) Platform::Engine::World::DestroyImmediate(object);
    made.clear();
    ShadowMaker::ShadowManager::Reset();
    Platform::Render::RenderTexture::SetActive(nullptr);
    EngineFixture::TearDown();
  }

  SceneObject& Place(const std::string& name, float x, float y) {
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<Platform::Engine::Transform>().SetPosition({x, y, 0});
    // The list holds plain pointers for TearDown. A test that destroys a placed object itself must
    // also remove it here, or TearDown is handed a stale pointer.
    made.push_back(object);
    return *object;
  }

  // The returned reference belongs to a component on a new object and is good until that object is
  // destroyed.
  ShadowMaker::LightEmitter& Emitter(float x, float y, float radius = 10, float ambient = 0) {
    auto& emitter = Place("LightObject", x, y).AddComponent<ShadowMaker::LightEmitter>();
    emitter.SetRadius(radius);
    emitter.SetAmbient(ambient);
    return emitter;
  }

  ShadowMaker::LightBlocker& Blocker(const ShadowMaker::LightBlocker::Outlines& outlines, float x = 0, float y = 0) {
    auto& blocker = Place("LineObject", x, y).AddComponent<ShadowMaker::LightBlocker>();
    blocker.CreateBlockerMesh(outlines);
    return blocker;
  }

  std::vector<SceneObject*> made;
};

}  // namespace ShadowTest
