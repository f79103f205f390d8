// Puts the Lua stack back to where an operation found it, however the
// operation ends. Lives only in host frames, never in code that may raise.
#pragma once

#include <lua.hpp>

namespace Platform::Lua::detail {

class StackGuard {
public:
  explicit StackGuard(lua_State* initialL) : L(initialL), top(lua_gettop(initialL)) {}
  StackGuard(lua_State* initialL, int initialTop) : L(initialL), top(initialTop) {}
  ~StackGuard() { Restore(); }
  // Back to where the operation found it, before it goes on.
  void Restore() { lua_settop(L, top); }
  int Top() const { return top; }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

private:
  lua_State* L;
  int top;
};

}  // namespace Platform::Lua::detail
