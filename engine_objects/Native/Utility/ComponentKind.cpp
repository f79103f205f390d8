/*
 * Binds each component class the pools can ask for to its type, its written name and a function
 * that adds it. The class headers are included here because ComponentKind::Of instantiates
 * AddComponent for the class, so users of the kinds need just the small header. Each call builds a
 * fresh value and there is no shared state, so the kinds can be used at any time, including during
 * static initialisation. TypesOf reduces a list of kinds to their types.
 */
#include "engine_objects/Native/Utility/ComponentKind.h"

#include "engine_objects/Native/Utility/CameraMeshController.h"
#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "engine_objects/ShadowMaker/LightCamera.h"
#include "engine_objects/ShadowMaker/LightEmitter.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animation.h"

namespace TambleEngine::DataType::Native::Utility {

namespace Kinds {
// The qualifier is needed: inside Kinds the bare name means this function, not the component
// class. The same holds for the other functions named like their class.
ComponentKind GameObjectLink() {
  return ComponentKind::Of<Utility::GameObjectLink>("TambleEngine.DataType.Native.Utility.GameObjectLink");
}
// The name is written by hand and nothing ties it to the class, so renaming or moving the class
// means editing the string too. It must stay a literal, or otherwise outlive the kind, because
// ComponentKind keeps a view and not a copy.
ComponentKind Rigidbody2D() { return ComponentKind::Of<Platform::Physics::Rigidbody2D>("Platform.Physics.Rigidbody2D"); }
ComponentKind Rigidbody2DClient() {
  return ComponentKind::Of<Utility::Rigidbody2DClient>("TambleEngine.DataType.Native.Utility.Rigidbody2DClient");
}
ComponentKind Collider2DClient() {
  return ComponentKind::Of<Utility::Collider2DClient>("TambleEngine.DataType.Native.Utility.Collider2DClient");
}
// Each collider shape is a kind of its own. Kinds compare by the exact class given to Of, so a
// polygon and a box collider differ although both are 2D colliders.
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
ComponentKind MeshFilter() { return ComponentKind::Of<Platform::Render::MeshFilter>("Platform.Render.MeshFilter"); }
ComponentKind MeshRenderer() { return ComponentKind::Of<Platform::Render::MeshRenderer>("Platform.Render.MeshRenderer"); }
ComponentKind Animation() { return ComponentKind::Of<Platform::UI::Animation>("Platform.UI.Animation"); }
ComponentKind Camera() { return ComponentKind::Of<Platform::Render::CameraComponent>("Platform.Render.CameraComponent"); }
ComponentKind AudioListener() { return ComponentKind::Of<Platform::Audio::AudioListener>("Platform.Audio.AudioListener"); }
ComponentKind AudioSource() { return ComponentKind::Of<Platform::Audio::AudioSource>("Platform.Audio.AudioSource"); }
ComponentKind CameraMeshController() {
  return ComponentKind::Of<Utility::CameraMeshController>("TambleEngine.DataType.Native.Utility.CameraMeshController");
}
// The names of the two light kinds start at ShadowMaker, without the TambleEngine prefix that this
// namespace's own components carry.
ComponentKind LightCamera() { return ComponentKind::Of<ShadowMaker::LightCamera>("ShadowMaker.LightCamera"); }
ComponentKind LightEmitter() { return ComponentKind::Of<ShadowMaker::LightEmitter>("ShadowMaker.LightEmitter"); }
}  // namespace Kinds

// Duplicates are kept and nothing is sorted: mesh filter, mesh renderer, mesh filter gives three
// entries in that order. An empty span gives an empty list.
std::vector<std::type_index> TypesOf(std::span<const ComponentKind> kinds) {
  std::vector<std::type_index> types;
  types.reserve(kinds.size());
  for (const ComponentKind& kind : kinds) types.push_back(kind.type);
  return types;
}

}  // namespace TambleEngine::DataType::Native::Utility
