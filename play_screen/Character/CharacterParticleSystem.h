// A particle system of the player character: while it plays it throws a
// burst of small square particles at its start and, at its emission rate,
// more until its duration is over (a looping system starts again then).
// Particles fly from the object's origin in its local space, fall with the
// system's gravity and fade over their lifetime; each keeps an 8-bit colour
// that owners may rewrite. Stopping ends the emission, and the live
// particles either finish or go at once. Drawn as vertex-coloured quads by
// a mesh renderer on the same object. Runs on the game clock, with a
// generator of its own, so a replay draws the same particles. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Vector.h"

namespace Platform::Render {
class Mesh;
}

namespace TambleEngine::GraphicalInterface {

class CharacterParticleSystem final : public Platform::Engine::Component {
public:
  struct MainModule {
    float duration = 0.5f;  // seconds of one run
    bool loop = false;
    int burstCount = 8;          // particles thrown at the start of a run
    float rateOverTime = 0;      // particles per second while the run lasts
    float startLifetime = 0.5f;  // seconds
    float startSpeed = 2;        // units per second
    float startSize = 0.12f;     // units
    float gravity = -3;          // units per second squared, along y
    float direction = 90;        // degrees: the middle of the cone particles fly out in
    float spread = 360;          // degrees: the cone's width
    float spawnRadius = 0;       // particles start this far around the origin
    Platform::Render::Color32 startColor{255, 255, 255, 255};
  };

  struct Particle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Platform::Render::Color32 color{};
  };

  MainModule main;

  // A new run from its start; particles still alive stay.
  void Play();
  // Back to the beginning with no particles, and playing again: this system
  // and every one below it.
  void Restart();
  // Ends the emission; with clear the live particles go too.
  void Stop(bool clear = false);
  void Clear() { particles.clear(); }
  bool IsPlaying() const { return playing; }
  // Seconds into the current run.
  float PlayTime() const { return time; }
  // Particles still alive.
  bool IsAlive() const { return !particles.empty(); }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  // The live particles, to read or to recolour.
  std::span<Particle> GetParticles() { return particles; }
  std::span<const Particle> GetParticles() const { return particles; }
  // Systems that play together draw different particles with different seeds.
  void SetRandomSeed(std::uint32_t seed) { random.seed(seed); }
  // Advances by that many seconds of the system's time.
  void Simulate(float seconds);

protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

private:
  void Emit(int count);
  float Random(float from, float to);
  void RebuildMesh();

  std::vector<Particle> particles;
  bool playing = false;
  float time = 0;
  float emitted = 0;  // particles of the rate emitted in this run, with the fraction
  std::mt19937 random{1};
  std::shared_ptr<Platform::Render::Mesh> mesh;
};

}  // namespace TambleEngine::GraphicalInterface
