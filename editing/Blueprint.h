// The edit-time blueprint: the editor sets, replaces, clears and removes the
// resource of each slot, and the blueprint follows the resources it holds
// (handing a changed one to its template object again, rebuilding its
// script-variable values from a changed behaviour, and raising its own
// change, on which its instances rebuild). It also records whether the
// layers of its drawing are a usable colour sampling of its behaviour's
// sampling layers, stored as "sampled" with the Edit flag.
#pragma once

#include <span>
#include <string>

#include "level/Blueprint.h"

namespace TambleEngine::Edit {

class Blueprint : public Play::Blueprint {
public:
  using HostValue = DataType::Scripting::ScriptVariable::HostValue;

  using Play::Blueprint::Blueprint;
  // A new blueprint filed in the project, as the three-argument constructor
  // makes it.
  static Blueprint& CreateBlueprint(Play::Project& project, bool useDefaultResources,
                                    std::span<const Key> resourceTypes);

  std::string_view FullClassName() const override { return "TambleEngine.Edit.Blueprint"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // Holds the resource in the slot of the type's storage key in place of the
  // one there, follows it and reports the change; none only empties the slot
  // (reporting a change when it held something). Either way a drawing or
  // behaviour slot leaves `sampled` false. A resource of another project,
  // or of another type than the slot's, is refused (false) and nothing
  // changes.
  bool SetResource(Play::Resource* resource, Key type);
  // The same for the resource's own class, or T's slot for none.
  template <class T>
  bool SetResource(T* resource) {
    return SetResource(resource, resource != nullptr ? Key(typeid(*resource)) : Key(typeid(T)));
  }
  // Empties the slot of the type's storage key.
  void RemoveResource(Key type);
  template <class T>
  void RemoveResource() {
    RemoveResource(typeid(T));
  }
  // The listener the blueprint registers with the resources it holds.
  void Update(Key type);
  // A held resource is being removed from the project: its slot is emptied.
  void OnRemove(Play::ResourceHandle& handle) override;
  void Clear() override;

  // The template's value of a script variable; a set value reports the
  // blueprint's change. False when no variable has the name.
  bool SetVariable(const std::string& variableName, const HostValue& value);
  template <class T>
  bool GetVariable(const std::string& variableName, T& value) const {
    if (variableInstanceList == nullptr) return false;
    const auto [found, held] = variableInstanceList->GetVariable<T>(variableName);
    if (found) value = held;
    return found;
  }

  VariableList* GetVariableInstanceList() const { return variableInstanceList.get(); }
  bool GetSampled() const { return sampled; }

protected:
  // Listens to every held resource, then the run-time initialisation, run
  // as part of this routine so that a level that cannot be initialised is
  // reported to whoever loads it.
  Platform::Engine::Routine OnInitializeIE() override;

private:
  OnChangeDelegate UpdateListener() { return OnChangeDelegate::Of<&Blueprint::Update>(*this); }
  // Empties one slot and the template's part for it; false when it was empty.
  bool DiscardResource(Key key);
  void SubscribeToHeldResources(bool subscribe);

  bool sampled = false;
};

}  // namespace TambleEngine::Edit
