/*
 * Saves the upvalues of named global Lua functions as JSON entries and writes such entries back
 * into the functions of an interpreter. Capture fetches all the functions in one protected call
 * and then walks their upvalues, keeping the first one found under each name. Restore handles each
 * entry by itself: ReadEntry turns the JSON into plain fields, RestoreOne finds the function and
 * assigns in a protected call, and the outcome left in the entry decides whether an error text is
 * added. Stored indices count from 0 and Lua's upvalue slots from 1, so index 0 means slot 1.
 */
#include "platform/lua/StateCapture.h"

#include <cstring>
#include <set>
#include <string_view>

#include "platform/lua/Interpreter.h"
#include "platform/lua/detail/InterpreterState.h"
#include "platform/lua/detail/StackGuard.h"
#include "platform/lua/detail/StackValues.h"
#include "platform/lua/detail/VectorTable.h"

namespace Platform::Lua {
namespace {

using detail::InterpreterState;
using detail::StackGuard;
using Json = nlohmann::ordered_json;


// A function written in Lua: only those capture chunk locals. C functions
// are left out on purpose, their captured values are the host's own.
bool IsLuaFunction(lua_State* L, int index) { return lua_isfunction(L, index) && !lua_iscfunction(L, index); }

struct NamesContext {
  std::span<const std::string> names;
};

// Pushes the raw global of every name (nil for the empty name).
int PushFunctions(lua_State* L, void* context) {
  const auto* request = static_cast<const NamesContext*>(context);
  luaL_checkstack(L, static_cast<int>(request->names.size()) + 4, "too many functions");
  lua_pushglobaltable(L);
  const int globals = lua_gettop(L);
  for (const std::string& name : request->names) {
    if (name.empty()) {
      // The nil holds the place of the empty name, since Capture finds each function by its
      // position in the list.
      lua_pushnil(L);
      continue;
    }
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, globals);
  }
  // Taking the globals table out from below leaves the functions in consecutive slots, all of
  // which are returned.
  lua_remove(L, globals);
  return static_cast<int>(request->names.size());
}

void AddValue(CapturedState& state, int index, const Value& value, const std::string& functionName,
              const char* name) {
  Json entry;
  entry["index"] = index;
  switch (value.GetType()) {
    case Value::Type::Boolean:
      entry["type"] = "bool";
      entry["value"] = value.AsBoolean();
      break;
    case Value::Type::Number:
      entry["type"] = "number";
      entry["value"] = value.AsNumber();
      break;
    case Value::Type::String:
      entry["type"] = "string";
      entry["value"] = value.AsString();
      break;
    case Value::Type::Vector:
      entry["type"] = "vector";
      entry["value"] = Json::array({value.X(), value.Y()});
      break;
    default:
      // The entry is stored all the same; ReadEntry gives it Kind::Unsupported, and RestoreOne
      // then leaves the variable as it is.
      entry["type"] = "unsupported";
      // Functions (a chunk's local helpers), other tables, host objects and
      // nil are ordinary captures: kept as unsupported without a word, or
      // every compile of an ordinary script would log an error.
      entry["value"] = "";
      break;
  }
  entry["functionName"] = functionName;
  entry["name"] = name;
  state.values.push_back(std::move(entry));
}

enum class Kind { Number, Text, Boolean, Vector, Unsupported };

// Skipped means there was no such Lua function or slot, Unchanged that the variable was found and
// left alone. Only the two mismatches become error texts in Restore.
enum class Outcome { Skipped, Assigned, Unchanged, NameMismatch, TypeMismatch };

// One value to restore; plain fields only, as it is used inside a
// protected call. The texts point into the JSON document.
struct RestoreEntry {
  std::string_view functionName;
  int index;
  std::string_view name;
  Kind kind;
  double number;
  bool boolean;
  std::string_view text;
  double x;
  double y;
  Outcome outcome;
  // Set together with NameMismatch, as currentType is with TypeMismatch; Restore reads each of
  // them only for that outcome.
  const char* capturedName;
  const char* currentType;
};

int CountUpvalues(lua_State* L, int function) {
  int count = 0;
  // lua_getupvalue pushes a value only when the slot exists, so the pop belongs inside the loop.
  // With two upvalues, slots 1 and 2 succeed, slot 3 gives null and the count is 2.
  while (lua_getupvalue(L, function, count + 1)) {
    lua_pop(L, 1);
    ++count;
  }
  return count;
}

int RestoreOne(lua_State* L, void* context) {
  auto* entry = static_cast<RestoreEntry*>(context);
  // Set first, so that the early return below counts as a silent skip.
  entry->outcome = Outcome::Skipped;
  lua_pushglobaltable(L);
  lua_pushlstring(L, entry->functionName.data(), entry->functionName.size());
  lua_rawget(L, -2);
  const int function = lua_gettop(L);
  // With two upvalues the valid indices are 0 and 1, so index 2 is skipped here. Negative indices
  // were refused by ReadEntry.
  if (!IsLuaFunction(L, function) || entry->index >= CountUpvalues(L, function)) return 0;
  const int slot = entry->index + 1;
  const char* captured = lua_getupvalue(L, function, slot);
  // In a changed script the same slot may belong to another variable, so the name must match
  // before anything is written. Comparing the lengths first keeps memcmp within both texts.
  if (std::strlen(captured) != entry->name.size() || std::memcmp(captured, entry->name.data(), entry->name.size())) {
    entry->outcome = Outcome::NameMismatch;
    entry->capturedName = captured;
    return 0;
  }
  const int current = lua_gettop(L);
  // Holds for the cases that break out to lua_setupvalue and for the vector written in place; the
  // other branches overwrite it.
  entry->outcome = Outcome::Assigned;
  switch (entry->kind) {
    case Kind::Number: lua_pushnumber(L, entry->number); break;
    case Kind::Text: lua_pushlstring(L, entry->text.data(), entry->text.size()); break;
    case Kind::Boolean: lua_pushboolean(L, entry->boolean); break;
    case Kind::Vector:
      // A number is replaced by a new vector, left on the stack for lua_setupvalue. lua_type is
      // used because lua_isnumber would also accept a string such as "5".
      if (lua_type(L, current) == LUA_TNUMBER) {
        detail::VectorTable::Create(L, entry->x, entry->y);
        break;
      }
      if (detail::VectorTable::IsVector(L, current)) {
        // Writes into the existing table instead of replacing it, so other references to that
        // table see the restored coordinates too.
        detail::VectorTable::Set(L, current, entry->x, entry->y);
      } else if (lua_istable(L, current)) {
        // A table that is not a vector is left alone without an error, whereas nil, a string or a
        // function in this place is a type mismatch.
        entry->outcome = Outcome::Unchanged;
      } else {
        entry->outcome = Outcome::TypeMismatch;
        entry->currentType = luaL_typename(L, current);
      }
      return 0;
    case Kind::Unsupported: entry->outcome = Outcome::Unchanged; return 0;
  }
  // Pops the new value into the slot. Closures that share this variable see the change as well.
  lua_setupvalue(L, function, slot);
  return 0;
}

// Reads one stored value; false when it is malformed.
bool ReadEntry(const Json& stored, RestoreEntry& entry) {
  if (!stored.is_object()) return false;
  const auto text = [&stored](const char* key) -> std::string_view {
    const auto found = stored.find(key);
    return found != stored.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                       : std::string_view();
  };
  const auto index = stored.find("index");
  // The range is checked before the conversion to int, and the upper bound keeps index + 1 from
  // overflowing in RestoreOne.
  if (index == stored.end() || !index->is_number_integer() || *index < 0 || *index > 1000000) return false;
  entry = RestoreEntry{};
  entry.index = index->get<int>();
  entry.functionName = text("functionName");
  entry.name = text("name");
  const std::string_view type = text("type");
  const auto value = stored.find("value");
  const bool hasValue = value != stored.end();
  // Stays so unless both type and value fit: type "number" with the value "5" as a string is not
  // malformed, but its variable will not be changed.
  entry.kind = Kind::Unsupported;
  if (type == "number" && hasValue && value->is_number()) {
    entry.kind = Kind::Number;
    entry.number = value->get<double>();
  } else if (type == "string" && hasValue && value->is_string()) {
    entry.kind = Kind::Text;
    entry.text = value->get_ref<const std::string&>();
  } else if (type == "bool" && hasValue && value->is_boolean()) {
    entry.kind = Kind::Boolean;
    entry.boolean = value->get<bool>();
  } else if (type == "vector" && hasValue && value->is_array() && value->size() == 2 && (*value)[0].is_number() &&
             (*value)[1].is_number()) {
    entry.kind = Kind::Vector;
    entry.x = (*value)[0].get<double>();
    entry.y = (*value)[1].get<double>();
  }
  return true;
}

}  // namespace

