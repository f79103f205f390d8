/*
 * Extends the base editing page with its own navigation buttons, a wider colour-sampling rule and
 * the script tool. Both overriding steps call the base version first and add to its result: the
 * base clears the toolbar before the script tool is decided, and registers the shared tools before
 * the script action is added.
 */
#include "editor/workspace/WorldEditorAdvanced.h"

#include <string>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/ToolBarManager.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "play_screen/ThemeManager.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

bool WorldEditorAdvanced::CanColorSample() const {
  const Play::Instance* selected = InstanceHandler::CurrentInstance();
  // The selection is checked first, so a true result also guarantees a current instance, which the
  // base page's sampling step relies on.
  return selected && Play::TagItem::Contains(selected->GetTag(), TAG::Editable);
}

void WorldEditorAdvanced::OnInit() {
  WorldEditorBase::OnInit();
  if (ButtonInterface* button = createResourceButton.Get()) {
    button->SetOnClick([this] { GoToNewResource(); });
  } else {
    Debug::LogError(FullClassName() + unassignedText);
  }
  if (ButtonInterface* button = themeSelectionButton.Get()) button->SetOnClick([this] { GoToThemeSelection(); });
  if (ButtonInterface* button = resourceLibraryButton.Get()) button->SetOnClick([this] { GoToResourceLibrary(); });
}

void WorldEditorAdvanced::DecideToolbarButtons() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  // Must be read before the base call, which stores the current selection as the last one;
  // afterwards the two would compare equal.
  const bool changed = selected != LastToolbarInstance();
  WorldEditorBase::DecideToolbarButtons();
  DecideVariableEditorAction(selected, changed);
  // The script tool stands for the info bar's variable-editor button.
  if (ToolBarManager* toolbar = ToolBarManager::Instances().empty() ? nullptr : ToolBarManager::Instance()) {
    // Comes after the base call, which has switched every tool off.
    toolbar->toolLayout.behaviourViewerButton.Active(selected && InstanceInfoBar::HasVariableEditorAction());
  }
  // The base call has already refreshed the buttons, but with the script tool still off; this
  // second call carries the new decision to its widget.
  ToolBarManager::Show(true);
}

void WorldEditorAdvanced::OnEnter() {
  WorldEditorBase::OnEnter();
  ToolBarManager::SetBehaviorViewerButton([] { InstanceInfoBar::ClickVariableEditor(); });
  UpdateButtonsVisualCue();
  UpdateFrameBounds(EditorManager::GetStartEditorBounds());
  Edit::Project* project = EditorManager::EditingProject();
  // Only a project without a theme gets NORMAL; a theme chosen earlier stays untouched when the
  // page is entered again.
  if (project && project->GetThemeType() == static_cast<int>(ThemeManager::ThemeType::NONE)) {
    const auto metaData = EditorManager::EditingProjectMetaData();
    const Play::ProjectType type = metaData ? metaData->projectType : Play::ProjectType::ADVANCED;
    ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::NORMAL, type, project, 1.0f);
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
