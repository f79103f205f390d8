/*
 * Steps the particles on the game clock, tests each step against the trigger and builds the quads.
 * Simulate does the work of a frame: it moves and ages the particles, takes out the arrived and
 * the expired, then reports the arrivals in one call. Positions stay in world space, so particles
 * do not follow the layer when it moves; `drawOrigin_` turns them into local offsets for drawing.
 */
#include "progression/Currency/CurrencyParticleLayer.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Clock.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/MeshBuilder.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::Vector2;
using Platform::UI::Vector3;

CurrencyParticleLayer::CurrencyParticleLayer() : engine_(std::make_shared<std::mt19937>(std::random_device{}())) {
  random_ = [engine = engine_](float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(*engine);
  };
  SetRaycastTarget(false);
}

void CurrencyParticleLayer::Emit(int count, float lifetime) {
  const Vector3 origin = GetRectTransform().Position();
  // Refreshed here too, so that particles drawn before the next step are offset from the layer's
  // current place.
  drawOrigin_ = origin;
  for (int i = 0; i < count; ++i) particles_.push_back({origin, {}, lifetime});
}

// Whether the particle's path of this step, from `from` to its position,
// touches the trigger rectangle: fast particles must not pass through it
// between two frames.
bool CurrencyParticleLayer::InTrigger(Vector3 from, const Particle& particle) const {
  const auto* area = trigger.Get();
  if (!area) return false;
  const auto corners = area->GetWorldCorners();
  // The bounds span all corners, so a rotated rectangle counts with its upright bounding box; z is
  // ignored.
  float low[2] = {corners[0].x, corners[0].y};
  float high[2] = {corners[0].x, corners[0].y};
  for (const auto& corner : corners) {
    low[0] = std::min(low[0], corner.x);
    high[0] = std::max(high[0], corner.x);
    low[1] = std::min(low[1], corner.y);
    high[1] = std::max(high[1], corner.y);
  }
  const float start[2] = {from.x, from.y};
  const float delta[2] = {particle.position.x - from.x, particle.position.y - from.y};
  // The part of the step, as fractions from 0 to 1, that lies inside the bounds on both axes.
  // Moving x from 0 to 80 across bounds 30 to 50 gives 0.375 to 0.625; if y is inside only from
  // 0.7 on, enter passes leave and the step misses.
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    if (delta[axis] == 0.0f) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - start[axis]) / delta[axis];
    float t1 = (high[axis] - start[axis]) / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

void CurrencyParticleLayer::Simulate(float seconds) {
  entered_.clear();
  drawOrigin_ = GetRectTransform().Position();
  std::erase_if(particles_, [this, seconds](Particle& particle) {
    const Vector3 from = particle.position;
    particle.position = particle.position + particle.velocity * seconds;
    particle.remainingLifetime -= seconds;
    // Tested before the lifetime, so a particle that reaches the trigger in its last step still
    // arrives.
    if (InTrigger(from, particle)) {
      entered_.push_back(particle);
      return true;
    }
    return particle.remainingLifetime <= 0.0f;
  });
  // Called after the erase, since the action may emit or clear particles, which must not happen
  // while the list is being walked.
  if (!entered_.empty() && onEnterTrigger) onEnterTrigger(entered_);
}

void CurrencyParticleLayer::Update() { Simulate(static_cast<float>(Platform::Engine::Clock::DeltaTime())); }

std::shared_ptr<Platform::Render::Texture> CurrencyParticleLayer::MainTexture() const {
  const auto& shown = sprite ? sprite : Platform::UI::BuiltinSprites::Circle();
  return shown ? shown->texture : nullptr;
}

void CurrencyParticleLayer::PopulateMesh(Platform::UI::MeshBuilder& mesh, const Platform::UI::PopulateContext&) const {
  const auto& shown = sprite ? sprite : Platform::UI::BuiltinSprites::Circle();
  const Platform::UI::Rect uv = shown ? shown->UvRect() : Platform::UI::Rect{0, 0, 1, 1};
  for (const Particle& particle : particles_) {
    // The layer does not rotate or scale: world offsets are local ones.
    const Vector2 at{particle.position.x - drawOrigin_.x, particle.position.y - drawOrigin_.y};
    mesh.AddQuad({at.x - particleSize * 0.5f, at.y - particleSize * 0.5f, particleSize, particleSize}, uv, GetColor());
  }
}

}  // namespace TambleEngine::GraphicalInterface
