// How host objects live in an interpreter: a userdata holding the object's
// address, class and the class's member index in this interpreter, with
// one metatable per class and interpreter whose __index and __newindex
// find members by name (mostly by the address of the interned name). The
// metatable is hidden from scripts (__metatable), so they cannot reach or
// replace it.
#pragma once

#include <lua.hpp>

#include "platform/lua/Value.h"

namespace Platform::Lua::detail {

// Pushes a new userdata for the object (nil for a null object). May raise.
void PushHostObject(lua_State* L, HostRef ref);

// True when the value at index is a host object; never raises or allocates.
bool ToHost(lua_State* L, int index, HostRef* out);

}  // namespace Platform::Lua::detail
