// Reading and restoring a script's state: the values of the variables its
// functions capture from the chunk (their upvalues: the chunk's locals),
// through the host's side of the interpreter, so scripts never get the
// debug library.
//
// A state is a JSON array with one object per variable, its keys in this
// order: "index" (the variable's position among the function's captured
// variables, from 0), "type" ("number", "string", "bool", "vector" or
// "unsupported"), "value" (a number, a string, a boolean, [x, y], or ""),
// "functionName" (the function through which it is reached) and "name".
#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <vector>

namespace Platform::Lua {

class Interpreter;

struct CapturedState {
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  // Sentences for the caller's log.
  std::vector<std::string> errors;
};

class StateCapture {
public:
  // For every name, in order, that names a global Lua function: every
  // variable it captures, in capture order, whose name is not in the state
  // yet (so the first function that captures a name decides). Booleans,
  // numbers, strings and vector tables are kept; any other value
  // (functions, other tables, host objects, nil) is "unsupported", without
  // an error.
  static CapturedState Capture(Interpreter& interpreter, std::span<const std::string> functionNames);

  // Restores the values in order. A value is skipped when its function
  // name is empty or names no global Lua function, or its index is past
  // the function's captured variables; when the captured variable at the
  // index has another name the error "Trying to assign <name> to
  // <captured name>" is given instead. A vector replaces a number by a new
  // vector table, updates a vector table in place, leaves any other table
  // alone and gives "Type mismatch (<type> vs Vector)" for anything else.
  // Malformed entries (the state may come from a hostile level) are
  // skipped. Returns the errors.
  static std::vector<std::string> Restore(Interpreter& interpreter, const nlohmann::ordered_json& values);
};

}  // namespace Platform::Lua
