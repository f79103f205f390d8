// The running script in a Lua interpreter of its own. The interpreter is
// the sandboxed one of platform/lua: only the script module set, text
// chunks only, every call protected and held to a work budget, a time
// limit and a memory cap. Whatever a level script does, the calls here
// return: a source that fails to compile, or an entry function that raises
// an error, runs out of budget or memory, logs one warning naming the
// script and its object and disables the script (see Scripting::Script).
//
// Scripts see their own record as "obj", their contact record as
// "contact", their cast hit as "hitData", and the shipped module "vector"
// as the global of that name from the start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/Scripting/Script.h"
#include "platform/lua/Interpreter.h"
#include "simulation/Scripting/Lua/ScriptLog.h"

namespace TambleEngine::DataType::Scripting::Lua {

class Script : public Scripting::Script {
public:
  using Interpreter = Platform::Lua::Interpreter;
  using LuaValue = Platform::Lua::Value;

  // Without an interpreter the script makes its own, with the default limits
  // and the modules shipped with the game.
  Script(std::string scriptName, GameObject* gameObject, std::unique_ptr<Interpreter> interpreter = nullptr);
  ~Script() override;

  Interpreter& GetScript() { return *script; }
  // What print and Debug.Log of this script may still write.
  ScriptLog& GetLog() { return log; }

  // Runs the source as a chunk, then finds its functions. False (logged,
  // script disabled) when it does not compile or its top level fails; the
  // source is kept all the same, so that copies fail alike.
  bool LoadCode(std::shared_ptr<const SourceCode> source) override;
  bool LoadCode(const std::string& text) override;
  void SetVariable(const ScriptVariable& variable) override;

  // None when the global is nil or not of that kind. T: bool, float,
  // double, std::int32_t, std::uint32_t, std::string, or std::array<double,
  // 2> for a vector table.
  template <class T>
  std::optional<T> GetVariable(std::string_view name);
  // Elements 1 to the table's length, T's default where an element is not
  // of that kind; empty when the global is not a table.
  template <class T>
  std::vector<T> GetArrayVariable(std::string_view name);

  // Asks the processor for the memory that this script's next entry call
  // reads first (the script's record, its interpreter's fields and state,
  // the function last called, the record's host object), so that a worker
  // may overlap those waits with the script it runs before this one. Only
  // hints: it changes nothing and may be called at any time.
  void PrefetchRun() const;
  // The first half of the same, a step further ahead: only the script's
  // own fields (among them where PrefetchRun finds the rest).
  void PrefetchFields() const;

  void RunAwakeFunction() override;
  void RunUpdateFunction() override;
  void RunOnRestartFunction() override;
  // The five arguments of "ReadMessages": four tables of this script's own,
  // refilled from the lists, and the count.
  void RunReadMessagesFunction(const Messages& messages) override;
  void RunOnRaycastFunction() override;
  void RunOnCollisionFunction(ObjectStateData& contact) override;

  // The captured chunk locals of the found functions; see ScriptState.
  std::shared_ptr<ScriptState> GetScriptState() override;
  // Restores them as far as the source still matches; the script then
  // counts as having run.
  void LoadState(const ScriptState* state) override;

  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  // {"scriptState": the current state}.
  Json Serialize(BinaryCollection& collection) override;
  // Stored scripts are read as state holders: std::logic_error.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Scripting.Lua.Script"; }

private:
  // Calls the entry function when the source defines it; a failed call
  // disables the script.
  void RunEntry(Function function, std::string_view operation, std::span<const LuaValue> arguments = {});
  // Logs why and disables the script.
  void Fail(std::string_view operation, const Platform::Lua::Result& result);
  void LogErrors(std::string_view operation, const std::vector<std::string>& errors) const;
  bool FillMessageTables(const Messages& messages);
  static bool Convert(const LuaValue& value, bool& out);
  static bool Convert(const LuaValue& value, float& out);
  static bool Convert(const LuaValue& value, double& out);
  static bool Convert(const LuaValue& value, std::int32_t& out);
  static bool Convert(const LuaValue& value, std::uint32_t& out);
  static bool Convert(const LuaValue& value, std::string& out);
  static bool Convert(const LuaValue& value, std::array<double, 2>& out);

  std::unique_ptr<Interpreter> script;
  // Where the interpreter's first reads lie, as of the last entry call.
  std::array<const void*, Interpreter::kHotAddresses> hotAddresses{};
  bool hotAddressesKnown = false;
  // Where the interpreter holds each entry function's name (see
  // Interpreter::CallFunction), learnt at its first call.
  std::array<int, functionCount> entrySlots{};
  ScriptLog log;
  // The message tables, made on first use; and the values that refill them.
  std::array<Platform::Lua::TableRef, 4> messageTables{};
  std::vector<LuaValue> scratch;
  std::array<LuaValue, 5> messageArguments;
};

template <class T>
std::optional<T> Script::GetVariable(std::string_view name) {
  LuaValue value;
  if (!script->GetGlobal(name, value) || value.IsNil()) return std::nullopt;
  T out{};
  if (!Convert(value, out)) return std::nullopt;
  return out;
}

template <class T>
std::vector<T> Script::GetArrayVariable(std::string_view name) {
  std::vector<LuaValue> values;
  std::vector<T> out;
  if (!script->GetGlobalArray(name, values)) return out;
  for (const LuaValue& value : values) {
    T element{};
    if (!Convert(value, element)) element = T{};
    out.push_back(std::move(element));
  }
  return out;
}

}  // namespace TambleEngine::DataType::Scripting::Lua
