/*
 * Shows copies of one script's declared variables and sends the player on to the script page and
 * back. Set must supply the script before the page is entered; without one OnEnter only empties
 * the list. OnEnter wraps a copy of each default in a DeclaredVariableView and hands the list to
 * the shelf. EditScriptData swaps the action in this page's report callback for one that returns
 * here, keeping the former action for this page's own report.
 */
#include "editor/tabs/EditScriptDataTab.h"

#include <string>

#include "editing/ScriptData.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "foundation/Debug.h"
#include "level/Scripting/ScriptVariable.h"
#include "platform/engine/SceneObject.h"
#include "shell/pages/UIPage.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using DataType::Scripting::ScriptVariable;

// A declared variable as the page shows it: a copy of its default, so that
// a script rebuilt meanwhile (a new source) leaves the card intact; only
// read here.
class DeclaredVariableView final : public Shelf::ScriptVariableView {
public:
  // The copy must not be null, as the getters read through it unchecked; OnEnter leaves out
  // variables that give no copy.
  explicit DeclaredVariableView(std::unique_ptr<ScriptVariable> initialCopy) : copy(std::move(initialCopy)) {}

  const std::string& GetName() const override { return copy->GetName(); }
  ValueKind Kind() const override {
    const ScriptVariable::Type type = copy->GetValueType();
    if (type == typeid(float)) return ValueKind::Number;
    if (type == typeid(std::string)) return ValueKind::Text;
    if (type == typeid(bool)) return ValueKind::OnOff;
    return ValueKind::Other;
  }
  float Number() const override { return Get<float>(); }
  std::string Text() const override { return Get<std::string>(); }
  bool OnOff() const override { return Get<bool>(); }
  std::shared_ptr<ScriptVariableView> Copy() const override {
    return std::make_shared<DeclaredVariableView>(copy->Copy());
  }

private:
  template <class T>
  T Get() const {
    // The value is held in a local because get_if points into it. Asking for the wrong type gives
    // that type's empty value: Number() on a text variable returns 0.
    const ScriptVariable::HostValue value = copy->GetValue();
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : T{};
  }

  std::unique_ptr<ScriptVariable> copy;
};

}  // namespace

void EditScriptDataTab::OnInit() {
  UIObject::OnInit();
  if (scriptVariableShelf) return;
  UIPage* page = MyUIPage();
  if (!page) return;
  // A shelf assigned beforehand wins; otherwise the first one found among the page's children is
  // taken and the rest are ignored.
  for (ScriptVariableShelf* shelf : page->GetSceneObject().GetComponentsInChildren<ScriptVariableShelf>()) {
    scriptVariableShelf = shelf;
    break;
  }
}

void EditScriptDataTab::OnEnter() {
  UIObject::OnEnter();
  currentScriptVariableList.clear();
  if (!currentScriptData) return;
  for (const auto& [type, variables] : currentScriptData->GetVariables()) {
    for (const Play::ScriptDataContent::VariableData* data : variables) {
      if (auto copy = data->GetVariable().Copy()) {
        currentScriptVariableList.push_back(std::make_shared<DeclaredVariableView>(std::move(copy)));
      }
    }
  }
  if (ScriptVariableShelf* shelf = scriptVariableShelf.Get()) {
    shelf->SetScriptVariables(currentScriptVariableList, currentScriptData->GetName() + shelfNameSuffix);
    shelf->DrawGraphics();
  }
}

void EditScriptDataTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (currentScriptData) currentScriptData->OnChange();
}

void EditScriptDataTab::EditScriptData() {
  GetScriptDataTab* page = scriptPage.Get();
  if (!page) {
    Debug::LogError(std::string(className) + ": The script page wasn't assigned, please assign it.");
    return;
  }
  // The report of the script page leads back here, and this page then
  // reports to whoever opened it, as before.
  if (!GetReportCallback()) SetReportCallback(std::make_shared<ReportCallback>());
  const std::shared_ptr<ReportCallback>& own = GetReportCallback();
  // The former action moves into a callback object of its own before the next statement overwrites
  // it; sharing the same object instead would make the return action lead to itself and lose
  // whoever opened this page.
  auto kept = std::make_shared<ReportCallback>(own->callback);
  const Platform::Engine::Handle<EditScriptDataTab> self(this);
  own->callback = [self, kept](ReportCallback::ReportCallbackState) {
    if (self) self->GoTo(kept, nullptr);
  };
  page->Set(currentScriptData);
  page->GoTo();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
