/*
 * Lets the user edit the script variables of one placed object on copies, and writes them back
 * when the page reports success. Set must supply the object before the page is entered; OnEnter
 * then builds one shelf item per variable that passes the filters in HandleScriptVariables. Each
 * item holds a view of the object's own value, while the entry drawn for it edits a copy. Taps go
 * through OnClickVariable to a toggle, a channel step or a dialog, all of which end in the entry's
 * setters. ReportBack pairs each item's live view with its entry's copy. The count of entries per
 * project is static, so it is shared by all instances of the page.
 */
#include "editor/workspace/ScriptVariableEditTab.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <variant>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/SheetPicture.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/ScriptDataContent.h"
#include "level/Scripting/ScriptVariable.h"
#include "level/Scripting/VariableInstance.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/InputDialogTemplates.h"
#include "widgets/InputScreen.h"
#include "widgets/ShelfItems.h"
#include "widgets/SliderInputScreen.h"
#include "widgets/VariableManager.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using DataType::Scripting::ScriptVariable;
using DataType::Scripting::VariableInstance;
using Kind = Shelf::ScriptVariableView::ValueKind;

// Float, string and bool map to the three editable kinds. A null variable or another value type
// gives Other, which keeps it off the shelf.
Kind KindOf(const ScriptVariable* variable) {
  if (!variable) return Kind::Other;
  const std::type_index type = variable->GetValueType();
  if (type == typeid(float)) return Kind::Number;
  if (type == typeid(std::string)) return Kind::Text;
  if (type == typeid(bool)) return Kind::OnOff;
  return Kind::Other;
}

// A script variable as the entries see it: one of the object's own values
// (the item's), or a copy that only the entry edits.
class VariableValueView final : public Shelf::ScriptVariableView {
public:
  // A view made this way reads the object's live value but cannot change it, because Put writes to
  // an owned copy only.
  explicit VariableValueView(VariableInstance& initialSource) : source(&initialSource) {}
  explicit VariableValueView(std::unique_ptr<ScriptVariable> copy) : own(std::move(copy)) {}

  const std::string& GetName() const override { return Variable() ? Variable()->GetName() : noName; }
  ValueKind Kind() const override { return KindOf(Variable()); }
  float Number() const override { return Get<float>(); }
  std::string Text() const override { return Get<std::string>(); }
  bool OnOff() const override { return Get<bool>(); }
  void SetNumber(float value) override { Put(value); }
  void SetText(const std::string& value) override { Put(value); }
  void SetOnOff(bool value) override { Put(value); }
  // The result owns its variable and has no source, so edits to it never reach the object by
  // themselves. A view without a variable gives null.
  std::shared_ptr<ScriptVariableView> Copy() const override {
    return Variable() ? std::make_shared<VariableValueView>(Variable()->Copy()) : nullptr;
  }
  VariableInstance* Source() const { return source; }
  const ScriptVariable* Variable() const { return source ? source->GetVariable() : own.get(); }

private:
  template <class T>
  T Get() const {
    // A missing variable, or one that holds another type, reads as the type's default: 0, an empty
    // text or false.
    if (!Variable()) return T{};
    const ScriptVariable::HostValue value = Variable()->GetValue();
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : T{};
  }
  // Only a copy is edited; the object's value changes on confirmation.
  template <class T>
  void Put(const T& value) {
    // Ignored for a live view and for a value of the wrong kind: SetNumber on a text copy, for
    // example, compares Text with Number and leaves the text alone.
    if (own && KindOf(own.get()) == KindOf(value)) own->SetValue(value);
  }
  static ValueKind KindOf(float) { return ValueKind::Number; }
  static ValueKind KindOf(const std::string&) { return ValueKind::Text; }
  static ValueKind KindOf(bool) { return ValueKind::OnOff; }
  // Needed beside the three overloads above: inside the class they hide the namespace's KindOf,
  // and without this one a variable pointer would convert to bool and count as OnOff.
  static ValueKind KindOf(const ScriptVariable* variable) {
    return ::TambleEngine::GraphicalInterface::Editor::KindOf(variable);
  }

