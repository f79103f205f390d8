// A script without an interpreter: it carries a stored script state from
// the moment a game object is read until the object's real scripts exist
// and load it. It is never run, and the script system never registers it.
#pragma once

#include <memory>
#include <string>

#include "level/Scripting/Script.h"

namespace TambleEngine::DataType::Scripting {

class ScriptStateHolder : public Script {
public:
  ScriptStateHolder(std::string scriptName, GameObject* gameObject);
  ~ScriptStateHolder() override;

  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  // A new state read from the token.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  // The held state, or none.
  std::shared_ptr<ScriptState> GetScriptState() override { return scriptState; }
  void Clear() override;
  void Destroy() override;
  // There is no start state to load: only counts as not yet run.
  void SetToStartState() override { simulated = false; }
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Scripting.ScriptStateHolder"; }

  // A holder runs nothing: these throw std::logic_error.
  using Script::LoadCode;
  bool LoadCode(const std::string& text) override;
  void SetVariable(const ScriptVariable& variable) override;
  void LoadState(const ScriptState* state) override;
  Json Serialize(BinaryCollection& collection) override;
  void ResetValuePool() override;

private:
  std::shared_ptr<ScriptState> scriptState;
};

}  // namespace TambleEngine::DataType::Scripting
