#include "editor/tabs/GetScriptDataTab.h"

#include <string>

#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "editor/workspace/EditorManager.h"
#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIPage.h"

namespace TambleEngine::GraphicalInterface::Editor {

Edit::ScriptData* GetScriptDataTab::Get() const {
  if (!currentScriptData) Debug::LogError(GetSceneObject().Name() + " tried calling Get, but its value was null.");
  return currentScriptData;
}

void GetScriptDataTab::OnInit() {
  UIObject::OnInit();
  if (!nameInputField) {
    UIPage* page = MyUIPage();
    Platform::UI::RectTransform* area = page ? page->ContentAreaRoot() : nullptr;
    Platform::Engine::SceneObject* root = area ? &area->GetSceneObject() : (page ? &page->GetSceneObject() : nullptr);
    for (std::size_t i = 0; root && i < root->ChildCount() && !nameInputField; ++i) {
      nameInputField = root->Child(i)->GetComponent<Platform::UI::TextField>();
    }
  }
  if (!nameInputField) {
    Debug::LogError(GetSceneObject().Name() + " didn't have its nameInputField assigned. Please create one.");
  }
}

void GetScriptDataTab::OnEnter() {
  UIObject::OnEnter();
  if (!currentScriptData) {
    if (Edit::Project* project = EditorManager::EditingProject()) {
      currentScriptData = &project->Create<Edit::ScriptData>();
      madeScriptData = currentScriptData;
    }
  }
  if (!currentScriptData) return;
  if (currentScriptData->GetName().empty()) currentScriptData->SetName(defaultScriptName);
  if (Platform::UI::TextField* field = nameInputField.Get()) field->SetTextWithoutNotify(currentScriptData->GetName());
}

void GetScriptDataTab::ReportBack(State state) {
  Edit::ScriptData* made = madeScriptData;
  madeScriptData = nullptr;
  if (state == State::SUCCESS) {
    if (currentScriptData) {
      const Platform::UI::TextField* field = nameInputField.Get();
      currentScriptData->SetName(field ? field->Text() : std::string());
    }
  } else if (made && made == currentScriptData && made->GetReferenceCount() == 0) {
    // A cancelled new script would otherwise stay in the project, unnamed
    // and unused, and be written out with the next save.
    currentScriptData = nullptr;
    made->Remove(false);
  }
  UIObject::ReportBack(state);
}

void GetScriptDataTab::OnBack() {
  UIObject::OnBack();
  CloseBlockly();
}

void GetScriptDataTab::CloseBlockly() {
  currentCode.clear();
  currentWorkspace.clear();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
