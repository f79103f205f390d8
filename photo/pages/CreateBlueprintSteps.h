// What the photo step pages need of the new-blueprint wizard that holds
// them: going back one step (from the photo step to the origin choice, or
// out of the wizard from its first step). The wizard page implements it.
#pragma once

#include <string>

#include "foundation/Debug.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class CreateBlueprintSteps {
public:
  virtual ~CreateBlueprintSteps() = default;
  virtual void BackOneStep() = 0;

  // Steps back the nearest wizard above the page; without one the page
  // reports FAILED.
  static void BackFrom(UIObject& page, const std::string& pageClassName) {
    for (UIObject* above = page.GetParent(); above; above = above->GetParent()) {
      if (auto* wizard = dynamic_cast<CreateBlueprintSteps*>(above)) {
        wizard->BackOneStep();
        return;
      }
    }
    Debug::LogError(pageClassName + ".BackCreateBlueprint: No wizard holds this page.");
    page.ReportBack(false);
  }
};

}  // namespace TambleEngine::GraphicalInterface::Editor
