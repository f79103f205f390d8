/*
 * Copies the object's state into the camera on every View call, so a kept reference shows later
 * moves only after another call.
 */
#include "platform/render/CameraComponent.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Platform::Render {

Camera& CameraComponent::View() {
  Place();
  return camera_;
}

const Camera& CameraComponent::View() const {
  Place();
  return camera_;
}

void CameraComponent::Place() const {
  camera_.SetEnabled(IsActiveAndEnabled());
  // Without a transform the camera keeps its last position and rotation.
  if (const Engine::Transform* transform = Engine::Transform::Of(GetSceneObject())) {
    const Engine::Vec3 position = transform->Position();
    camera_.SetPosition({position.x, position.y, position.z});
    camera_.SetRotation(transform->EulerAngles().z);
  }
}

}  // namespace Platform::Render
