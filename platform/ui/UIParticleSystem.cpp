/*
 * Simulates and draws bursts of particles kept in one vector. Play seeds the generator if needed,
 * restarts the play time and emits a burst. Update feeds the clock's delta to Simulate, which
 * moves and ages the particles, drops expired ones and then repeats or ends the play. Particles go
 * on moving after a play ends, and PopulateMesh turns each live one into a quad.
 */
#include "platform/ui/UIParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Clock.h"
#include "platform/ui/BuiltinSprites.h"

namespace Platform::UI {
UIParticleSystem::UIParticleSystem() { SetRaycastTarget(false); }

void UIParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void UIParticleSystem::Update() { Simulate(static_cast<float>(Engine::Clock::DeltaTime())); }

void UIParticleSystem::Play() {
  // Bursts of different frames differ, and a run on the manual clock repeats itself.
  if (!seeded_) SetRandomSeed(static_cast<std::uint32_t>(Engine::Clock::FrameCount()) * 2654435761u + 0x9e3779b9u);
  playing_ = true;
  time_ = 0.0f;
  Emit();
}

void UIParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

float UIParticleSystem::NextRandom() {
  // xorshift32: cheap and reproducible.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The low 24 bits fit a float exactly, so the result runs from 0 up to, but not including, 1.
  return static_cast<float>(seed_ & 0xffffffu) / static_cast<float>(0x1000000u);
}

void UIParticleSystem::Emit() {
  for (int i = 0; i < burstCount; ++i) {
    const float angle = NextRandom() * 2.0f * std::numbers::pi_v<float>;
    const float speed = main.startSpeed * (0.5f + 0.5f * NextRandom());
    Particle particle;
    particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps PopulateMesh from dividing by a zero lifetime.
    particle.lifetime = std::max(0.01f, main.startLifetime * (0.7f + 0.3f * NextRandom()));
    particle.size = main.startSize * (0.6f + 0.4f * NextRandom());
    particles_.push_back(particle);
  }
}

void UIParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (Particle& particle : particles_) {
    particle.age += seconds;
    particle.velocity.y += main.gravity * seconds;
    particle.position.x += particle.velocity.x * seconds;
    particle.position.y += particle.velocity.y * seconds;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  if (!playing_) return;
  time_ += seconds;
  if (time_ < main.duration) return;
  if (main.loop && main.duration > 0) {
    // Keeps the overshoot: a duration of 1 and a time of 2.3 leave 0.3. Only one burst is thrown,
    // however many durations the step covered.
    time_ = std::fmod(time_, main.duration);
    Emit();
  } else {
    playing_ = false;
  }
}

std::shared_ptr<Render::Texture> UIParticleSystem::MainTexture() const {
  const auto& shown = sprite ? sprite : BuiltinSprites::Circle();
  return shown ? shown->texture : nullptr;
}

void UIParticleSystem::PopulateMesh(MeshBuilder& mesh, const PopulateContext&) const {
  // Must choose as MainTexture does, so that the UVs belong to the bound texture.
  const auto& shown = sprite ? sprite : BuiltinSprites::Circle();
  const Rect uv = shown ? shown->UvRect() : Rect{0, 0, 1, 1};
  for (const Particle& particle : particles_) {
    // Falls from 1 to 0 over the lifetime; at half life the quad has 70% of its size and half its
    // alpha.
    const float left = 1.0f - particle.age / particle.lifetime;
    const float size = particle.size * (0.4f + 0.6f * left);
    const Color own = GetColor();
    const Color start = main.startColor;
    const Color color{own.r * start.r, own.g * start.g, own.b * start.b, own.a * start.a * left};
    mesh.AddQuad({particle.position.x - size * 0.5f, particle.position.y - size * 0.5f, size, size}, uv, color);
  }
}

}  // namespace Platform::UI
