// The reference of the script-step benchmarks: a bare Lua state (base,
// string, table and math libraries, obj a plain table) holding the step's
// small Update, as a plain host program would run it.
#pragma once

#include <lua.hpp>

namespace BenchLua {

inline constexpr const char* kStepUpdate =
    "function Update() obj.xPos = obj.xPos + 0.01; obj.yVel = obj.yVel * 0.5 end";

// A new state set up with kStepUpdate; ok says whether its set-up ran.
inline lua_State* NewBareStepState(bool& ok) {
  lua_State* L = luaL_newstate();
  luaL_requiref(L, "_G", luaopen_base, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  lua_settop(L, 0);
  ok = luaL_dostring(L, "obj = { xPos = 0, yVel = 1 }") == LUA_OK && luaL_dostring(L, kStepUpdate) == LUA_OK;
  return L;
}

}  // namespace BenchLua
