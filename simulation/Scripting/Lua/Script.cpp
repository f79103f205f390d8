/*
 * Connects one script's C++ records and lists to its Lua interpreter and runs its entry functions.
 * The constructor binds the records as globals, LoadCode runs the source, and the Run methods that
 * take input copy it into those records or into tables before calling through RunEntry. Failures
 * while loading code, setting variables, filling tables or running an entry function end in Fail,
 * which disables the script; errors in capturing or restoring state are only logged.
 */
#include "simulation/Scripting/Lua/Script.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <variant>

#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/Scripting/ScriptState.h"
#include "level/Scripting/ScriptVariable.h"
#include "platform/lua/ModuleLibrary.h"
#include "platform/lua/StateCapture.h"
#include "simulation/Scripting/Lua/HostTypes.h"
#include "simulation/Scripting/Lua/PrintableName.h"
#include "foundation/TypeName.h"

namespace TambleEngine::DataType::Scripting::Lua {
namespace {

using Platform::Lua::Result;
using Platform::Lua::Status;
using LuaValue = Platform::Lua::Value;

constexpr std::string_view kClassName =
    ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::Scripting::Lua::Script>();

std::string Where(std::string_view operation) { return std::string(kClassName) + "." + std::string(operation) + ": "; }

LuaValue ToLua(const ScriptVariable::HostValue& value) {
  return std::visit(
      [](const auto& held) -> LuaValue {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, bool>) {
          return LuaValue::Boolean(held);
        } else if constexpr (std::is_same_v<T, ScriptVariable::VectorValue>) {
          // An empty vector variable becomes nil, so the script sees the global as unset.
          return held ? LuaValue::Vector(held->X(), held->Y()) : LuaValue::Nil();
        } else if constexpr (std::is_same_v<T, std::string>) {
          return LuaValue::String(held);
        } else {
          return LuaValue::Number(static_cast<double>(held));
        }
      },
      value);
}

// Drops the fraction towards zero, then checks the range: 3.9 gives 3, and for an unsigned target
// -0.5 gives 0 while -1 is refused. On false, out is left as it was.
template <class Integer>
bool ToInteger(const LuaValue& value, Integer& out) {
  if (value.GetType() != LuaValue::Type::Number) return false;
  const double number = std::trunc(value.AsNumber());
  // Written as a negated "in range" so that NaN, which fails every comparison, is refused too. The
  // cast below would be undefined for NaN or a value out of range.
  if (!(number >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
        number <= static_cast<double>(std::numeric_limits<Integer>::max()))) {
    return false;
  }
  out = static_cast<Integer>(number);
  return true;
}

}  // namespace

// The print handler keeps this, and the three globals refer to members of this object, so the
// script must stay at one address for as long as its interpreter can run.
Script::Script(std::string initialScriptName, GameObject* initialGameObject, std::unique_ptr<Interpreter> interpreter)
    : Scripting::Script(std::move(initialScriptName), initialGameObject),
      script(std::move(interpreter)),
      log(ScriptName() + " on " +
          (initialGameObject != nullptr ? initialGameObject->GetName() : std::string("no object"))) {
  if (!script) script = std::make_unique<Interpreter>(Platform::Lua::Limits(), Platform::Lua::ModuleLibrary::Default());
  script->SetPrintHandler([this](std::string_view line) {
    if (const auto admitted = log.Admit(line)) Debug::Log(*admitted);
  });
  // Bound by reference, once: later code changes the contents of these members and never has to
  // set the globals again.
  script->SetGlobal("obj", LuaValue::Object(ObjectStateDataType().Ref(objectState)));
  script->SetGlobal("contact", LuaValue::Object(ObjectStateDataType().Ref(contactState)));
  script->SetGlobal("hitData", LuaValue::Object(CastHitDataType().Ref(hitData)));
  // Loaded before the source runs, so that point variables set at compile
  // time are vector tables of the module already; the script system's own
  // require later finds the same table.
  const Result modules = script->RunChunk("vector = require 'vector'", "modules");
  if (!modules) Debug::LogError(Where("Script") + "The vector module did not load: " + modules.message);
}

// The table handles are given back here because the interpreter still exists during this body; the
// members are destroyed after it.
Script::~Script() {
  for (const auto& table : messageTables) script->ReleaseTable(table);
}

void Script::Fail(std::string_view operation, const Result& result) {
  std::string object = "no object";
  if (gameObject != nullptr) {
    object = "object " + std::to_string(gameObject->GetIdentifier()) + " \"" + Printable(gameObject->GetName()) + "\"";
  }
  const std::string message = Where(operation) + "Script \"" + Printable(ScriptName()) + "\" of " + object +
                              " was disabled, " + std::string(Platform::Lua::StatusName(result.status)) + ": " +
                              result.message;
  // Failing host code is this program's fault; anything else is the level's.
  if (result.status == Status::HostError) {
    Debug::LogError(message);
  } else {
    Debug::LogWarning(message);
  }
  Disable();
}

