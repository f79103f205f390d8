// The library functions whose work grows with the data and runs in C, where
// the instruction hook never fires: table.sort, table.insert and
// table.remove with a position, table.concat, table.unpack and string.byte.
// Each charges its work against the call's budget by size before or while
// it does it, so that no single library call outlasts the budget. And the
// math library's generator, one per interpreter, so that scripts cannot
// steer each other's numbers.
#pragma once

#include <lua.hpp>

namespace Platform::Lua::detail {

// Replaces sort and wraps insert, remove, concat and unpack in the table
// library at the given index.
void RegisterTableFunctions(lua_State* L, int tableLibrary);
// Wraps byte in the string library at the given index.
void RegisterStringCharges(lua_State* L, int stringLibrary);
// Replaces random and randomseed in the math library at the given index.
void RegisterRandomFunctions(lua_State* L, int mathLibrary);

}  // namespace Platform::Lua::detail
