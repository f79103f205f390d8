// What a game object reads of the level resources handed to it: the level
// model's drawing, behaviour, camera, sound and animation resources
// implement these, so that the object layer below the level model can use
// them without knowing their classes.
#pragma once

#include <memory>
#include <vector>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class GameObject;

namespace Scripting {
class ObjectScript;
}

// The drawn sheet: its pictures, quad mesh and collision geometry, each
// held by the resource (none when missing).
class ISheetResource {
public:
  virtual ~ISheetResource() = default;
  // The display texture, or the colour texture when there is none.
  virtual SuperDataType* GetDisplayTexture() const = 0;
  virtual SuperDataType* GetColorTexture() const = 0;
  virtual SuperDataType* GetMesh() const = 0;
  virtual SuperDataType* GetGeometry() const = 0;
  virtual bool GetContinuousCollisionDetection() const = 0;
};

// The scripts of a kind of object, in numbered layers.
class IBehaviorResource {
public:
  struct CompiledScript {
    std::unique_ptr<Scripting::ObjectScript> script;
    bool collisionFunction = false;
  };

  virtual ~IBehaviorResource() = default;
  // The physics-layer bit mask; 2147483647 leaves objects on their own layer.
  virtual int GetPhysicsLayer() const = 0;
  // The layer keys in the behaviour's order.
  virtual std::vector<int> GetScriptLayerKeys() const = 0;
  // Every script of the layer, in order, compiled into a running script for
  // the object; a handle that names no script is left out.
  virtual std::vector<CompiledScript> CompileScripts(int key, GameObject& gameObject) const = 0;
};

class ICameraResource {
public:
  virtual ~ICameraResource() = default;
  // The orthographic view size.
  virtual float GetSize() const = 0;
};

class ISoundResource {
public:
  virtual ~ISoundResource() = default;
  // The audio clip data type, or none.
  virtual SuperDataType* GetAudioClip() const = 0;
};

class IAnimationResource {
public:
  virtual ~IAnimationResource() = default;
  // The animation clip data type, or none.
  virtual SuperDataType* GetAnimationClip() const = 0;
};

}  // namespace TambleEngine::DataType
