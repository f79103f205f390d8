// The small particle layer under a currency burst: particles with a
// position, a velocity and a remaining lifetime, emitted at the layer's
// object, moved on the game clock each frame and drawn as small quads on
// the canvas. A trigger rectangle takes the particles that enter it out of
// the layer and reports them to the arrival action of that frame. Positions
// are in world (canvas) space. The random source can be replaced (tests).
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class CurrencyParticleLayer : public Platform::UI::Graphic {
public:
  struct Particle {
    Platform::UI::Vector3 position;
    Platform::UI::Vector3 velocity;
    float remainingLifetime = 0.0f;
  };
  // A uniform value in [min, max].
  using RandomSource = std::function<float(float min, float max)>;

  CurrencyParticleLayer();

  // Drawn size of one particle in canvas units.
  float particleSize = 22.0f;
  std::shared_ptr<const Platform::UI::Sprite> sprite;
  // The rectangle whose entering particles arrive; none arrives without one.
  Platform::Engine::Handle<Platform::UI::RectTransform> trigger;
  // Run in the frame in which particles entered, with them.
  std::function<void(const std::vector<Particle>&)> onEnterTrigger;

  // `count` particles at the layer object's position, at rest.
  void Emit(int count, float lifetime);
  // Ends every particle.
  void Clear() { particles_.clear(); }
  std::vector<Particle>& Particles() { return particles_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Moves and ages every particle by `seconds`, then reports the arrivals.
  void Simulate(float seconds);

  float Random(float min, float max) { return random_(min, max); }
  void SetRandomSource(RandomSource random) { random_ = std::move(random); }

  std::shared_ptr<Platform::Render::Texture> MainTexture() const override;
  void PopulateMesh(Platform::UI::MeshBuilder& mesh, const Platform::UI::PopulateContext& context) const override;

protected:
  void Update() override;

private:
  bool InTrigger(Platform::UI::Vector3 from, const Particle& particle) const;

  std::vector<Particle> particles_;
  std::vector<Particle> entered_;
  RandomSource random_;
  std::shared_ptr<std::mt19937> engine_;
  // The layer object's world position at the last emit or step.
  Platform::UI::Vector3 drawOrigin_;
};

}  // namespace TambleEngine::GraphicalInterface
