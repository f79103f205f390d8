/*
 * Builds a copy of an object tree by looking up each component's exact runtime type in one
 * process-wide table of copy functions. Clone makes an inactive root and hands it to CopyInto,
 * which runs the functions in the source's component order and then calls itself for each child. A
 * copy function gets the destination object, not a finished component, so it has to add the
 * component itself. Types whose state belongs to one object go through Fresh, types with values
 * worth keeping go through Copied or a function of their own. Register and SetPropertyBlockCopy
 * change the same table, so they affect later calls everywhere.
 */
#include "engine_objects/Native/Utility/EngineObjectCopy.h"

#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine_objects/Native/Utility/CameraMeshController.h"
#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "engine_objects/ShadowMaker/LightCamera.h"
#include "engine_objects/ShadowMaker/LightEmitter.h"
#include "foundation/Debug.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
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

namespace {

using Platform::Engine::Component;
using Platform::Engine::SceneObject;
namespace Physics = Platform::Physics;

// A fresh component of the type: clients, links and observers carry nothing
// that belongs to the copy.
template <class T>
void Fresh(const Component& source, SceneObject& destination) {
  // Only the enabled flag carries over. A copied GameObjectLink therefore starts with a null link,
  // and whoever asked for the clone has to set it.
  destination.AddComponent<T>().SetEnabled(source.Enabled());
}

// A copy that starts from the source's own values.
template <class T, class Values>
void Copied(const Component& source, SceneObject& destination, Values values) {
  // The cast is unchecked. It holds because the table is keyed by the exact type, so this function
  // is reached only for a component that is a T.
  const auto& original = static_cast<const T&>(source);
  T& copy = destination.AddComponent<T>();
  values(original, copy);
  // Enabled is set last, after the values are in place, and here for all types that come through
  // Copied, so the value functions leave it alone.
  copy.SetEnabled(original.Enabled());
}

// The values sit in two places: material, property block and sorting on the inner Renderer, the
// shadow, probe and motion flags on the component itself. A new field has to be copied on the side
// that owns it.
void CopyRenderer(const Platform::Render::MeshRenderer& original, Platform::Render::MeshRenderer& copy) {
  const Platform::Render::Renderer& from = original.GetRenderer();
  Platform::Render::Renderer& to = copy.GetRenderer();
  to.SetSharedMaterial(from.SharedMaterial());
  to.SetPropertyBlock(from.PropertyBlock());
  to.SetSortingLayer(from.SortingLayer());
  to.SetSortingOrder(from.SortingOrder());
  copy.castShadows = original.castShadows;
  copy.receiveShadows = original.receiveShadows;
  copy.useLightProbes = original.useLightProbes;
  copy.useReflectionProbes = original.useReflectionProbes;
  copy.motionVectors = original.motionVectors;
}

void CopyAnimation(const Platform::UI::Animation& original, Platform::UI::Animation& copy) {
  copy.SetClip(original.Clip());
  copy.cullingType = original.cullingType;
}

// Works on the inner Camera, which holds the values. The target texture is handed over as it is,
// so source and copy name the same target.
void CopyCamera(const Platform::Render::CameraComponent& original, Platform::Render::CameraComponent& copy) {
  const Platform::Render::Camera& from = original.View();
  Platform::Render::Camera& to = copy.View();
  to.SetOrthographicSize(from.OrthographicSize());
  to.SetClipPlanes(from.NearClipPlane(), from.FarClipPlane());
  to.SetClearFlags(from.ClearFlags());
  to.SetBackgroundColor(from.BackgroundColor());
  to.SetDepth(from.Depth());
  to.SetCullingMask(from.CullingMask());
  to.SetTargetTexture(from.TargetTexture());
  to.SetViewportRect(from.ViewportRect());
}

void CopyLight(const ShadowMaker::LightEmitter& original, ShadowMaker::LightEmitter& copy) {
  copy.spread = original.spread;
  copy.radius = original.radius;
  copy.falloffExponent = original.falloffExponent;
  copy.angleFalloffExponent = original.angleFalloffExponent;
  copy.fullBrightRadius = original.fullBrightRadius;
  copy.ambient = original.ambient;
}

// Both objects' renderers, when both have one, share the source's values.
void CopyRendererBlock(const SceneObject& source, SceneObject& destination) {
  const auto* from = source.GetComponent<Platform::Render::MeshRenderer>();
  auto* to = destination.GetComponent<Platform::Render::MeshRenderer>();
  if (from && to) to->GetRenderer().SetPropertyBlock(from->GetRenderer().PropertyBlock());
}

// What the collider types have in common. AddCollider runs it after the shape function, so a new
// collider type needs to supply only its shape.
void CopyCollider(const Physics::Collider2D& source, Physics::Collider2D& copy) {
  copy.SetTrigger(source.IsTrigger());
  copy.SetUsedByEffector(source.UsedByEffector());
}

// Adds the body itself instead of going through Copied, so Simulated is carried over here and the
// enabled flag is not. The const_cast serves the reads below; nothing is written to the source.
void CopyRigidbody(const Component& source, SceneObject& destination) {
  auto& original = const_cast<Physics::Rigidbody2D&>(static_cast<const Physics::Rigidbody2D&>(source));
  auto& copy = destination.AddComponent<Physics::Rigidbody2D>();
  copy.SetType(original.Type());
  copy.SetGravityScale(original.GravityScale());
  copy.SetLinearDrag(original.LinearDrag());
  copy.SetAngularDrag(original.AngularDrag());
  copy.SetFreezeRotation(original.FreezeRotation());
  copy.SetContinuousCollision(original.ContinuousCollision());
  copy.SetSharedMaterial(original.SharedMaterial());
  // An explicit mass is passed on only when the source does not work its mass out automatically.
  if (!original.UseAutoMass()) copy.SetMass(original.Mass());
  copy.SetSimulated(original.Simulated());
}

// The copy functions by component type, and the replacement for the property block copy, which is
// empty until one is set.
struct Registry {
  std::unordered_map<std::type_index, EngineObjectCopy::ComponentCopy> copies;
  EngineObjectCopy::PropertyBlockCopy propertyBlockCopy;

