// A developer measurement placed by hand in a test scene: every frame, which
// colliders each circle collider under `object1` touches. Touched colliders'
// renderers turn red and the time the queries took is logged in milliseconds.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform::Physics {
class CircleCollider2D;
class Collider2D;
}  // namespace Platform::Physics

namespace TambleEngine::Play::DevTools {

class NestedCollidersTest final : public Platform::Engine::Component {
public:
  Platform::Engine::Handle<Platform::Engine::SceneObject> object1;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object2;  // not used
  std::vector<Platform::Engine::Handle<Platform::Physics::CircleCollider2D>> colliders1;
  std::vector<Platform::Physics::Collider2D*> contacts;  // scratch

protected:
  void Start() override;
  void Update() override;
};

}  // namespace TambleEngine::Play::DevTools
