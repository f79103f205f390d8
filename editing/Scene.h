// The edit-time scene: the scene the editor shows; it stores nothing more.
#pragma once

#include "level/Scene.h"

namespace TambleEngine::Edit {

class Scene : public Play::Scene {
public:
  using Play::Scene::Scene;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Scene"; }
};

}  // namespace TambleEngine::Edit
