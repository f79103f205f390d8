/*
 * Replaces the plain visuals in the effect manager's shared assets with particle bursts. Burst
 * fills in the particle settings, Particles wraps them in a function that builds a new visual on
 * each call, and Install assigns the results. Curves and lifetimes are left alone, and effects
 * spawned before Install keep the plain look.
 */
#include "editor/workspace/InstanceEffectTemplates.h"

#include <cstdint>
#include <string>

#include "editor/workspace/InstanceEffectManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Vector.h"
#include "platform/ui/Palette.h"
#include "play_screen/Character/CharacterParticleSystem.h"

namespace TambleEngine::GraphicalInterface::Editor::InstanceEffectTemplates {

namespace {

using Platform::Engine::SceneObject;
using Main = CharacterParticleSystem::MainModule;

// The manager scales a visual by the instance's size (6 to 17), so the
// particles here are in units of about one instance.
Main Burst(int count, float speed, float lifetime, float size, float gravity, float direction, float spread,
           float radius, Platform::UI::Color color) {
  Main main;
  // The duration equals a particle's lifetime, at most 0.6 here, well within the time after which
  // the manager destroys the visual.
  main.duration = lifetime;
  main.burstCount = count;
  main.startLifetime = lifetime;
  main.startSpeed = speed;
  main.startSize = size;
  main.gravity = gravity;
  main.direction = direction;
  main.spread = spread;
  main.spawnRadius = radius;
  main.startColor = Platform::Render::Color32::FromColor({color.r, color.g, color.b, color.a});
  return main;
}

InstanceEffectManager::SpawnTemplate Particles(std::string name, Main main, std::uint32_t seed) {
  // Name, settings and seed are copied into the function, so it can be called repeatedly after
  // Install has returned, and each visual gets its own copy.
  return [name = std::move(name), main, seed]() -> SceneObject* {
    SceneObject* visual = SceneObject::Create(name);
    // The manager looks for this transform to place and scale the visual, and would add one itself
    // if it were missing.
    visual->AddComponent<Platform::Engine::Transform>();
    auto& system = visual->AddComponent<CharacterParticleSystem>();
    system.main = main;
    // The seed is set before Play so that it applies to the burst; being fixed, it is the same for
    // every visual of this template.
    system.SetRandomSeed(seed);
    system.Play();
    return visual;
  };
}

}  // namespace

void Install() {
  using P = Platform::UI::Palette;
  InstanceEffectManager::Assets& assets = InstanceEffectManager::Templates();
  // At an instance scale of 10, a particle size of 0.070 comes to 0.7 world units. A spread of 360
  // sends particles all round, whatever the direction.
  assets.createInstanceSpawnObject =
      Particles("CreateInstanceEffect", Burst(18, 0.80f, 0.6f, 0.070f, 0, 90, 360, 0.3f, P::Accent), 11);
  assets.selectInstanceSpawnObject =
      Particles("SelectInstanceEffect", Burst(10, 0.48f, 0.35f, 0.050f, 0, 90, 360, 0.35f, P::Paper), 12);
  assets.dropInstanceSpawnObject =
      Particles("DropInstanceEffect", Burst(12, 0.40f, 0.45f, 0.060f, -0.4f, 90, 160, 0.3f, P::InkMuted), 13);
  assets.clickGroundSpawnObject =
      Particles("ClickGroundEffect", Burst(8, 0.32f, 0.3f, 0.040f, 0, 90, 360, 0.02f, P::AccentDark), 14);
  assets.zOrderFrontInstanceSpawnObject =
      Particles("ZOrderFrontEffect", Burst(10, 0.56f, 0.5f, 0.050f, 0, 90, 50, 0.25f, P::Success), 15);
  // Same burst as for the front, but with the opposite direction, 270 instead of 90, and a muted
  // colour.
  assets.zOrderBackInstanceSpawnObject =
      Particles("ZOrderBackEffect", Burst(10, 0.56f, 0.5f, 0.050f, 0, 270, 50, 0.25f, P::InkMuted), 16);
  // Streaming towards the side the instance now faces; the manager mirrors the visual for a left flip.
  assets.flipInstanceSpawnObject =
      Particles("FlipInstanceEffect", Burst(12, 0.72f, 0.4f, 0.050f, 0, 0, 40, 0.2f, P::Accent), 17);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::InstanceEffectTemplates
