// The edit-time controller: the editor sets its graphics template; it stores
// nothing more.
#pragma once

#include <string>

#include "level/Controller.h"

namespace TambleEngine::Edit {

class Controller : public Play::Controller {
public:
  using Play::Controller::Controller;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Controller"; }
  void SetPrefabPath(const std::string& path) { prefabPath = path; }
};

}  // namespace TambleEngine::Edit
