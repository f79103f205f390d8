// The edit-time camera resource; it stores nothing more.
#pragma once

#include "level/Camera.h"

namespace TambleEngine::Edit {

class Camera : public Play::Camera {
public:
  using Play::Camera::Camera;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Camera"; }
};

}  // namespace TambleEngine::Edit
