/*
 * Builds a second, larger trigger around an existing one at start, and lets leaving the larger
 * area refresh the cooldown of the first. Awake finds the enter trigger, MakeExitTrigger copies
 * it, and a subscription on the copy links the two. Outside subscribers reach only the enter
 * trigger, and only once Awake has found it.
 */
#include "play_screen/OfficialLevels/EnterTriggerClient.h"

#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

void EnterTriggerClient::Awake() {
  // The search must run before the exit trigger is made, because that one is also a trigger client
  // below this object. With none or several found, both handles stay empty.
  const std::vector<TriggerClient*> found = GetSceneObject().GetComponentsInChildren<TriggerClient>(false);
  if (found.size() != 1) {
    Debug::LogError(std::string(fullClassName) + ": Didn't find exactly '1' " + TriggerClient::className +
                    " under this object, make sure there is only one.");
    return;
  }
  TriggerClient& enter = *found.front();
  enter.useCooldown = true;
  onEnterTrigger = Platform::Engine::Handle<TriggerClient>(&enter);
  TriggerClient* exit = MakeExitTrigger(enter);
  if (exit == nullptr) return;
  exit->useCooldown = false;
  onExitTrigger = Platform::Engine::Handle<TriggerClient>(exit);
  // The subscription holds a handle, so an exit after the enter trigger is destroyed does nothing.
  const Platform::Engine::Handle<TriggerClient> rearm = onEnterTrigger;
  exit->SubscribeOnTriggerExit2D([rearm](Platform::Physics::Collider2D*) {
    if (TriggerClient* client = rearm.Get()) client->RefreshCooldown();
  });
}

// Copies only what makes up the area: pose, layer, body and collider. Subscribers of the enter
// trigger are not carried over.
TriggerClient* EnterTriggerClient::MakeExitTrigger(TriggerClient& enter) {
  SceneObject& source = enter.GetSceneObject();
  SceneObject* copy = SceneObject::Create(source.Name() + " (Exit)", &GetSceneObject());
  auto& transform = copy->AddComponent<Transform>();
  if (const Transform* from = Transform::Of(source)) {
    transform.SetLocalPosition(from->LocalPosition());
    transform.SetLocalEulerAngles(from->LocalEulerAngles());
    const auto scale = from->LocalScale();
    // Only the transform is enlarged. The collider below keeps its size, since scaling both by 1.5
    // would make the area 2.25 times as wide. A scale of (2, 1, 1) becomes (3, 1.5, 1).
    transform.SetLocalScale({scale.x * exitResetTriggerSize, scale.y * exitResetTriggerSize, scale.z});
  }
  copy->SetLayer(source.Layer());
  // The area itself: the enter trigger's own body and shape.
  if (auto* body = source.GetComponent<Platform::Physics::Rigidbody2D>()) {
    auto& copied = copy->AddComponent<Platform::Physics::Rigidbody2D>();
    copied.SetType(body->Type());
    copied.SetGravityScale(body->GravityScale());
  }
  // One shape is copied, the box first if the source has both.
  if (const auto* box = source.GetComponent<Platform::Physics::BoxCollider2D>()) {
    auto& copied = copy->AddComponent<Platform::Physics::BoxCollider2D>();
    copied.SetSize(box->Size());
    copied.SetOffset(box->Offset());
    // Set whatever the source's own flag says, so the larger copy never blocks movement.
    copied.SetTrigger(true);
  } else if (const auto* circle = source.GetComponent<Platform::Physics::CircleCollider2D>()) {
    auto& copied = copy->AddComponent<Platform::Physics::CircleCollider2D>();
    copied.SetRadius(circle->Radius());
    copied.SetOffset(circle->Offset());
    copied.SetTrigger(true);
  }
  return &copy->AddComponent<TriggerClient>();
}

// Without an enter trigger the action is dropped silently, so subscribing has to wait until Awake
// has run.
void EnterTriggerClient::SubscribeOnTriggerEnter2D(const TriggerClient::CollisionDelegate& action) {
  if (TriggerClient* client = onEnterTrigger.Get()) client->SubscribeOnTriggerEnter2D(action);
}

void EnterTriggerClient::UnsubscribeOnTriggerEnter2D(const TriggerClient::CollisionDelegate& action) {
  if (TriggerClient* client = onEnterTrigger.Get()) client->UnsubscribeOnTriggerEnter2D(action);
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
