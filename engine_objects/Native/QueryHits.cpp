/*
 * Maps a hit collider to a game object identifier and limits how many hits one query uses. The
 * lookup climbs from the collider's object through its parents and stops at the first link whose
 * game object has an identifier; empty links and objects without an identifier are passed over.
 */
#include "engine_objects/Native/QueryHits.h"

#include <string>

#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider2D.h"

namespace TambleEngine::DataType::Native {

std::uint32_t QueryHits::FindIdentifier(const Platform::Physics::Collider& collider) {
  const Platform::Physics::Collider2D* component = Platform::Physics::Collider2D::Of(collider);
  if (component == nullptr) return DataType::GameObject::noIdentifier;
  for (const Platform::Engine::SceneObject* object = &component->GetSceneObject(); object != nullptr;
       object = object->Parent()) {
    const auto* link = Utility::GameObjectLink::On(*object);
    if (link != nullptr && link->link != nullptr && link->link->GetIdentifier() != DataType::GameObject::noIdentifier) {
      return link->link->GetIdentifier();
    }
  }
  return DataType::GameObject::noIdentifier;
}

std::size_t QueryHits::CappedCount(std::size_t count, std::string_view className) {
  // Exactly 100 results pass without a warning, while 101 log one and give 100.
  if (count <= resultArrayLength) return count;
  Debug::LogWarning(std::string(className) + ".FilterResults: Result count greater than array length.");
  return resultArrayLength;
}

}  // namespace TambleEngine::DataType::Native
