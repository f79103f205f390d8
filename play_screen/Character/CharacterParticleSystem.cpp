/*
 * Simulates particles in a plain vector and draws them as one mesh. Update ages, moves and emits
 * them, and LateUpdate rebuilds the mesh from what is left, so a recolouring through GetParticles
 * between the two shows in the same frame. Awake creates the mesh, and until then nothing is
 * drawn. Random values come from a single generator, so the same seed, settings and time steps
 * give the same particles.
 */
#include "play_screen/Character/CharacterParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/MaterialManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace TambleEngine::GraphicalInterface {

void CharacterParticleSystem::Awake() {
  mesh = std::make_shared<Platform::Render::Mesh>();
  mesh->SetName(GetSceneObject().Name());
  auto* filter = GetComponent<Platform::Render::MeshFilter>();
  if (filter == nullptr) filter = &GetSceneObject().AddComponent<Platform::Render::MeshFilter>();
  // The filter shares this mesh object, so RebuildMesh can rewrite its contents without assigning
  // it again.
  filter->SetSharedMesh(mesh);
  auto* renderer = GetComponent<Platform::Render::MeshRenderer>();
  if (renderer == nullptr) renderer = &GetSceneObject().AddComponent<Platform::Render::MeshRenderer>();
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  renderer->GetRenderer().SetSharedMaterial(Utility::Native::MaterialManager::LoadMaterial("Unlit/Color", {}));
  // In front of the character's drawn parts.
  renderer->GetRenderer().SetSortingOrder(20);
}

void CharacterParticleSystem::Play() {
  playing = true;
  time = 0;
  // Drops the fraction left from an earlier run, so each run starts its count from zero.
  emitted = 0;
  Emit(main.burstCount);
}

void CharacterParticleSystem::Restart() {
  for (CharacterParticleSystem* system : GetSceneObject().GetComponentsInChildren<CharacterParticleSystem>(true)) {
    system->Clear();
    system->Play();
  }
}

void CharacterParticleSystem::Stop(bool clear) {
  playing = false;
  if (clear) Clear();
}

void CharacterParticleSystem::Update() { Simulate(static_cast<float>(Platform::Engine::Clock::DeltaTime())); }

void CharacterParticleSystem::LateUpdate() { RebuildMesh(); }

void CharacterParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (Particle& particle : particles) {
    particle.age += seconds;
    // Velocity changes before position, so the path depends slightly on the step length; repeating
    // a run exactly needs the same steps.
    particle.vy += main.gravity * seconds;
    particle.x += particle.vx * seconds;
    particle.y += particle.vy * seconds;
  }
  // Runs before the emission below, so new particles are first drawn at age 0 in their starting
  // place.
  std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  // Placed after the movement, so live particles finish their flight once emission has stopped.
  if (!playing) return;
  const float before = time;
  time += seconds;
  // Counts just the part of the step inside the run: with a duration of 0.5, a step from 0.4 to
  // 0.6 emits for 0.1 s.
  const float emitting = std::min(time, main.duration) - std::min(before, main.duration);
  emitted += emitting * main.rateOverTime;
  const int count = static_cast<int>(emitted);
  // Carries the fraction on, so low rates still emit: at 20 per second and steps of 0.02 s the sum
  // goes 0.4, 0.8, 1.2, which throws one particle and keeps 0.2.
  emitted -= static_cast<float>(count);
  Emit(count);
  if (time < main.duration) return;
  if (main.loop) {
    // Keeps the overshoot: a time of 0.6 with a duration of 0.5 is 0.1 into the next run. The
    // lower bound prevents a remainder by zero, which would be NaN.
    time = std::fmod(time, std::max(main.duration, 0.001f));
    Emit(main.burstCount);
  } else {
    playing = false;
  }
}

void CharacterParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) {
    // A direction of 90 and a spread of 60 give angles from 60 to 120 degrees, turned into
    // radians. Position and velocity use the same angle, so particles fly straight out from the
    // origin. Adding or reordering random draws in this loop changes the particles a seed
    // produces.
    const float angle = (main.direction + Random(-0.5f, 0.5f) * main.spread) * std::numbers::pi_v<float> / 180;
    const float speed = main.startSpeed * Random(0.6f, 1.0f);
    const float radius = main.spawnRadius * Random(0, 1);
    Particle particle;
    particle.x = std::cos(angle) * radius;
    particle.y = std::sin(angle) * radius;
    particle.vx = std::cos(angle) * speed;
    particle.vy = std::sin(angle) * speed;
    particle.lifetime = main.startLifetime * Random(0.7f, 1.0f);
    particle.size = main.startSize * Random(0.7f, 1.0f);
    particle.color = main.startColor;
    particles.push_back(particle);
  }
}

float CharacterParticleSystem::Random(float from, float to) {
  return std::uniform_real_distribution<float>(from, to)(random);
}

// When the last particle dies the mesh still holds vertices, so one more rebuild empties it; after
// that the check returns early.
void CharacterParticleSystem::RebuildMesh() {
  // Most systems rest most of the time: an empty mesh stays as it is.
  if (!mesh || (particles.empty() && mesh->Vertices().empty())) return;
  std::vector<Platform::Render::Vector3> vertices;
  std::vector<Platform::Render::Color> colors;
  std::vector<std::uint32_t> triangles;
  vertices.reserve(particles.size() * 4);
  colors.reserve(particles.size() * 4);
  triangles.reserve(particles.size() * 6);
  for (const Particle& particle : particles) {
    // Shrinks and fades over its life, on top of its own colour.
    const float life = 1 - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // The side shrinks from the full size at birth to half of it at the end of life.
    const float half = particle.size * (0.5f + 0.5f * life) / 2;
    Platform::Render::Color color = particle.color.ToColor();
    // Opacity holds for the first half of the life and then falls evenly: with a quarter of the
    // life left the factor is 0.5.
    color.a *= std::min(1.0f, life * 2);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({particle.x - half, particle.y - half, 0});
    vertices.push_back({particle.x - half, particle.y + half, 0});
    vertices.push_back({particle.x + half, particle.y + half, 0});
    vertices.push_back({particle.x + half, particle.y - half, 0});
    colors.insert(colors.end(), 4, color);
    // Two triangles share the diagonal of the quad: 0, 1, 2 and 2, 3, 0 for the first particle,
    // with the second starting at vertex 4.
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
  }
  // Cleared first because the particle count varies, and old triangles could point past a shorter
  // vertex list.
  mesh->Clear();
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
}

}  // namespace TambleEngine::GraphicalInterface