CapturedState StateCapture::Capture(Interpreter& interpreter, std::span<const std::string> functionNames) {
  CapturedState result;
  InterpreterState& state = interpreter.State();
  lua_State* L = state.L();
  StackGuard guard(L);
  NamesContext request{functionNames};
  const int base = lua_gettop(L);
  if (state.Protected(&PushFunctions, &request) != LUA_OK) {
    result.errors.push_back("Not enough memory to read the state");
    return result;
  }
  std::set<std::string, std::less<>> seen;
  Value value;
  for (std::size_t f = 0; f < functionNames.size(); ++f) {
    // With base 3 and the names "a", "" and "b", the functions are looked for at 4, 5 and 6; the
    // nil at 5 fails the test below.
    const int function = base + 1 + static_cast<int>(f);
    if (!IsLuaFunction(L, function)) continue;
    if (!lua_checkstack(L, 4)) break;
    for (int slot = 1;; ++slot) {
      const char* name = lua_getupvalue(L, function, slot);
      if (!name) break;
      // Functions of one chunk often share its locals, so a name is stored once, under the first
      // listed function that captures it.
      if (seen.insert(name).second) {
        detail::ReadValue(L, -1, value);
        AddValue(result, slot - 1, value, functionNames[f], name);
      }
      // Runs for names already seen too, as lua_getupvalue pushed their value as well.
      lua_pop(L, 1);
    }
  }
  return result;
}

std::vector<std::string> StateCapture::Restore(Interpreter& interpreter, const nlohmann::ordered_json& values) {
  std::vector<std::string> errors;
  if (!values.is_array()) return errors;
  InterpreterState& state = interpreter.State();
  lua_State* L = state.L();
  for (const Json& stored : values) {
    RestoreEntry entry;
    // Malformed entries and those without a function name are passed over without an error text.
    if (!ReadEntry(stored, entry) || entry.functionName.empty()) continue;
    // Made anew for each entry, so that what one restore leaves on the stack does not pile up over
    // a long list.
    StackGuard guard(L);
    if (state.Protected(&RestoreOne, &entry) != LUA_OK) {
      errors.push_back("Not enough memory to restore " + std::string(entry.name));
      // One failed entry does not stop the rest from being restored.
      continue;
    }
    if (entry.outcome == Outcome::NameMismatch) {
      errors.push_back("Trying to assign " + std::string(entry.name) + " to " + entry.capturedName);
    } else if (entry.outcome == Outcome::TypeMismatch) {
      errors.push_back("Type mismatch (" + std::string(entry.currentType) + " vs Vector)");
    }
  }
  return errors;
}

}  // namespace Platform::Lua