  // GetName returns a reference, so the empty name must be an object that outlives the call.
  static inline const std::string noName;
  // The constructors fill one of these two: source is borrowed from the object, own belongs to the
  // view.
  VariableInstance* source = nullptr;
  std::unique_ptr<ScriptVariable> own;
};

// A variable's declared data as the entries read it.
class DeclaredDataView final : public Shelf::VariableDataView {
public:
  explicit DeclaredDataView(const Play::ScriptDataContent::VariableData& initialData) : data(&initialData) {}
  std::string CustomName() const override { return data->GetCustomName(); }
  std::string Description() const override { return data->GetDescription(); }
  float Min() const override { return data->GetMin(); }
  float Max() const override { return data->GetMax(); }
  int ExposeLevel() const override { return data->ExposeLevel(); }
  bool HasTag(const std::string& tag) const override {
    const std::string wanted[] = {tag};
    return data->HasTag(wanted);
  }

private:
  const Play::ScriptDataContent::VariableData* data;
};

// Null when the item is null, has no interface, or has one of another type; callers must test for
// it.
InputVariableInterface* EntryOf(const std::shared_ptr<Shelf::BaseContent>& item) {
  return item ? dynamic_cast<InputVariableInterface*>(item->GetBaseInterface()) : nullptr;
}

}  // namespace

bool ScriptVariableEditTab::IsLastProject(const Edit::Project* project) {
  // A project opened later may sit where the last one was: its reference name tells them apart.
  return project && project == lastProject && project->GetReferenceName() == lastProjectName;
}

// Looks at the last entered project only: going from project A to B and back to A starts again at
// 1.
int ScriptVariableEditTab::GetEditorEnterCount(const Edit::Project* project) {
  return IsLastProject(project) ? editorEnterCount : 0;
}

void ScriptVariableEditTab::OnInit() {
  UIObject::OnInit();
  const Platform::Engine::Handle<ScriptVariableEditTab> self(this);
  if (ButtonInterface* button = confirmButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->ReportBack(true);
    });
  }
  if (ButtonInterface* button = cancelButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->ReportBack(false);
    });
  }
}

void ScriptVariableEditTab::OnEnter() {
  UIObject::OnEnter();
  // Returns before the count and the shelf are touched, so entering without an object does not
  // count as a visit.
  if (!instance) {
    Debug::Log(std::string(className) + ": Null instance, returning.");
    return;
  }
  const Edit::Project* project = EditorManager::EditingProject();
  // Two entries in a row for one project count 1, then 2. Having no project never matches, so the
  // count is then set to 1 each time, though GetEditorEnterCount still answers 0 for a null
  // project.
  if (IsLastProject(project)) {
    ++editorEnterCount;
  } else {
    lastProject = project;
    lastProjectName = project ? project->GetReferenceName() : std::string();
    editorEnterCount = 1;
  }
  const Play::Blueprint* blueprint = instance->GetBlueprint();
  SheetPicture::Show(resourceDisplayImage.Get(), blueprint);
  if (Platform::UI::Label* name = resourceNameText.Get()) name->SetText(blueprint ? blueprint->GetDisplayName() : "");
  if (Platform::Engine::SceneObject* panel = descriptionGraphics.Get()) panel->SetActive(false);
  // Forgets the last tapped entry, so the first tap of this visit shows its description even if it
  // hits the same entry as before.
  lastInterfaceClicked = nullptr;
  HandleScriptVariables();
}

