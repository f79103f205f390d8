/*
 * Builds engine-backed data types and returns them as their engine-neutral bases, so callers need
 * none of the Native headers. Vectors, media, geometry and queries are constructed here directly.
 * Scripts, and game objects asked for by guid alone, come from factories held in one process-wide
 * registry, which other layers fill through RegisterGameObjects and RegisterScripts. Registration
 * has to come before the first such request, because an empty slot makes the request throw.
 */
#include "engine_objects/Creator.h"

#include <stdexcept>

#include "engine_objects/GameObject.h"
#include "engine_objects/Native/AnimationClip.h"
#include "engine_objects/Native/AudioClip.h"
#include "engine_objects/Native/Curve.h"
#include "engine_objects/Native/Mesh.h"
#include "engine_objects/Native/ParticleEffect.h"
#include "engine_objects/Native/RenderTexture.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/Overlap.h"
#include "engine_objects/Native/Ray.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "platform/engine/SceneObject.h"
#include "engine_objects/Native/Vector2.h"
#include "engine_objects/Native/Vector3.h"
#include "engine_objects/Native/Vector4.h"
#include "engine_objects/Quad.h"
#include "engine_objects/Scripting/ObjectScript.h"
#include "foundation/Debug.h"

namespace TambleEngine::DataType {
namespace {

struct Registry {
  Creator::GameObjectFactories gameObjects;
  Creator::ScriptFactories scripts;
};

// The registry is a function-local static, built on the first call, so a layer may register from
// its own static initialiser whatever order the source files are initialised in. Access to its
// contents takes no lock.
Registry& Factories() {
  static Registry registry;
  return registry;
}

template <class Factory>
const Factory& Registered(const Factory& factory, const char* operation) {
  // Calling an empty std::function would throw std::bad_function_call without telling which kind
  // was asked for; this check comes first and names the operation.
  if (!factory) {
    throw std::logic_error(std::string("TambleEngine.DataType.Creator.") + operation +
                           ": No engine-backed kind is registered.");
  }
  return factory;
}

}  // namespace

std::unique_ptr<DataType::Vector2> Creator::Vector2(float x, float y) { return std::make_unique<Native::Vector2>(x, y); }

std::unique_ptr<DataType::Vector3> Creator::Vector3(float x, float y, float z) {
  return std::make_unique<Native::Vector3>(x, y, z);
}

std::unique_ptr<DataType::Vector4> Creator::Vector4(float x, float y, float z, float w) {
  return std::make_unique<Native::Vector4>(x, y, z, w);
}

std::unique_ptr<DataType::Quad> Creator::Quad() {
  // Inside Creator the name Vector2 means the factory function, not the type, so every corner is a
  // new engine-backed vector whose ownership passes to the quad.
  return std::make_unique<DataType::Quad>(Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0));
}

std::unique_ptr<DataType::Curve> Creator::Curve(DataType::Curve::CurveType type) {
  return std::make_unique<Native::Curve>(type);
}

std::unique_ptr<DataType::Texture2D> Creator::Texture2D(const std::string& path) {
  if (path.empty()) {
    return std::make_unique<Native::Texture2D>(nullptr, false, DataType::Texture2D::Encode::NONE,
                                               DataType::Texture2D::FilterMode::BILINEAR);
  }
  return std::make_unique<Native::Texture2D>(path);
}

std::unique_ptr<DataType::Texture2D> Creator::Texture2D(const std::vector<std::uint8_t>& data) {
  auto decoded = Native::Texture2D::Utility::DecodeImage(data);
  // A failed decode is only logged. The null result still goes into the texture object, so the
  // caller gets a non-null pointer and cannot detect the failure by testing it.
  if (!decoded) Debug::LogWarning("TambleEngine.DataType.Creator.Texture2D: Unable to decode image.");
  return std::make_unique<Native::Texture2D>(std::move(decoded), false, DataType::Texture2D::Encode::PNG,
                                             DataType::Texture2D::FilterMode::BILINEAR);
}

std::unique_ptr<DataType::RenderTexture> Creator::RenderTexture() {
  return std::make_unique<Native::RenderTexture>(nullptr, 0);
}

std::unique_ptr<DataType::Mesh> Creator::Mesh() { return std::make_unique<Native::Mesh>(); }

std::unique_ptr<DataType::AnimationClip> Creator::AnimationClip(const std::string& path) {
  // The typed null pointer selects the constructor that takes a clip, not the one that takes a
  // catalogue name.
  if (path.empty()) return std::make_unique<Native::AnimationClip>(std::shared_ptr<const Native::AnimationClip::EngineClip>());
  return std::make_unique<Native::AnimationClip>(path);
}

std::unique_ptr<DataType::AudioClip> Creator::AudioClip() { return std::make_unique<Native::AudioClip>(nullptr); }

std::unique_ptr<DataType::ParticleEffect> Creator::ParticleEffect(const std::string& path) {
  if (path.empty()) return std::make_unique<Native::ParticleEffect>(std::shared_ptr<Native::EngineParticleSystem>());
  return std::make_unique<Native::ParticleEffect>(path);
}

std::unique_ptr<GameObject> Creator::GameObjectWithInternal(std::uint32_t guid,
                                                            std::span<const std::type_index> resourceTypes) {
  // The span only refers to the caller's array, so a factory that needs the types after this call
  // must copy them.
  return Registered(Factories().gameObjects.withInternal, "GameObjectWithInternal")(guid, resourceTypes);
}

std::unique_ptr<GameObject> Creator::GameObjectWithoutInternal(std::uint32_t guid) {
  return Registered(Factories().gameObjects.withoutInternal, "GameObjectWithoutInternal")(guid);
}

std::unique_ptr<DataType::GameObject> Creator::GameObject(std::uint32_t guid, Platform::Engine::SceneObject& engineObject) {
  // The link is attached before the wrapper is built, and only when absent, so wrapping an object
  // that already carries one does not add a second.
  if (!engineObject.GetComponent<Native::Utility::GameObjectLink>()) {
    engineObject.AddComponent<Native::Utility::GameObjectLink>();
  }
  return std::make_unique<Native::GameObject>(guid, engineObject);
}

std::unique_ptr<DataType::Geometry> Creator::Geometry() { return std::make_unique<Native::Geometry>(); }
std::unique_ptr<DataType::Overlap> Creator::Overlap() { return std::make_unique<Native::Overlap>(); }
std::unique_ptr<DataType::Ray> Creator::Ray() { return std::make_unique<Native::Ray>(); }

std::unique_ptr<Scripting::ObjectScript> Creator::Script(const std::string& name, DataType::GameObject& gameObject) {
  return Registered(Factories().scripts.script, "Script")(name, gameObject);
}

std::unique_ptr<Scripting::ObjectScript> Creator::ScriptStateHolder(const std::string& name, DataType::GameObject* gameObject) {
  // Takes a pointer where Script takes a reference, because a holder may have no object:
  // GameObject::Deserialize passes null.
  return Registered(Factories().scripts.stateHolder, "ScriptStateHolder")(name, gameObject);
}

// Replaces the whole set instead of merging it: a factory left empty here makes its operation
// throw, even if an earlier call had filled it.
void Creator::RegisterGameObjects(GameObjectFactories factories) { Factories().gameObjects = std::move(factories); }

void Creator::RegisterScripts(ScriptFactories factories) { Factories().scripts = std::move(factories); }

}  // namespace TambleEngine::DataType
