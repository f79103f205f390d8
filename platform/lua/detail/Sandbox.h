// The script module set: what a level script finds in its interpreter.
#pragma once

#include <lua.hpp>

namespace Platform::Lua::detail {

// Opens the basic functions (without collectgarbage, dofile, loadfile,
// load, loadstring and unpack), string (without dump), table, math and
// bit32, and puts in place the host's print, require, setmetatable,
// string.rep and pattern functions, the library functions charged by size
// and the interpreter's own random generator. Raises on failure (run it
// protected).
void OpenSandbox(lua_State* L);

}  // namespace Platform::Lua::detail