void Script::LogErrors(std::string_view operation, const std::vector<std::string>& errors) const {
  for (const std::string& error : errors) Debug::LogError(Where(operation) + error);
}

// A script that is already disabled does not run the source, but still keeps it.
bool Script::LoadCode(std::shared_ptr<const SourceCode> source) {
  if (!source) return false;
  if (!disabled) {
    const Result result = script->RunChunk(source->code, ScriptName());
    if (!result) Fail("LoadCode", result);
  }
  // Tested again because Fail may have disabled the script just above. Both cases skip the base
  // class's loading and store the source directly.
  if (disabled) {
    codeList.push_back(std::move(source));
    return false;
  }
  return Scripting::Script::LoadCode(std::move(source));
}

bool Script::LoadCode(const std::string& text) {
  return LoadCode(std::make_shared<const SourceCode>(SourceCode{text}));
}

void Script::SetVariable(const ScriptVariable& variable) {
  const Result result = script->SetGlobal(variable.GetName(), ToLua(variable.GetValue()));
  if (!result) Fail("SetVariable", result);
}

// Every entry function is called through here, so each call starts a new run of the log's line
// cap. ReadMessages, raycast and collision calls prepare their input first.
void Script::RunEntry(Function function, std::string_view operation, std::span<const LuaValue> arguments) {
  if (HasFunction(function)) {
    log.BeginRun();
    // Each function has its own slot, indexed by its enum value, so what is learnt about one name
    // is not used for another.
    const Result result =
        script->CallFunction(FunctionName(function), arguments, entrySlots[static_cast<std::size_t>(function)]);
    if (!result) Fail(operation, result);
    // All but the entry function stay where they are once the first host
    // object exists, so the whole set is asked for only until then.
    if (!hotAddressesKnown) {
      hotAddressesKnown = script->HotAddresses(hotAddresses);
    } else if (const void* entry = script->LastEntryAddress(); entry != hotAddresses.back()) {
      // Written only when it changes: the next step may run this script on
      // another core, which then takes over every line written here.
      hotAddresses.back() = entry;
    }
  }
  // Set even when the function is missing or failed: the script system offers Awake only to
  // scripts not yet simulated. The test saves a write to a shared cache line on later runs.
  if (!simulated) simulated = true;
}

void Script::PrefetchFields() const {
  __builtin_prefetch(this);
  __builtin_prefetch(&simulated);
  __builtin_prefetch(&hasFunctions);
  __builtin_prefetch(&log);
  __builtin_prefetch(&hotAddresses);
  __builtin_prefetch(&script);
}

// Reads hotAddressesKnown and the address list from this object, which is why PrefetchFields
// should have asked for those fields a step earlier.
void Script::PrefetchRun() const {
  const auto* record = reinterpret_cast<const char*>(&objectState);
  // One request per 64 bytes: a record of 200 bytes would get four, at offsets 0, 64, 128 and 192.
  for (std::size_t offset = 0; offset < sizeof(objectState); offset += 64) __builtin_prefetch(record + offset);
  if (!hotAddressesKnown) return;
  for (const void* address : hotAddresses) __builtin_prefetch(address);
}

void Script::RunAwakeFunction() { RunEntry(Function::AWAKE, "RunAwakeFunction"); }
void Script::RunUpdateFunction() { RunEntry(Function::UPDATE, "RunUpdateFunction"); }
void Script::RunOnRestartFunction() { RunEntry(Function::ONRESTART, "RunOnRestartFunction"); }

// Creates the tables that do not exist yet, then refills all four. False means that Fail has
// already disabled the script, so the caller must not make the call.
bool Script::FillMessageTables(const Messages& messages) {
  for (auto& table : messageTables) {
    if (!table.Valid()) table = script->CreateTable();
    if (!table.Valid()) {
      Fail("RunReadMessagesFunction", {Status::OutOfMemory, "no room for the message tables"});
      return false;
    }
  }
  // One lambda serves all four lists: text elements are stored as strings, the others as doubles.
  // The scratch list is resized to each list's length, so no element of a longer list before it is
  // passed on.
  const auto fill = [&](int slot, const auto& list) {
    scratch.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if constexpr (std::is_same_v<std::decay_t<decltype(list[i])>, std::string>) {
        scratch[i].SetString(list[i]);
      } else {
        scratch[i].SetNumber(static_cast<double>(list[i]));
      }
    }
    const Result result = script->SetArray(messageTables[static_cast<std::size_t>(slot)], scratch);
    if (!result) Fail("RunReadMessagesFunction", result);
    return result.Ok();
  };
  // The slots follow the order of the Lua arguments: texts, values, channels, senders. The first
  // failure stops the rest.
  return fill(0, messages.messages) && fill(1, messages.values) && fill(2, messages.channels) &&
         fill(3, messages.senders);
}

