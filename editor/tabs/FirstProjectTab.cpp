#include "editor/tabs/FirstProjectTab.h"

#include <string>

#include "editor/workspace/EditorProgressionServices.h"
#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface::Editor {

void FirstProjectTab::CreateFirstProject() { EditorProgressionServices::Current().CreateTabNewProject(true); }

void FirstProjectTab::OnInit() {
  UIObject::OnInit();
  if (!createButton) {
    Debug::LogError(std::string(fullClassName) + ": Variable wasn't assigned.");
    return;
  }
  createButton->SetOnClick([] { CreateFirstProject(); });
}

void FirstProjectTab::OnClear() {
  // The button may outlive the page's wiring; it must not start a project for a page that is gone.
  if (createButton) createButton->SetOnClick({});
  UIObject::OnClear();
}

void FirstProjectTab::OnEnter() {
  UIObject::OnEnter();
  EditorProgressionServices::Current().MarkCreateTabSelected();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
