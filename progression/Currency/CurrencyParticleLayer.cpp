#include "progression/Currency/CurrencyParticleLayer.h"

#include <algorithm>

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
  drawOrigin_ = origin;
  for (int i = 0; i < count; ++i) particles_.push_back({origin, {}, lifetime});
}

bool CurrencyParticleLayer::InTrigger(const Particle& particle) const {
  const auto* area = trigger.Get();
  if (!area) return false;
  const auto corners = area->GetWorldCorners();
  float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
  for (const auto& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  return particle.position.x >= left && particle.position.x <= right && particle.position.y >= bottom &&
         particle.position.y <= top;
}

void CurrencyParticleLayer::Simulate(float seconds) {
  entered_.clear();
  drawOrigin_ = GetRectTransform().Position();
  for (auto& particle : particles_) {
    particle.position = particle.position + particle.velocity * seconds;
    particle.remainingLifetime -= seconds;
  }
  std::erase_if(particles_, [this](const Particle& particle) {
    if (particle.remainingLifetime <= 0.0f) return true;
    if (!InTrigger(particle)) return false;
    entered_.push_back(particle);
    return true;
  });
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
