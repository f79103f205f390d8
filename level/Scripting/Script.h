// One running script of one game object: the sources it was loaded from,
// the entry functions found in them, its own and contact records, its cast
// hits, and the state right after compiling. The interpreter behind it is
// the subclass's (Lua::Script); ScriptStateHolder carries a stored state
// without any.
//
// Level scripts come from other players. A running script whose source
// does not compile, or whose call fails (an error, its work budget or its
// memory cap), is disabled: it logs why once, offers no entry function any
// more and does nothing when run, and the level goes on without it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine_objects/Scripting/ObjectScript.h"
#include "engine_objects/Scripting/ObjectStateData.h"
#include "level/ScriptSourceCode.h"
#include "level/Scripting/CastHitData.h"
#include "level/Scripting/CollisionSettings.h"

namespace TambleEngine::DataType::Scripting {

class ScriptVariable;

class Script : public ObjectScript, public CollisionSettings {
public:
  using ObjectStateData = Scripting::ObjectStateData;
  using SourceCode = Play::ScriptSourceCode;
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  class ScriptState;

  enum class Function { UPDATE = 0, ONCOLLISION = 1, AWAKE = 2, ONRESTART = 3, READMESSAGES = 4, ONRAYCAST = 5, COUNT = 6 };
  static constexpr int functionCount = static_cast<int>(Function::COUNT);
  static constexpr std::array<std::string_view, functionCount> functionNames{
      "Update", "OnCollision", "Awake", "OnRestart", "ReadMessages", "OnRaycast"};
  static std::string_view FunctionName(Function function) { return functionNames[static_cast<int>(function)]; }

  // A cast hit waiting for "OnRaycast": the ray's identifier, the object
  // it hit and the record whose changes are merged onto that object.
  struct RaycastHit {
    std::string identifier;
    GameObject* hit = nullptr;
    ObjectStateData* record = nullptr;
  };

  // The broadcasts of a step, as parallel lists; entry i of each belongs
  // to broadcast i. Shared by every script of the step, read only.
  struct Messages {
    std::span<const std::string> messages;
    std::span<const float> values;
    std::span<const std::int32_t> channels;
    std::span<const std::uint32_t> senders;
    int count = 0;
  };

  Script(std::string scriptName, GameObject* gameObject);
  ~Script() override;

  const std::string& ScriptName() const { return scriptName; }
  bool IsSimulated() const override { return simulated; }
  bool IsInitialized() const { return initialized; }
  void SetInitialized() { initialized = true; }
  int GetLayerIndex() const override { return layerIndex; }
  void SetLayerIndex(int value) override { layerIndex = value; }
  ObjectStateData& GetObjectState() { return objectState; }
  ObjectStateData& GetContactState() { return contactState; }
  CastHitData& GetHitData() { return hitData; }
  void SetGameObject(GameObject* value) { gameObject = value; }
  GameObject* GetGameObject() const { return gameObject; }

  // The name is among the functions found in the sources (exact).
  bool HasFunction(std::string_view name) const;
  // The sources define that entry function and the script is not disabled.
  // Inline and one byte: the script step asks it several times per script.
  bool HasFunction(Function function) const {
    const auto index = static_cast<unsigned>(function);
    return index < static_cast<unsigned>(functionCount) && (entryMask >> index & 1u) != 0;
  }
  const std::vector<std::string>& GetFunctionList() const { return functionList; }
  const std::vector<std::shared_ptr<const SourceCode>>& GetCodeList() const { return codeList; }

  // A disabled script is never run again (see the head of this file).
  bool IsDisabled() const { return disabled; }

  void RegisterRaycastHit(std::string identifier, GameObject* hit, ObjectStateData* record);
  int GetNrOfRaycastHits() const { return static_cast<int>(raycastHits.size()); }

  // A new script from the factory with this one's name, bound to the
  // object, with every source loaded again in order, the two collision
  // settings and its own start state. The caller sets its layer index.
  std::unique_ptr<ObjectScript> Copy(GameObject& gameObject) override;
  // Records the current state as the start state.
  void SetStartState();
  // Loads the start state; the script counts as not yet run.
  void SetToStartState() override;
  void ResetStateData() override;
  void ScriptCleared() { simulated = false; }
  const ScriptState* GetStartState() const { return startState.get(); }

  // Base: finds the source's functions and keeps the source; true.
  virtual bool LoadCode(std::shared_ptr<const SourceCode> source);
  virtual bool LoadCode(const std::string& text) = 0;
  // The global of the variable's name takes the variable's value.
  virtual void SetVariable(const ScriptVariable& variable) = 0;
  // A none state does nothing.
  virtual void LoadState(const ScriptState* state) = 0;
  virtual std::shared_ptr<ScriptState> GetScriptState() = 0;

  // The entry functions. The bases only mark the script as run.
  virtual void RunOnRestartFunction() { simulated = true; }
  virtual void RunAwakeFunction() { simulated = true; }
  virtual void RunReadMessagesFunction(const Messages&) { simulated = true; }
  virtual void RunOnRaycastFunction() { simulated = true; }
  virtual void RunUpdateFunction() { simulated = true; }
  virtual void RunOnCollisionFunction(ObjectStateData&) { simulated = true; }
  // Gives back what one run took from the interpreter; nothing to do for
  // interpreters that do not pool their values.
  virtual void ResetValuePool() {}

protected:
  // Finds the functions of a source (see Script.cpp).
  void RegisterFunctions(const std::string& source);
  // Marks the script disabled; the caller has logged why.
  void Disable() {
    disabled = true;
    entryMask = 0;
  }

  bool initialized = false;
  GameObject* gameObject;
  ObjectStateData objectState;
  ObjectStateData contactState;
  CastHitData hitData;
  std::vector<RaycastHit> raycastHits;
  std::shared_ptr<ScriptState> startState;
  std::vector<std::shared_ptr<const SourceCode>> codeList;
  bool simulated = false;
  // What HasFunction(Function) answers, beside simulated that the step reads
  // with it: bit k set while the script is not disabled and hasFunctions
  // holds entry k.
  std::uint8_t entryMask = 0;
  std::vector<std::string> functionList;
  int layerIndex = noLayer;
  std::optional<std::array<bool, functionCount>> hasFunctions;
  std::string scriptName;
  bool disabled = false;
};

}  // namespace TambleEngine::DataType::Scripting
