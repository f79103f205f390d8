// The variable editor of one placed object: its name and one entry per
// exposed number, text or on/off variable of its behaviour's scripts.
// Tapping an entry edits its copy (a slider for numbers, a text dialog for
// texts, a toggle for on/off values, the next letter for a colour
// channel); confirming writes every entry back into the very value it was
// made from, cancelling drops the edits. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/EditorShelves.h"
#include "widgets/InputVariableInterface.h"

namespace TambleEngine::Edit {
class Project;
}  // namespace TambleEngine::Edit
namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class ScriptVariableEditTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ScriptVariableEditTab>();
  static constexpr const char* shelfName = "ScriptVariableShelf";
  static constexpr float letterTime = 0.01f;
  static constexpr int maxTextLength = 70;

  void Set(Play::Instance* value) { instance = value; }
  Play::Instance* GetInstance() const { return instance; }
  // How often the page was entered for that project in a row; 0 for any other.
  static int GetEditorEnterCount(const Edit::Project* project);

  void ReportBack(State state) override;
  using UIObject::ReportBack;
  void OnClickVariable(const std::shared_ptr<Shelf::BaseContent>& item);
  void DisplayDescription(const Shelf::VariableDataView* data);
  const std::string& ShownDescription() const { return shownDescription; }
  InputVariableInterface* LastInterfaceClicked() const { return lastInterfaceClicked.Get(); }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RawImage> resourceDisplayImage;
  Platform::Engine::Handle<Platform::UI::Label> resourceNameText;
  Platform::Engine::Handle<ScriptVariableShelf> variableShelf;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> cancelButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> descriptionGraphics;
  Platform::Engine::Handle<Platform::UI::Label> descriptionText;

protected:
  void OnInit() override;
  void OnEnter() override;

private:
  void HandleScriptVariables();
  void ClickNumberVariable(InputVariableInterface& entry);
  void ClickTextVariable(InputVariableInterface& entry);

  Play::Instance* instance = nullptr;
  Platform::Engine::RoutineHandle descriptionTextCo;
  Platform::Engine::Handle<InputVariableInterface> lastInterfaceClicked;
  std::string shownDescription;

  static bool IsLastProject(const Edit::Project* project);

  static inline const Edit::Project* lastProject = nullptr;
  static inline std::string lastProjectName;
  static inline int editorEnterCount = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
