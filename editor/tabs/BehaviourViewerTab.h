// A placed object's picture and the values of its behaviour's script
// variables, read only. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/UIObject.h"
#include "widgets/EditorShelves.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class BehaviourViewerTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::BehaviourViewerTab>();
  static constexpr const char* shelfNameSuffix = ": Variables";

  void Set(Play::Instance* instance);
  // The variables now on the shelf, in order.
  std::vector<std::shared_ptr<const Shelf::ScriptVariableView>> Get() const;

  // --- Authored data ---
  Platform::Engine::Handle<ScriptVariableShelf> scriptVariableShelf;
  // The picture, with an aspect-ratio fitter beside it.
  Platform::Engine::Handle<Platform::UI::RawImage> imageDisplay;

protected:
  void OnInit() override;
  void OnEnter() override;

private:
  Play::Instance* currentInstance = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
