// What a game object needs of a level resource handed to it through
// SetResource. The level model's resources implement it; the resource
// classes that a game object takes (drawing, behaviour, camera, controller,
// audio source) apply themselves through the object's matching Set operation.
#pragma once

#include <string>

namespace TambleEngine::DataType {

class GameObject;

class IGameObjectResource {
public:
  virtual ~IGameObjectResource() = default;

  // The short name of the resource's storage class ("Tamble", "Sound"): the
  // play-time class, also for an edit-time resource.
  virtual std::string GetResourceClassName() const = 0;
  virtual std::string GetResourceName() const = 0;
  // Calls the game object's "Set" + class name operation with itself; false
  // when the class has none.
  virtual bool ApplyTo(GameObject& gameObject) = 0;
};

}  // namespace TambleEngine::DataType
