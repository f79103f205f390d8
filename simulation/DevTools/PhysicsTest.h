// A developer measurement placed by hand in a test scene: every frame, which
// colliders each circle collider of the scene touches. Logs the time the
// queries took in milliseconds and the average number of contacts.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace Platform::Physics {
class CircleCollider2D;
class Collider2D;
}  // namespace Platform::Physics

namespace TambleEngine::Play::DevTools {

class PhysicsTest final : public Platform::Engine::Component {
public:
  std::vector<Platform::Engine::Handle<Platform::Physics::CircleCollider2D>> colliders;
  std::vector<Platform::Physics::Collider2D*> contacts;  // scratch

protected:
  void Start() override;
  void Update() override;
};

}  // namespace TambleEngine::Play::DevTools
