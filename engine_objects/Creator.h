// The factory through which every other subsystem makes data types. It hands
// out engine-backed objects typed as their engine-neutral bases; the caller
// owns each object and releases it with Destroy.
//
// Kinds whose engine-backed classes live in layers built on this one (game
// objects over engine scene objects, running scripts over the interpreter)
// are registered by those layers at start-up; asking for an unregistered kind
// throws std::logic_error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine_objects/Curve.h"

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::DataType {

class AnimationClip;
class AudioClip;
class GameObject;
class Geometry;
class Mesh;
class Overlap;
class ParticleEffect;
class Quad;
class Ray;
class RenderTexture;
class Texture2D;
class Vector2;
class Vector3;
class Vector4;
namespace Scripting {
class ObjectScript;
}

class Creator {
public:
  struct GameObjectFactories {
    // Builds the engine object at once with the components the resource types need.
    std::function<std::unique_ptr<DataType::GameObject>(std::uint32_t guid, std::span<const std::type_index> resourceTypes)>
        withInternal;
    // No engine object yet.
    std::function<std::unique_ptr<DataType::GameObject>(std::uint32_t guid)> withoutInternal;
  };

  struct ScriptFactories {
    // A running script with an interpreter of its own, bound to the object.
    std::function<std::unique_ptr<Scripting::ObjectScript>(const std::string& name, DataType::GameObject& gameObject)> script;
    // A script without an interpreter that only carries a stored state.
    std::function<std::unique_ptr<Scripting::ObjectScript>(const std::string& name, DataType::GameObject* gameObject)>
        stateHolder;
  };

  static std::unique_ptr<DataType::Vector2> Vector2(float x, float y);
  static std::unique_ptr<DataType::Vector3> Vector3(float x, float y, float z);
  static std::unique_ptr<DataType::Vector4> Vector4(float x, float y, float z, float w);
  // The crop quad of a whole sheet: (0, 0), (0, 1), (1, 1), (1, 0).
  static std::unique_ptr<DataType::Quad> Quad();
  static std::unique_ptr<DataType::Curve> Curve(DataType::Curve::CurveType type);

  // Empty path: a texture without engine texture (encode NONE, bilinear);
  // otherwise the built-in texture of that catalogue name.
  static std::unique_ptr<DataType::Texture2D> Texture2D(const std::string& path);
  // PNG or JPEG bytes decoded into a new texture kept as PNG, without mip
  // chain, bilinear; bytes that do not decode give an empty texture object.
  static std::unique_ptr<DataType::Texture2D> Texture2D(const std::vector<std::uint8_t>& data);
  // A render target of the screen's size, no depth buffer.
  static std::unique_ptr<DataType::RenderTexture> RenderTexture();
  // Without an engine mesh.
  static std::unique_ptr<DataType::Mesh> Mesh();
  // Empty path: without a clip; otherwise the built-in clip of that name.
  static std::unique_ptr<DataType::AnimationClip> AnimationClip(const std::string& path);
  // Without a clip.
  static std::unique_ptr<DataType::AudioClip> AudioClip();
  // Empty path: without a particle system; otherwise a pooled copy of the
  // effect template of that name.
  static std::unique_ptr<DataType::ParticleEffect> ParticleEffect(const std::string& path);

  static std::unique_ptr<DataType::GameObject> GameObjectWithInternal(std::uint32_t guid,
                                                            std::span<const std::type_index> resourceTypes);
  static std::unique_ptr<DataType::GameObject> GameObjectWithoutInternal(std::uint32_t guid);
  // Wraps an existing engine object (given a GameObjectLink first) as an
  // engine-backed game object.
  static std::unique_ptr<DataType::GameObject> GameObject(std::uint32_t guid, Platform::Engine::SceneObject& engineObject);
  // An empty engine-backed geometry.
  static std::unique_ptr<DataType::Geometry> Geometry();
  // The engine-backed query services (the singletons of Overlap and Ray).
  static std::unique_ptr<DataType::Overlap> Overlap();
  static std::unique_ptr<DataType::Ray> Ray();
  static std::unique_ptr<Scripting::ObjectScript> Script(const std::string& name, DataType::GameObject& gameObject);
  static std::unique_ptr<Scripting::ObjectScript> ScriptStateHolder(const std::string& name, DataType::GameObject* gameObject);

  // Filled by the engine-backed game object layer and by the script system.
  static void RegisterGameObjects(GameObjectFactories factories);
  static void RegisterScripts(ScriptFactories factories);
};

}  // namespace TambleEngine::DataType
