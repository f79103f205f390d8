// Moving neutral values onto and off the Lua stack.
#pragma once

#include <lua.hpp>

#include "platform/lua/Value.h"

namespace Platform::Lua::detail {

// Pushes the value: vectors as new vector tables, host objects as new
// userdata, tables through their reference. May raise (run protected).
void PushValue(lua_State* L, const Value& value);

// Reads the value at index: vector tables as vectors, host objects as
// objects, other tables, functions and the like as unsupported. Never
// raises a Lua error and never allocates Lua memory; copying a string may
// throw std::bad_alloc.
void ReadValue(lua_State* L, int index, Value& out);

}  // namespace Platform::Lua::detail
