// A particle system drawn on a canvas: a burst of small sprites thrown out
// from the rectangle's pivot when it plays, falling and fading over their
// lifetime. Its main duration is how long one play lasts; a looping system
// throws a new burst each time the duration has passed. It runs on the
// game clock each frame, so headless it is a timed object whose live
// particles can be counted.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Vector.h"

namespace Platform::UI {

class UIParticleSystem : public Graphic {
public:
  struct MainModule {
    float duration = 1.0f;  // seconds of one play
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 0.6f;  // seconds, each particle
    float startSpeed = 300.0f;   // canvas units per second
    float startSize = 18.0f;     // canvas units
    Color startColor = Color::White();
    float gravity = -600.0f;  // canvas units per second squared, along y
  };

  UIParticleSystem();

  MainModule main;
  int burstCount = 12;  // particles thrown at the start of each play
  std::shared_ptr<const Sprite> sprite;

  void Play();
  // Stops throwing; with clear the live particles go too.
  void Stop(bool clear = true);
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds since the current play began.
  float PlayTime() const { return time_; }
  // Advances by `seconds` (the frame does this with the game clock).
  void Simulate(float seconds);
  // Fixed from the first play on (by the frame, unless set before).
  void SetRandomSeed(std::uint32_t seed) {
    seed_ = seed ? seed : 1;
    seeded_ = true;
  }

  std::shared_ptr<Render::Texture> MainTexture() const override;
  void PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const override;

protected:
  void Awake() override;
  void Update() override;

private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
  };

  void Emit();
  float NextRandom();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0.0f;
  std::uint32_t seed_ = 1;
  bool seeded_ = false;
};

}  // namespace Platform::UI
