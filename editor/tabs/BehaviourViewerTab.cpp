/*
 * Shows one placed object at a time: the colour texture of its sheet, and its script variables
 * wrapped as read-only shelf entries. The object must be handed in through Set before the page is
 * entered, because OnEnter does all the filling from that stored pointer. Get keeps no list of its
 * own; it reads the entries back from the shelf, so it reflects the last fill.
 */
#include "editor/tabs/BehaviourViewerTab.h"

#include <string>

#include "editing/Tamble.h"
#include "engine_objects/Native/Texture2D.h"
#include "foundation/Debug.h"
#include "level/Behavior.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scripting/VariableInstance.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/AspectRatioFitter.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using DataType::Scripting::ScriptVariable;
using DataType::Scripting::VariableInstance;
using Kind = Shelf::ScriptVariableView::ValueKind;

// One of the object's values as the entries read it; nothing is written.
class ReadOnlyValueView final : public Shelf::ScriptVariableView {
public:
  // Only the address is kept, so the variable instance must outlive every entry that holds this
  // view.
  explicit ReadOnlyValueView(const VariableInstance& initialSource) : source(&initialSource) {}
  const std::string& GetName() const override { return source->GetName(); }
  // The kind is worked out afresh on each call. A value with no variable behind it, or of a type
  // other than the three tested, counts as Other.
  ValueKind Kind() const override {
    const ScriptVariable* variable = source->GetVariable();
    if (!variable) return Kind::Other;
    const ScriptVariable::HostValue value = variable->GetValue();
    if (std::holds_alternative<float>(value)) return Kind::Number;
    if (std::holds_alternative<std::string>(value)) return Kind::Text;
    if (std::holds_alternative<bool>(value)) return Kind::OnOff;
    return Kind::Other;
  }
  float Number() const override { return Get<float>(); }
  std::string Text() const override { return Get<std::string>(); }
  bool OnOff() const override { return Get<bool>(); }

private:
  // A missing variable or a different stored type gives T's default: Number() on a text value
  // returns 0, not an error.
  template <class T>
  T Get() const {
    const ScriptVariable* variable = source->GetVariable();
    if (!variable) return T{};
    const ScriptVariable::HostValue value = variable->GetValue();
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : T{};
  }

  const VariableInstance* source;
};

}  // namespace

// Null is logged but still stored, so it drops the previous object and the next OnEnter stops
// early.
void BehaviourViewerTab::Set(Play::Instance* instance) {
  if (!instance) Debug::LogError(std::string(className) + ": You tried setting a null instance.");
  currentInstance = instance;
}

// Entries of another content type are skipped, and a missing shelf gives an empty list.
std::vector<std::shared_ptr<const Shelf::ScriptVariableView>> BehaviourViewerTab::Get() const {
  std::vector<std::shared_ptr<const Shelf::ScriptVariableView>> variables;
  if (const ScriptVariableShelf* shelf = scriptVariableShelf.Get()) {
    for (const std::shared_ptr<Shelf::BaseContent>& item : shelf->GetBaseContents()) {
      if (const auto* content = dynamic_cast<const Shelf::ScriptVariableContent*>(item.get())) {
        variables.push_back(content->scriptVariable);
      }
    }
  }
  return variables;
}

void BehaviourViewerTab::OnInit() {
  UIObject::OnInit();
  if (!scriptVariableShelf) Debug::LogError(std::string(className) + ": A shelf was missing, please assign it.");
  if (!imageDisplay) Debug::LogError(std::string(className) + ": ImageDisplay was missing, please assign it.");
}

void BehaviourViewerTab::OnEnter() {
  UIObject::OnEnter();
  if (!currentInstance) {
    Debug::LogError(std::string(className) +
                    ": An instance wasn't assigned before moving here, please make sure that happens.");
    // Leaving here keeps the picture and shelf as they were.
    return;
  }
  const Play::Blueprint* blueprint = currentInstance->GetBlueprint();
  if (Platform::UI::RawImage* picture = imageDisplay.Get()) {
    const Edit::Tamble* sheet = blueprint ? blueprint->GetResource<Edit::Tamble>() : nullptr;
    const auto* colour = sheet ? dynamic_cast<const DataType::Native::Texture2D*>(sheet->GetColorTexture()) : nullptr;
    // Called with null too, so the last object's picture does not linger.
    picture->SetTexture(colour ? colour->GetTexture() : nullptr);
    if (auto* fitter = picture->GetSceneObject().GetComponent<Platform::UI::AspectRatioFitter>();
        fitter && colour && colour->GetWidth() > 0 && colour->GetHeight() > 0) {
      // A 512 by 256 texture gives 2.0; the casts prevent integer division and the test above a
      // division by zero. Otherwise the fitter keeps its former ratio.
      fitter->SetAspectRatio(static_cast<float>(colour->GetWidth()) / static_cast<float>(colour->GetHeight()));
    }
  }
  ScriptVariableShelf* shelf = scriptVariableShelf.Get();
  if (!shelf) return;
  Shelf::ContentList items;
  if (const auto* list = currentInstance->GetVariableList()) {
    for (VariableInstance* value : list->GetList()) {
      if (value)
        items.push_back(std::make_shared<Shelf::ScriptVariableContent>(std::make_shared<ReadOnlyValueView>(*value)));
    }
  }
  const Play::Behavior* behaviour = blueprint ? blueprint->GetResource<Play::Behavior>() : nullptr;
  // Reached even with no variables, so the old entries are replaced. A behaviour named Door gives
  // "Door: Variables".
  shelf->SetBaseContentList(std::move(items), (behaviour ? behaviour->GetName() : std::string()) + shelfNameSuffix);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
