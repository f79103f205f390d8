#include "platform/lua/detail/VectorTable.h"

#include <cstddef>

namespace Platform::Lua::detail::VectorTable {
namespace {

// Sets the metatable of the table at index to the global "vector" when it
// is a table, else takes the metatable away. A table with a finalizer is
// not taken: its function would run outside any call.
void SetMetatable(lua_State* L, int index) {
  lua_pushglobaltable(L);
  lua_pushliteral(L, "vector");
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (lua_istable(L, -1)) {
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);
    const bool finalizer = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (finalizer) {
      lua_pop(L, 1);
      lua_pushnil(L);
    }
  } else {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
  lua_setmetatable(L, index);
}

}  // namespace

bool IsVector(lua_State* L, int index, double* x, double* y) {
  if (lua_type(L, index) != LUA_TTABLE) return false;
  index = lua_absindex(L, index);
  int keys = 0;
  bool hasX = false;
  bool hasY = false;
  double vx = 0;
  double vy = 0;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      std::size_t length = 0;
      const char* key = lua_tolstring(L, -2, &length);
      const bool named = length == 1 && (key[0] == 'x' || key[0] == 'y');
      if (++keys > 2 || !named || lua_type(L, -1) != LUA_TNUMBER) {
        lua_pop(L, 2);
        return false;
      }
      if (key[0] == 'x') {
        hasX = true;
        vx = lua_tonumber(L, -1);
      } else {
        hasY = true;
        vy = lua_tonumber(L, -1);
      }
    }
    lua_pop(L, 1);
  }
  if (!hasX || !hasY) return false;
  if (x) *x = vx;
  if (y) *y = vy;
  return true;
}

void Set(lua_State* L, int index, double x, double y) {
  index = lua_absindex(L, index);
  SetMetatable(L, index);
  lua_pushliteral(L, "x");
  lua_pushnumber(L, x);
  lua_rawset(L, index);
  lua_pushliteral(L, "y");
  lua_pushnumber(L, y);
  lua_rawset(L, index);
}

void Create(lua_State* L, double x, double y) {
  lua_createtable(L, 0, 2);
  Set(L, -1, x, y);
}

}  // namespace Platform::Lua::detail::VectorTable
