#include "engine_objects/Native/Utility/ComponentKind.h"

#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace TambleEngine::DataType::Native::Utility {

namespace Kinds {
ComponentKind GameObjectLink() {
  return ComponentKind::Of<Utility::GameObjectLink>("TambleEngine.DataType.Native.Utility.GameObjectLink");
}
ComponentKind Rigidbody2D() { return ComponentKind::Of<Platform::Physics::Rigidbody2D>("Platform.Physics.Rigidbody2D"); }
ComponentKind Rigidbody2DClient() {
  return ComponentKind::Of<Utility::Rigidbody2DClient>("TambleEngine.DataType.Native.Utility.Rigidbody2DClient");
}
ComponentKind Collider2DClient() {
  return ComponentKind::Of<Utility::Collider2DClient>("TambleEngine.DataType.Native.Utility.Collider2DClient");
}
ComponentKind PolygonCollider() {
  return ComponentKind::Of<Platform::Physics::PolygonCollider2D>("Platform.Physics.PolygonCollider2D");
}
ComponentKind BoxCollider() { return ComponentKind::Of<Platform::Physics::BoxCollider2D>("Platform.Physics.BoxCollider2D"); }
ComponentKind CircleCollider() {
  return ComponentKind::Of<Platform::Physics::CircleCollider2D>("Platform.Physics.CircleCollider2D");
}
ComponentKind CapsuleCollider() {
  return ComponentKind::Of<Platform::Physics::CapsuleCollider2D>("Platform.Physics.CapsuleCollider2D");
}
ComponentKind PlatformEffector() {
  return ComponentKind::Of<Platform::Physics::PlatformEffector2D>("Platform.Physics.PlatformEffector2D");
}
ComponentKind EffectorObserver() {
  return ComponentKind::Of<Utility::EffectorObserver>("TambleEngine.DataType.Native.Utility.EffectorObserver");
}
}  // namespace Kinds

std::vector<std::type_index> TypesOf(std::span<const ComponentKind> kinds) {
  std::vector<std::type_index> types;
  types.reserve(kinds.size());
  for (const ComponentKind& kind : kinds) types.push_back(kind.type);
  return types;
}

}  // namespace TambleEngine::DataType::Native::Utility
