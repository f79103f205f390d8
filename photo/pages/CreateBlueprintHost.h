// What the new-blueprint wizard needs of the editor that holds it: the
// project open in the editor, the advanced editing page it returns to, and
// placing one instance of a finished blueprint. The editor installs its
// own; until then nothing is open and no editing page exists.
#pragma once

#include <memory>

#include "platform/ui/Vector.h"

namespace TambleEngine::Edit {
class Blueprint;
class Project;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface {
class UIObject;
}

namespace TambleEngine::GraphicalInterface::Editor {

class CreateBlueprintHost {
public:
  virtual ~CreateBlueprintHost() = default;

  virtual Edit::Project* EditingProject() = 0;
  // The advanced editing page among the engaged pages, or none.
  virtual UIObject* EditingPage() = 0;
  // One selected instance of the blueprint at the world camera's viewport
  // point, pulled inside the editor bounds.
  virtual void PlaceNewInstance(Edit::Blueprint& blueprint, Platform::UI::Vector2 viewportPosition) = 0;

  static CreateBlueprintHost& Current();
  // None puts back the host with nothing open.
  static void Install(std::unique_ptr<CreateBlueprintHost> host);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
