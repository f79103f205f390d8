// The editor's side of the new-blueprint wizard: the project open in the
// editor, its main editing page, and placing a finished blueprint's
// instance at a viewport point of the world camera, pulled inside the
// editor bounds. Installed with the editor scene.
#pragma once

#include "photo/pages/CreateBlueprintHost.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorWizardHost final : public CreateBlueprintHost {
public:
  Edit::Project* EditingProject() override;
  UIObject* EditingPage() override;
  void PlaceNewInstance(Edit::Blueprint& blueprint, Platform::UI::Vector2 viewportPosition) override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
