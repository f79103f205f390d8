/*
 * Saves and restores a camera's view size and attaches the camera to a game object. A document
 * without "size" leaves the value as it was, 10 for a new camera.
 */
#include "level/Camera.h"

#include "engine_objects/GameObject.h"
#include "foundation/JUtility.h"

namespace TambleEngine::Play {

void Camera::SetSize(float value) {
  size = value;
  OnChange();
}

Json Camera::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  object["size"] = size;
  return object;
}

void Camera::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  Utility::JUtility::Get(token, "size", size);
}

bool Camera::ApplyTo(DataType::GameObject& gameObject) {
  gameObject.SetCamera(this);
  return true;
}

}  // namespace TambleEngine::Play
