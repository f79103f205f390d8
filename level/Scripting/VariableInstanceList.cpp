/*
 * Keeps the list of variable instances of a game object in step with what its scripts declare or
 * with another list. Both rebuilds follow the same path: set the overrides aside, destroy the
 * shared instances, make new instances in source order, give each the value of a matching
 * override, then destroy the old overrides. Stored overrides are therefore read first and find
 * their place in a later rebuild. The list owns its instances, and the pointers it gives out last
 * until the next rebuild or Clear.
 */
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Behavior.h"
#include "level/LevelDocument.h"
#include "level/ScriptData.h"
#include "level/Scripting/VariableInstance.h"

namespace TambleEngine::DataType::Scripting {

using Utility::JUtility;

VariableInstance::List::~List() { Clear(); }

Json VariableInstance::List::Serialize(BinaryCollection& collection, SerializeAttribute::Flag) {
  Json variables = Json::array();
  for (const auto& instance : list) {
    // Shared values can be made again from their source, so leaving them out lets a later change
    // of the default reach this object.
    if (!instance->IsSharedWithScript()) variables.push_back(instance->Serialize(collection));
  }
  return Json{{"variableList", std::move(variables)}};
}

// Existing instances are kept, so reading twice without a Clear adds the elements twice. Nothing
// is pushed into scripts here.
void VariableInstance::List::Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag) {
  constexpr std::string_view where = "TambleEngine.DataType.Scripting.VariableInstance+List.Deserialize";
  Play::LevelDocument::RequireObject(token, where, "The variable list");
  const Json* variables = Play::LevelDocument::OptionalArray(token, "variableList", where);
  if (variables == nullptr) return;
  for (const Json& element : *variables) {
    Play::LevelDocument::RequireObject(element, where, "A variable instance");
    auto instance = std::make_unique<VariableInstance>(gameObject);
    instance->Deserialize(element, collection);
    // Without a variable the instance has no type to match or value to apply, so it is dropped
    // before it can enter the list.
    if (instance->GetVariable() == nullptr) {
      Debug::LogWarning(std::string(where) + ": A value of unknown variable type was skipped.");
      continue;
    }
    list.push_back(std::move(instance));
  }
}

bool VariableInstance::List::SetVariable(const std::string& name, const HostValue& value) {
  for (const auto& instance : list) {
    if (instance->GetName() != name) continue;
    instance->SetValue(value);
    // Comes after SetValue so that a value of the wrong kind, which throws, does not turn a shared
    // instance into an override.
    instance->SetSharedWithScript(false);
    return true;
  }
  return false;
}

std::vector<VariableInstance*> VariableInstance::List::GetList() const {
  std::vector<VariableInstance*> instances;
  instances.reserve(list.size());
  // The pointers do not own the instances; the caller must not delete them.
  for (const auto& instance : list) instances.push_back(instance.get());
  return instances;
}

// Ownership of the overrides passes to the caller, who has to destroy them once their values have
// been used.
std::vector<std::unique_ptr<VariableInstance>> VariableInstance::List::TakeOverrides() {
  std::vector<std::unique_ptr<VariableInstance>> overrides;
  for (auto& instance : list) {
    if (instance->IsSharedWithScript()) {
      instance->Destroy();
    } else {
      overrides.push_back(std::move(instance));
    }
  }
  // The moved overrides left null pointers behind, and the other methods dereference each element
  // without a check.
  list.clear();
  return overrides;
}

const VariableInstance* VariableInstance::List::FindMatch(
    const std::vector<std::unique_ptr<VariableInstance>>& overrides, const VariableInstance& instance) {
  for (const auto& candidate : overrides) {
    // The first match wins and is not used up, so an override without a known position can serve
    // several scripts that declare the same name and type.
    if (SameVariable(*candidate, instance)) return candidate.get();
  }
  return nullptr;
}

void VariableInstance::List::DestroyAll(std::vector<std::unique_ptr<VariableInstance>>& instances) {
  for (auto& instance : instances) instance->Destroy();
  instances.clear();
}

void VariableInstance::List::LoadVariableInstances(std::span<const DeclaredLayer> layers, GameObject* target) {
  auto overrides = TakeOverrides();
  gameObject = target;
  std::vector<std::unique_ptr<VariableInstance>> rebuilt;
  for (const DeclaredLayer& declaredLayer : layers) {
    for (std::size_t i = 0; i < declaredLayer.scripts.size(); ++i) {
      for (const ScriptVariable* declared : declaredLayer.scripts[i]) {
        if (declared == nullptr) continue;
        // The position comes from the loops: a variable of the second script in the layer with key
        // 3 gets layer 3, index 1. The declared variable is copied, so it need not outlive the
        // list.
        auto instance =
            std::make_unique<VariableInstance>(gameObject, nullptr, *declared, declaredLayer.key, static_cast<int>(i));
        if (const VariableInstance* match = FindMatch(overrides, *instance)) {
          instance->SetSharedWithScript(false);
          // Cannot fail on the kind of value, because a match has the same variable type.
          instance->SetValue(match->GetValue());
        }
        rebuilt.push_back(std::move(instance));
      }
    }
  }
  // Waits until the loop is done, since each match points into these overrides.
  DestroyAll(overrides);
  list = std::move(rebuilt);
}

void VariableInstance::List::LoadVariableInstances(Play::Behavior* behavior, GameObject* target) {
  if (behavior == nullptr) {
    LoadWithoutBehavior();
    return;
  }
  std::vector<DeclaredLayer> layers;
  for (const auto& [key, behaviorLayer] : behavior->GetLayerDict()) {
    DeclaredLayer declared{key, {}};
    for (const Play::ScriptData* script : behaviorLayer->GetScriptList()) {
      // A missing script still takes up a slot. For scripts A, none, B the entry for B must keep
      // index 2, or its values would go to the wrong script.
      declared.scripts.push_back(script != nullptr ? script->GetDeclaredVariables()
                                                   : std::vector<const ScriptVariable*>{});
    }
    layers.push_back(std::move(declared));
  }
  LoadVariableInstances(layers, target);
}

void VariableInstance::List::LoadWithoutBehavior() { Clear(); }

// The other list must not be this one, because taking the overrides empties this list before the
// other is read.
void VariableInstance::List::LoadVariableInstances(const List& other, GameObject* target) {
  auto overrides = TakeOverrides();
  // The copies act on the given object; the list follows it, so that a
  // later SetVariable does not reach an object that was rebuilt away.
  gameObject = target;
  std::vector<std::unique_ptr<VariableInstance>> rebuilt;
  for (const auto& source : other.list) {
    auto copy = std::make_unique<VariableInstance>(*source, target);
    if (const VariableInstance* match = FindMatch(overrides, *copy)) {
      copy->SetSharedWithScript(false);
      copy->SetValue(match->GetValue());
    } else {
      // SetValue pushes the value itself; a copy without an override has to be pushed explicitly,
      // or the script would not receive the other list's value.
      copy->UpdateScript();
    }
    rebuilt.push_back(std::move(copy));
  }
  DestroyAll(overrides);
  list = std::move(rebuilt);
}

void VariableInstance::List::Clear() { DestroyAll(list); }

}  // namespace TambleEngine::DataType::Scripting
