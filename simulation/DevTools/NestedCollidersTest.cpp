/*
 * Collects the circle colliders under one root at start, then sweeps that fixed list each frame
 * and tints what they touch. Colliders added later are not measured, and nothing here takes the
 * tint back.
 */
#include "simulation/DevTools/NestedCollidersTest.h"

#include "platform/render/MeshRenderer.h"
#include "simulation/DevTools/ContactSweep.h"

namespace TambleEngine::Play::DevTools {

void NestedCollidersTest::Start() {
  colliders1.clear();
  if (Platform::Engine::SceneObject* root = object1.Get()) {
    for (Platform::Physics::CircleCollider2D* collider :
         root->GetComponentsInChildren<Platform::Physics::CircleCollider2D>()) {
      colliders1.emplace_back(collider);
    }
  }
  contacts.clear();
  contacts.reserve(colliders1.size());
}

void NestedCollidersTest::Update() {
  SweepContacts(colliders1, contacts, [](Platform::Physics::Collider2D& touching) {
    auto* renderer = touching.GetComponent<Platform::Render::MeshRenderer>();
    if (renderer == nullptr) return;
    // The renderer's own colour, so the material other renderers
    // share stays as it is.
    Platform::Render::MaterialPropertyBlock block;
    // Existing overrides are read first, so writing the block back changes the colour and keeps
    // the rest.
    renderer->GetRenderer().GetPropertyBlock(block);
    block.SetColor("_Color", {1, 0, 0, 1});
    renderer->GetRenderer().SetPropertyBlock(block);
  });
}

}  // namespace TambleEngine::Play::DevTools