// Walks the object's values and finds the declaration of each one: the layer picks a script list
// of the behaviour, the index a script in it, and the name the variable in that script. A value
// that fails a step is skipped without a log. Relies on OnEnter having checked instance. Without a
// behaviour or a value list, the shelf is given an empty list.
void ScriptVariableEditTab::HandleScriptVariables() {
  ScriptVariableShelf* shelf = variableShelf.Get();
  if (!shelf) return;
  Shelf::ContentList items;
  Play::Blueprint* blueprint = instance->GetBlueprint();
  const auto* behavior =
      blueprint ? dynamic_cast<const Edit::Behavior*>(blueprint->GetResource<Play::Behavior>()) : nullptr;
  const auto* list = instance->GetVariableList();
  if (behavior && list) {
    for (VariableInstance* value : list->GetList()) {
      if (KindOf(value->GetVariable()) == Kind::Other || value->Index() < 0) continue;
      const auto scripts = behavior->GetEditScriptDataList(value->Layer());
      // With two scripts in the layer, index 1 is the last one accepted; index 2 is skipped, and
      // so is an empty slot.
      if (static_cast<std::size_t>(value->Index()) >= scripts.size() || !scripts[value->Index()]) continue;
      const Play::ScriptDataContent::VariableData* data = scripts[value->Index()]->GetVariable(value->GetName());
      // Level 0 keeps a variable hidden; from 1 upwards it gets an entry.
      if (!data || data->ExposeLevel() < 1) continue;
      const Platform::Engine::Handle<ScriptVariableEditTab> self(this);
      // The item takes the live view, which ReportBack later needs to find the value to write to.
      // The action holds the bare data pointer, so the declaration has to outlive the item.
      items.push_back(std::make_shared<Shelf::ScriptVariableContent>(
          std::make_shared<VariableValueView>(*value), std::make_shared<DeclaredDataView>(*data), [self, data] {
            if (!self) return;
            const DeclaredDataView view(*data);
            self->DisplayDescription(&view);
          }));
    }
  }
  const Platform::Engine::Handle<ScriptVariableEditTab> self(this);
  shelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& item) {
    if (self) self->OnClickVariable(item);
  });
  shelf->SetBaseContentList(std::move(items), shelfName);
}

void ScriptVariableEditTab::OnClickVariable(const std::shared_ptr<Shelf::BaseContent>& item) {
  InputVariableInterface* entry = EntryOf(item);
  // An item without an entry, or an entry without a variable, has nothing to edit.
  if (!entry || !entry->Get()) return;
  switch (entry->Get()->Kind()) {
    case Kind::Text: ClickTextVariable(*entry); break;
    case Kind::Number: ClickNumberVariable(*entry); break;
    // Toggled at once on the entry's copy, with no dialog.
    case Kind::OnOff: entry->SetOnOffValue(!entry->Get()->OnOff()); break;
    case Kind::Other: Debug::LogError(std::string(className) + ": Invalid variable type."); break;
  }
  // Tapping the same entry again still edits it but does not start its description over.
  if (entry != lastInterfaceClicked.Get()) DisplayDescription(entry->VariableData().get());
  lastInterfaceClicked = entry;
}

void ScriptVariableEditTab::ClickTextVariable(InputVariableInterface& entry) {
  InputScreen* dialog = InputScreen::CreateInputScreen(InputDialogTemplates::bigInputScreen);
  if (!dialog) return;
  // The dialog answers later, when the entry may be gone, so its callback holds a handle and tests
  // it.
  const Platform::Engine::Handle<InputVariableInterface> target(&entry);
  dialog->Set(
      "Input text for: " + entry.Get()->GetName(), 1, maxTextLength, true,
      [target](const std::optional<std::string>& text) {
        // An absent or empty text leaves the value as it was.
        if (target && text && !text->empty()) target->SetTextValue(*text);
      },
      InputScreen::KeyboardType::ASCIICapable, entry.Get()->Text(), InputScreen::InputType::NORMAL,
      InputScreen::LineType::MultiLineNewline);
}

