// Vector tables: Lua tables whose string keys are exactly "x" and "y",
// both numbers, with the global "vector" (the shipped module) as their
// metatable. Point variables and saved script states travel as these.
#pragma once

#include <lua.hpp>

namespace Platform::Lua::detail::VectorTable {

// True for a table whose only string keys are "x" and "y", both numbers
// (other keys are not looked at); then writes them to x and y when given.
// Never raises and never allocates.
bool IsVector(lua_State* L, int index, double* x = nullptr, double* y = nullptr);

// Writes x and y into the existing entries of the vector table at index
// and sets its metatable. Callers test IsVector first. May raise.
void Set(lua_State* L, int index, double x, double y);

// Pushes a new vector table. May raise.
void Create(lua_State* L, double x, double y);

}  // namespace Platform::Lua::detail::VectorTable
