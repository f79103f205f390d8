// string.find, string.match, string.gmatch and string.gsub with Lua 5.2's
// pattern language, written for the sandbox: every step of a match counts
// against the call's work budget, so a pattern that backtracks for ever
// is stopped like any other runaway script.
#pragma once

#include <lua.hpp>

namespace Platform::Lua::detail {

// Puts the four functions into the string table at the given index.
void RegisterPatternFunctions(lua_State* L, int stringTable);

}  // namespace Platform::Lua::detail
