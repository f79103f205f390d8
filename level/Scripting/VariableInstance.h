// One game object's value for one variable of one of its scripts, and the
// list of them that every blueprint and every placed instance owns (stored
// under "variableInstanceList"). A value is either shared (inherited from
// the script resource's default or the blueprint) or an override set for
// this object; only overrides are stored. Rebuilding a list keeps the
// overrides whose variable still exists, so the value a script sees is the
// instance's override, else the blueprint's, else the declared default.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine_objects/GameObject.h"
#include "engine_objects/SuperDataType.h"
#include "level/Scripting/ScriptVariable.h"

namespace TambleEngine::Play {
class Behavior;
class ScriptData;
}

namespace TambleEngine::DataType::Scripting {

class VariableInstance : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  using HostValue = ScriptVariable::HostValue;
  class List;

  // The variables a behaviour's scripts declare, for rebuilding a list:
  // its layers in order, each with one variable list per script of the
  // layer (in the script resource's order; empty where a layer's handle
  // names no script).
  struct DeclaredLayer {
    int key = 0;
    std::vector<std::vector<const ScriptVariable*>> scripts;
  };

  explicit VariableInstance(GameObject* gameObject);
  // A copy of the other's variable, layer and index, shared.
  VariableInstance(const VariableInstance& other, GameObject* gameObject);
  // A copy of the variable, shared.
  VariableInstance(GameObject* gameObject, const Play::ScriptData* scriptData, const ScriptVariable& variable,
                   int layer, int index);
  ~VariableInstance() override;

  int Layer() const { return layer; }
  int Index() const { return index; }
  bool IsSharedWithScript() const { return sharedWithScript; }
  void SetSharedWithScript(bool value) { sharedWithScript = value; }
  GameObject* GetGameObject() const { return gameObject; }

  // The variable's value; false for an instance without a variable.
  HostValue GetValue() const;
  // (true, value) when the value is a T; else (false, T's default).
  template <class T>
  std::pair<bool, T> GetValue() const {
    if (variable) {
      const HostValue value = variable->GetValue();
      if (const T* typed = std::get_if<T>(&value)) return {true, *typed};
    }
    return {false, T{}};
  }
  // Sets the value and pushes it into the running script.
  void SetValue(const HostValue& value);
  // The game object's script at this layer and position takes the value;
  // nothing when the object has no such running script.
  void UpdateScript();

  const std::string& GetName() const;
  ScriptVariable* GetVariable() const { return variable.get(); }
  // Same name and same variable type as the held variable.
  bool Equal(const ScriptVariable& other) const;
  // Both positions known: same layer and index; then the same name and type.
  static bool SameVariable(const VariableInstance& a, const VariableInstance& b);

  // {"id", "variable", "shared", "layer", "index"}.
  Json Serialize(BinaryCollection& collection) override;
  // A new variable of the type "id" names reads "variable" (none when the
  // id names no type); "layer" and "index" only when "layer" is present.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Scripting.VariableInstance"; }

private:
  bool sharedWithScript = true;
  GameObject* gameObject;
  std::unique_ptr<ScriptVariable> variable;
  int layer = -1;
  int index = -1;
};

class VariableInstance::List : public ISerializable {
public:
  explicit List(GameObject* initialGameObject) : gameObject(initialGameObject) {}
  ~List() override;
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  // {"variableList": [the overrides, in order]}; shared values are not written.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // Appends one instance per element of "variableList"; an element whose
  // "id" names no variable type is skipped with a warning.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

  // The first instance of that name takes the value as an override (and
  // pushes it into its script); false when no instance has the name.
  bool SetVariable(const std::string& name, const HostValue& value);
  // (true, its value or T's default) for the first instance of that name;
  // (false, T's default) when there is none.
  template <class T>
  std::pair<bool, T> GetVariable(const std::string& name) const {
    for (const auto& instance : list) {
      if (instance->GetName() == name) return {true, instance->GetValue<T>().second};
    }
    return {false, T{}};
  }
  std::vector<VariableInstance*> GetList() const;
  std::size_t Count() const { return list.size(); }

  // Rebuilds the list from the variables a behaviour declares: one shared
  // instance per declared variable, an old override taking its place where
  // one matches (and pushing its value into the script). Overrides without
  // a matching variable are dropped.
  void LoadVariableInstances(std::span<const DeclaredLayer> layers, GameObject* gameObject);
  // The same from a behaviour's layers and their script resources; without
  // a behaviour the list ends up empty, overrides included, and its game
  // object stays as it was.
  void LoadVariableInstances(Play::Behavior* behavior, GameObject* gameObject);
  void LoadWithoutBehavior();
  // Rebuilds the list from another (a blueprint's): a shared copy of each
  // of its instances, own overrides taking their place where one matches;
  // every value is pushed into the given object's scripts.
  void LoadVariableInstances(const List& other, GameObject* gameObject);
  // Destroys and removes every instance.
  void Clear();

  GameObject* GetGameObject() const { return gameObject; }
  void SetGameObject(GameObject* value) { gameObject = value; }

private:
  // Destroys and removes the shared instances; gives back the overrides.
  std::vector<std::unique_ptr<VariableInstance>> TakeOverrides();
  static const VariableInstance* FindMatch(const std::vector<std::unique_ptr<VariableInstance>>& overrides,
                                           const VariableInstance& instance);
  static void DestroyAll(std::vector<std::unique_ptr<VariableInstance>>& instances);

  std::vector<std::unique_ptr<VariableInstance>> list;
  GameObject* gameObject;
};

}  // namespace TambleEngine::DataType::Scripting
