/*
 * Edits one script's name and source through text fields and writes them back when the page
 * reports success. OnEnter loads both from the script, making one first if none was set; typing
 * and CheckCode then keep currentCode in step with the code field. ReportBack checks the source,
 * asks about a broken one, and stores code and name before it clears the page's copies. Until
 * StoreCode runs, edits to the source stay in the page.
 */
#include "editor/tabs/GetScriptDataTab.h"

#include <string>

#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "editing/ScriptMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIPage.h"
#include "widgets/ConfirmScreen.h"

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
    // Only direct children are searched and the first with a text field wins, so a code field
    // placed before the name field would be taken for it.
    for (std::size_t i = 0; root && i < root->ChildCount() && !nameInputField; ++i) {
      nameInputField = root->Child(i)->GetComponent<Platform::UI::TextField>();
    }
  }
  if (!nameInputField) {
    Debug::LogError(GetSceneObject().Name() + " didn't have its nameInputField assigned. Please create one.");
  }
  // Without this guard a second run would add another change listener to the code field.
  if (controlsWired) return;
  controlsWired = true;
  // The callbacks hold a handle and test it first, because they can outlive the tab.
  const Platform::Engine::Handle<GetScriptDataTab> self(this);
  if (ButtonInterface* button = checkButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->CheckCode();
    });
  }
  if (Platform::UI::TextField* field = codeInputField.Get()) {
    field->SetLineType(Platform::UI::TextField::LineType::MultiLineNewline);
    field->OnValueChanged().Add([self](const std::string& text) {
      if (!self) return;
      self->currentCode = text;
      // Agreement to keep broken code covers just the text it was given for, so an edit withdraws
      // it.
      self->brokenCodeConfirmed = false;
    });
  }
}

std::string GetScriptDataTab::Describe(const SourceError& error) {
  return error.line > 0 ? "Line " + std::to_string(error.line) + ": " + error.message : error.message;
}

std::optional<GetScriptDataTab::SourceError> GetScriptDataTab::CheckCode() {
  // Read from the field again, since text set without notification doesn't reach the listener.
  // With no field, the source last loaded is checked.
  if (const Platform::UI::TextField* field = codeInputField.Get()) currentCode = field->Text();
  std::optional<SourceError> error = DataType::Scripting::Lua::SourceCheck::Check(currentCode);
  ShowStatus(error ? Describe(*error) : std::string(compilesText), !error);
  return error;
}

void GetScriptDataTab::ShowStatus(const std::string& text, bool fine) {
  Platform::UI::Label* label = codeStatusText.Get();
  if (!label) return;
  label->SetText(text);
  label->SetColor(fine ? Platform::UI::Palette::Success : Platform::UI::Palette::Danger);
}

void GetScriptDataTab::StoreCode() {
  if (!currentScriptData || currentCode == currentScriptData->GetCode()->code) return;
  // Scans into a copy, so the script's code changes in the single SetCode call. Unchanged source
  // has returned above and is not scanned again.
  Edit::ScriptMetaData scanned = currentScriptData->GetScriptMetaData();
  scanned.LoadFromSource(currentCode);
  currentScriptData->SetCode(scanned);
}

void GetScriptDataTab::OnEnter() {
  UIObject::OnEnter();
  if (!currentScriptData) {
    if (Edit::Project* project = EditorManager::EditingProject()) {
      // A script just made carries its class's name, which is no name for a player to read.
      currentScriptData = &project->Create<Edit::ScriptData>();
      currentScriptData->SetName(defaultScriptName);
    }
  }
  if (!currentScriptData) return;
  if (currentScriptData->GetName().empty()) currentScriptData->SetName(defaultScriptName);
  if (Platform::UI::TextField* field = nameInputField.Get()) field->SetTextWithoutNotify(currentScriptData->GetName());
  currentCode = currentScriptData->GetCode()->code;
  brokenCodeConfirmed = false;
  if (Platform::UI::TextField* field = codeInputField.Get()) field->SetTextWithoutNotify(currentCode);
  // A stored source that does not compile says so at once.
  const std::optional<SourceError> error = DataType::Scripting::Lua::SourceCheck::Check(currentCode);
  ShowStatus(error ? disabledText + Describe(*error) : std::string(), !error);
}

// With broken code this runs twice. The first SUCCESS opens the dialog and returns with nothing
// stored; agreeing sets the flag and calls again, which skips the check and stores. Declining
// leaves the page open. If no dialog can be made, the code is stored without asking.
void GetScriptDataTab::ReportBack(State state) {
  if (state == State::SUCCESS && currentScriptData && codeInputField && !brokenCodeConfirmed) {
    if (const std::optional<SourceError> error = CheckCode()) {
      if (ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(confirmTemplate)) {
        // Stored only once the player keeps it; otherwise the page stays.
        const Platform::Engine::Handle<GetScriptDataTab> self(this);
        dialog->Set(
            std::string(storeBrokenText) + "\n" + Describe(*error),
            [self] {
              if (!self) return;
              self->brokenCodeConfirmed = true;
              self->ReportBack(State::SUCCESS);
            },
            [] {});
        return;
      }
    }
  }
  brokenCodeConfirmed = false;
  // A script made on entry belongs to the project from then on, kept when the page is cancelled.
  if (state == State::SUCCESS && currentScriptData) {
    if (const Platform::UI::TextField* code = codeInputField.Get()) currentCode = code->Text();
    // Has to come before CloseBlockly, which empties currentCode; the other way round an empty
    // source would be stored.
    StoreCode();
    const Platform::UI::TextField* field = nameInputField.Get();
    // With no name field the name becomes empty, and OnEnter later replaces an empty name by the
    // default.
    currentScriptData->SetName(field ? field->Text() : std::string());
  }
  // The page is done with the texts, whichever way it was left.
  CloseBlockly();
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
