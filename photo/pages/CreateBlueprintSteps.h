// What the photo step pages need of the new-blueprint wizard that holds
// them: going back one step (from the photo step to the origin choice, or
// out of the wizard from its first step). The wizard page implements it.
#pragma once

namespace TambleEngine::GraphicalInterface::Editor {

class CreateBlueprintSteps {
public:
  virtual ~CreateBlueprintSteps() = default;
  virtual void BackOneStep() = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