void ScriptVariableEditTab::ClickNumberVariable(InputVariableInterface& entry) {
  if (entry.HasTag(InputVariableInterface::channelTag)) {
    // A channel variable opens no slider: each tap moves it one step, so 1 is passed on as 2.
    // HandleChannelABC gets the new number before it is stored; the letter and colour are needed
    // for the call only.
    float next = entry.Get()->Number() + 1.0f;
    std::string letter;
    Platform::Render::Color colour;
    VariableManager::HandleChannelABC(next, letter, colour);
    entry.SetNumberValue(next);
    return;
  }
  const bool clampToInt = entry.HasTag(InputVariableInterface::clampToIntTag);
  const float current = entry.Get()->Number();
  // A whole-number variable is rounded twice: here, so that a stored 2.7 starts the slider at 3,
  // and again on the chosen value, so that no fraction is stored.
  const float start = clampToInt ? VariableManager::RoundHalfEven(current) : current;
  const auto& data = entry.VariableData();
  SliderInputScreen* dialog = SliderInputScreen::CreateStandardScreen(InputDialogTemplates::sliderInputScreen);
  if (!dialog) return;
  const Platform::Engine::Handle<InputVariableInterface> target(&entry);
  // Without declared data the slider runs from 0 to 1.
  dialog->Set("Input value for: <b>" + entry.DisplayName() + "</b>", start, data ? data->Min() : 0.0f,
              data ? data->Max() : 1.0f, true, !clampToInt, [target, clampToInt](float chosen) {
                if (target) target->SetNumberValue(clampToInt ? VariableManager::RoundHalfEven(chosen) : chosen);
              });
}

// Null data and an empty description are treated alike: the panel is hidden and the stored text
// cleared. The view is read during the call only, so a caller may pass a temporary one.
void ScriptVariableEditTab::DisplayDescription(const Shelf::VariableDataView* data) {
  Platform::Engine::SceneObject* panel = descriptionGraphics.Get();
  const std::string description = data ? data->Description() : std::string();
  if (description.empty()) {
    if (panel) panel->SetActive(false);
    shownDescription.clear();
    return;
  }
  if (panel) panel->SetActive(true);
  // The earlier text routine writes to the same label, so it is stopped before a new one starts.
  Utility::Coroutine::StopCoroutine(descriptionTextCo, false);
  // Holds the whole text at once, however much of it the label has been given so far.
  shownDescription = description;
  const Platform::Engine::Handle<Platform::UI::Label> label = descriptionText;
  descriptionTextCo = Utility::Coroutine::SafeStartCoroutine(Utility::Coroutine::DisplayTextContinuouslyIE(
                                                                 description, letterTime,
                                                                 [label](const std::string& shown) {
                                                                   if (label) label->SetText(shown);
                                                                 },
                                                                 true),
                                                             false);
}

// Writes the edits back on SUCCESS only; with another state the copies are left unused and the
// object keeps its values. The base call comes last, so the values are in place before the report
// goes out.
void ScriptVariableEditTab::ReportBack(State state) {
  if (state == State::SUCCESS) {
    if (ScriptVariableShelf* shelf = variableShelf.Get()) {
      for (const std::shared_ptr<Shelf::BaseContent>& item : shelf->GetBaseContents()) {
        const auto* content = dynamic_cast<const Shelf::ScriptVariableContent*>(item.get());
        // The item's own view leads to the object's value, while the entry's view below holds the
        // edited copy.
        const auto* value = content ? dynamic_cast<const VariableValueView*>(content->scriptVariable.get()) : nullptr;
        const InputVariableInterface* entry = EntryOf(item);
        const auto* edited = entry ? dynamic_cast<const VariableValueView*>(entry->Get().get()) : nullptr;
        // An item that lacks either side is passed over, and the rest are still written.
        if (!value || !value->Source() || !edited || !edited->Variable()) continue;
        // The very value the entry was made from, so two scripts that
        // declare the same name keep their own values.
        value->Source()->SetValue(edited->Variable()->GetValue());
        // Done for each value written, whether or not the user changed it.
        value->Source()->SetSharedWithScript(false);
      }
    }
  }
  UIObject::ReportBack(state);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
