// An orthographic camera carried by a scene object: the object's world
// position (x, y, and z for depth) and z angle place the view, and the
// component's enabled state switches the camera on and off.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"

namespace Platform::Render {

class CameraComponent final : public Engine::Component {
public:
  // The view, placed where the object is now.
  Camera& View();
  const Camera& View() const;

private:
  void Place() const;

  mutable Camera camera_;
};

}  // namespace Platform::Render