void Script::RunReadMessagesFunction(const Messages& messages) {
  if (HasFunction(Function::READMESSAGES) && FillMessageTables(messages)) {
    for (std::size_t i = 0; i < messageTables.size(); ++i) messageArguments[i].SetTable(messageTables[i]);
    // The fifth argument, after the tables in places 0 to 3.
    messageArguments[4].SetNumber(messages.count);
    RunEntry(Function::READMESSAGES, "RunReadMessagesFunction", messageArguments);
  }
  // Needed here as well, since RunEntry is not reached when the function is missing or the tables
  // could not be filled.
  simulated = true;
}

// Makes one call per hit, in list order. The hit's record is copied into hitData, which the script
// may change, and copied back before the next hit overwrites it.
void Script::RunOnRaycastFunction() {
  for (const RaycastHit& hit : raycastHits) {
    if (hit.record != nullptr) hitData.instance = *hit.record;
    hitData.identifier = hit.identifier;
    RunEntry(Function::ONRAYCAST, "RunOnRaycastFunction");
    if (hit.record != nullptr) *hit.record = hitData.instance;
  }
  // Hits are used up by this run; left in the list, they would be delivered again in the next
  // step.
  raycastHits.clear();
  simulated = true;
}

// The global "contact" is bound to contactState, not to the caller's record, so the values are
// copied in before the call and the script's changes out after it.
void Script::RunOnCollisionFunction(ObjectStateData& contact) {
  contactState = contact;
  RunEntry(Function::ONCOLLISION, "RunOnCollisionFunction");
  contact = contactState;
}

// Capture errors do not stop this: the state is returned with the values that were captured.
std::shared_ptr<Script::ScriptState> Script::GetScriptState() {
  const Platform::Lua::CapturedState captured = Platform::Lua::StateCapture::Capture(*script, functionList);
  auto state = std::make_shared<ScriptState>();
  state->ValuesFromJson(captured.values);
  state->scriptName = ScriptName();
  LogErrors("GetScriptState", captured.errors);
  return state;
}

void Script::LoadState(const ScriptState* state) {
  // Without a state the script does not count as having run, so its Awake can still be called.
  if (state == nullptr) return;
  LogErrors("LoadState", Platform::Lua::StateCapture::Restore(*script, state->ValuesToJson()));
  // Keeps the script system from running Awake over the restored values.
  simulated = true;
}

Json Script::Serialize(BinaryCollection& collection) {
  return Json{{"scriptState", GetScriptState()->Serialize(collection, SerializeAttribute::Flag::Play)}};
}

void Script::Deserialize(const Json&, BinaryCollection&) {
  throw std::logic_error(Where("Deserialize") + "Not implemented.");
}

// The Convert overloads check the Lua type strictly and leave out untouched on false: the number 1
// is not accepted as a boolean, nor the string "5" as a number.
bool Script::Convert(const LuaValue& value, bool& out) {
  if (value.GetType() != LuaValue::Type::Boolean) return false;
  out = value.AsBoolean();
  return true;
}

bool Script::Convert(const LuaValue& value, double& out) {
  if (value.GetType() != LuaValue::Type::Number) return false;
  out = value.AsNumber();
  return true;
}

bool Script::Convert(const LuaValue& value, float& out) {
  double number = 0;
  if (!Convert(value, number)) return false;
  // Beyond float's range the conversion itself is undefined.
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (std::isnan(number)) {
    out = std::numeric_limits<float>::quiet_NaN();
  } else if (number > kLargest || number < -kLargest) {
    // A double such as 1e300 becomes infinity with its sign kept, so the conversion still
    // succeeds.
    out = number > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  } else {
    out = static_cast<float>(number);
  }
  return true;
}

bool Script::Convert(const LuaValue& value, std::int32_t& out) { return ToInteger(value, out); }
bool Script::Convert(const LuaValue& value, std::uint32_t& out) { return ToInteger(value, out); }

bool Script::Convert(const LuaValue& value, std::string& out) {
  if (value.GetType() != LuaValue::Type::String) return false;
  out = value.AsString();
  return true;
}

bool Script::Convert(const LuaValue& value, std::array<double, 2>& out) {
  if (value.GetType() != LuaValue::Type::Vector) return false;
  out = {value.X(), value.Y()};
  return true;
}

}  // namespace TambleEngine::DataType::Scripting::Lua