  Registry() {
    // Only local values are copied, so the clone stands relative to its own parent as the source
    // does to its parent. Under a different parent its place in the world differs.
    Add<Platform::Engine::Transform>([](const Component& source, SceneObject& destination) {
      const auto& original = static_cast<const Platform::Engine::Transform&>(source);
      auto& copy = destination.AddComponent<Platform::Engine::Transform>();
      copy.SetLocalPosition(original.LocalPosition());
      copy.SetLocalEulerAngles(original.LocalEulerAngles());
      copy.SetLocalScale(original.LocalScale());
    });
    Add<GameObjectLink>(Fresh<GameObjectLink>);
    Add<Rigidbody2DClient>(Fresh<Rigidbody2DClient>);
    Add<Collider2DClient>(Fresh<Collider2DClient>);
    Add<EffectorObserver>(Fresh<EffectorObserver>);
    Add<Physics::Rigidbody2D>(CopyRigidbody);
    AddCopied<Platform::Render::MeshFilter>(
        [](const auto& original, auto& copy) { copy.SetSharedMesh(original.SharedMesh()); });
    AddCopied<Platform::Render::MeshRenderer>(CopyRenderer);
    AddCopied<Platform::UI::Animation>(CopyAnimation);
    AddCopied<Platform::Render::CameraComponent>(CopyCamera);
    AddCopied<ShadowMaker::LightEmitter>(CopyLight);
    Add<Platform::Audio::AudioListener>(Fresh<Platform::Audio::AudioListener>);
    Add<Platform::Audio::AudioSource>(Fresh<Platform::Audio::AudioSource>);
    Add<CameraMeshController>(Fresh<CameraMeshController>);
    Add<ShadowMaker::LightCamera>(Fresh<ShadowMaker::LightCamera>);
    AddCopied<Physics::PlatformEffector2D>([](const auto& original, auto& copy) {
      copy.rotationalOffset = original.rotationalOffset;
      copy.surfaceArc = original.surfaceArc;
      copy.useColliderMask = original.useColliderMask;
    });
    // The path count goes first so that each index exists when its path is set: a source with two
    // paths gives SetPathCount(2), then paths 0 and 1.
    AddCollider<Physics::PolygonCollider2D>([](const auto& original, auto& copy) {
      copy.SetPathCount(original.PathCount());
      for (std::size_t i = 0; i < original.PathCount(); ++i) copy.SetPath(i, original.Path(i));
    });
    AddCollider<Physics::BoxCollider2D>([](const auto& original, auto& copy) {
      copy.SetSize(original.Size());
      copy.SetOffset(original.Offset());
    });
    AddCollider<Physics::CircleCollider2D>([](const auto& original, auto& copy) {
      copy.SetRadius(original.Radius());
      copy.SetOffset(original.Offset());
    });
    AddCollider<Physics::CapsuleCollider2D>([](const auto& original, auto& copy) {
      copy.SetSize(original.Size());
      copy.SetOffset(original.Offset());
      copy.SetDirection(original.Direction());
    });
  }

  template <class T>
  void Add(EngineObjectCopy::ComponentCopy copy) {
    // Assignment through the key means that a second entry for a type replaces the first instead
    // of being ignored.
    copies[typeid(T)] = std::move(copy);
  }
  // Through Copied, with the function that copies the type's own values.
  template <class T, class Values>
  void AddCopied(Values values) {
    // The lambda keeps its own copy of the values function, as the table outlives the constructor
    // call that passed it in.
    Add<T>([values](const Component& source, SceneObject& destination) { Copied<T>(source, destination, values); });
  }
  // The collider's shape through the function, then what every collider has.
  template <class T, class Shape>
  void AddCollider(Shape shape) {
    AddCopied<T>([shape](const T& original, T& copy) {
      shape(original, copy);
      CopyCollider(original, copy);
    });
  }
};

// Built on first use, so a Register call made during static initialisation already finds the
// built-in entries and can replace them.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void CopyInto(const SceneObject& source, SceneObject& copy) {
  Registry& registry = TheRegistry();
  copy.SetLayer(source.Layer());
  for (std::size_t i = 0; i < source.ComponentCount(); ++i) {
    const Component& component = *source.ComponentAt(i);
    // typeid on the reference gives the dynamic type, and the lookup is exact: a class derived
    // from a registered one needs its own entry, or it is left out with the warning below.
    const auto found = registry.copies.find(typeid(component));
    if (found == registry.copies.end()) {
      Debug::LogWarning(std::string("TambleEngine.DataType.Native.Utility.EngineObjectCopy.Clone: No copy for a ") +
                        typeid(component).name() + " on " + source.Name() + "; it is left out.");
      continue;
    }
    found->second(component, copy);
  }
  for (std::size_t i = 0; i < source.ChildCount(); ++i) {
    const SceneObject& child = *source.Child(i);
    SceneObject* childCopy = SceneObject::Create(child.Name(), &copy);
    // The child gets its own activity flag before it is filled. That wakes nothing early, because
    // the root above it is still inactive.
    childCopy->SetActive(child.ActiveSelf());
    CopyInto(child, *childCopy);
  }
}

}  // namespace

SceneObject* EngineObjectCopy::Clone(const SceneObject& source, SceneObject* parent) {
  SceneObject* copy = SceneObject::Create(source.Name(), parent);
  // Inactive while it is built, so that no component wakes before its siblings and children exist.
  // The source's own flag is put back at the end, so a clone of an inactive object stays inactive.
  copy->SetActive(false);
  CopyInto(source, *copy);
  copy->SetActive(source.ActiveSelf());
  return copy;
}

// Replaces a built-in copy of the same type. The function must add the component to the
// destination and set its enabled flag, since CopyInto does neither.
void EngineObjectCopy::Register(std::type_index type, ComponentCopy copy) { TheRegistry().copies[type] = std::move(copy); }

void EngineObjectCopy::SetPropertyBlockCopy(PropertyBlockCopy copy) { TheRegistry().propertyBlockCopy = std::move(copy); }

// An empty function tests false and selects the built-in copy. Clone does not pass through here:
// CopyRenderer copies the block for it.
void EngineObjectCopy::CopyPropertyBlock(const SceneObject& source, SceneObject& destination) {
  if (const auto& copy = TheRegistry().propertyBlockCopy) {
    copy(source, destination);
  } else {
    CopyRendererBlock(source, destination);
  }
}

}  // namespace TambleEngine::DataType::Native::Utility
