#include "platform/lua/detail/Sandbox.h"

#include <climits>
#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/lua/ModuleLibrary.h"
#include "platform/lua/detail/InterpreterState.h"
#include "platform/lua/detail/LibraryCharges.h"
#include "platform/lua/detail/PatternMatch.h"

namespace Platform::Lua::detail {
namespace {

// Base functions that would load code from files or text, or let a script
// steer the collector; unpack is table.unpack's old global name.
constexpr const char* kRemovedGlobals[] = {"collectgarbage", "dofile", "loadfile", "load", "loadstring", "unpack"};

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open) {
  luaL_requiref(L, name, open, 1);
  lua_pop(L, 1);
}

// table[name] = the value on top (popped), without metamethods.
void SetRaw(lua_State* L, int table, const char* name) {
  const int target = lua_absindex(L, table);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, target);
}

// Hands the printed line to the host (or drops it without a handler).
HostOutcome EmitPrint(InterpreterState& state, const char* text, std::size_t length) {
  return state.Guard([&] {
    if (state.printHandler) state.printHandler(std::string_view(text, length));
  });
}

int Print(lua_State* L) {
  const int count = lua_gettop(L);
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int i = 1; i <= count; ++i) {
    if (i > 1) luaL_addchar(&line, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  InterpreterState& state = InterpreterState::Of(L);
  const HostOutcome outcome = EmitPrint(state, text, length);
  if (outcome != HostOutcome::Done) state.Raise(outcome);
  return 0;
}

// setmetatable without finalizers: a __gc function would run whenever the
// collector gets to it, also outside any call and so outside the budget.
int SetMetatable(lua_State* L) {
  // Checked here so that the messages name this function.
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argcheck(L, lua_type(L, 2) == LUA_TNIL || lua_type(L, 2) == LUA_TTABLE, 2, "nil or table expected");
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    lua_rawget(L, 2);
    if (!lua_isnil(L, -1)) return luaL_error(L, "__gc metamethods are not available to scripts");
    lua_pop(L, 1);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// xpcall whose message handler runs after the failed call has unwound,
// as an ordinary function. The interpreter runs a handler with hooks off
// when the error came from a hook, which is how a stopped script is
// stopped: a looping handler would then run past every limit. Scripts
// have no debug library, so a handler cannot tell the difference.
int XPCall(lua_State* L) {
  luaL_checkany(L, 2);
  const int count = lua_gettop(L);
  luaL_checkstack(L, count + 2, "too many arguments");
  lua_pushvalue(L, 1);
  for (int i = 3; i <= count; ++i) lua_pushvalue(L, i);
  if (lua_pcall(L, count - 2, LUA_MULTRET, 0) == LUA_OK) {
    lua_pushboolean(L, 1);
    lua_insert(L, count + 1);
    return lua_gettop(L) - count;
  }
  lua_pushvalue(L, 2);
  lua_insert(L, -2);
  if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
    lua_pop(L, 1);
    lua_pushliteral(L, "error in error handling");
  }
  lua_pushboolean(L, 0);
  lua_insert(L, -2);
  return 2;
}

// require(name): a module shipped with the game, found by a valid name in
// the interpreter's module library, loaded as text once per interpreter.
int Require(lua_State* L) {
  std::size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  lua_settop(L, 1);
  const std::string_view moduleName(name, length);
  if (!ModuleLibrary::IsValidName(moduleName)) {
    return luaL_error(L, "module name '%s' is not valid (only names of modules shipped with the game)", name);
  }
  lua_pushvalue(L, 1);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) return 1;
  lua_pop(L, 1);

  const ModuleLibrary* modules = InterpreterState::Of(L).Modules();
  const std::string* source = modules ? modules->Find(moduleName) : nullptr;
  if (!source) return luaL_error(L, "module '%s' not found", name);
  char chunkName[80];
  std::snprintf(chunkName, sizeof chunkName, "=%s", name);
  if (luaL_loadbufferx(L, source->data(), source->size(), chunkName, "t") != LUA_OK) {
    return luaL_error(L, "error loading module '%s': %s", name, lua_tostring(L, -1));
  }
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, -2);
  lua_rawset(L, lua_upvalueindex(1));
  return 1;
}

// string.rep with the two cases the library gets wrong for hostile counts:
// an empty result repeated billions of times (a long loop doing nothing)
// and counts beyond int, which the library wraps around. Everything else
// goes to the library, whose buffer meets the memory limit.
int Rep(lua_State* L) {
  std::size_t length = 0;
  std::size_t separatorLength = 0;
  luaL_checklstring(L, 1, &length);
  const lua_Number count = luaL_checknumber(L, 2);
  luaL_optlstring(L, 3, "", &separatorLength);
  if (!(count >= 1) || length + separatorLength == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  const int times = count >= static_cast<lua_Number>(INT_MAX) ? INT_MAX : static_cast<int>(count);
  lua_settop(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_pushinteger(L, times);
  lua_pushvalue(L, 3);
  lua_call(L, 3, 1);
  return 1;
}

void Wrap(lua_State* L, int table, const char* name, lua_CFunction wrapper) {
  lua_getfield(L, table, name);
  lua_pushcclosure(L, wrapper, 1);
  SetRaw(L, table, name);
}

}  // namespace

void OpenSandbox(lua_State* L) {
  OpenLibrary(L, "_G", luaopen_base);
  OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
  OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
  OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
  OpenLibrary(L, LUA_BITLIBNAME, luaopen_bit32);

  lua_pushglobaltable(L);
  const int globals = lua_gettop(L);
  for (const char* name : kRemovedGlobals) {
    lua_pushnil(L);
    SetRaw(L, globals, name);
  }
  lua_pushcfunction(L, &Print);
  SetRaw(L, globals, "print");
  Wrap(L, globals, "setmetatable", &SetMetatable);
  lua_pushcfunction(L, &XPCall);
  SetRaw(L, globals, "xpcall");
  lua_newtable(L);  // modules loaded so far, by name
  lua_pushcclosure(L, &Require, 1);
  SetRaw(L, globals, "require");

  lua_getfield(L, globals, LUA_STRLIBNAME);
  const int strings = lua_gettop(L);
  lua_pushnil(L);
  SetRaw(L, strings, "dump");
  Wrap(L, strings, "rep", &Rep);
  RegisterPatternFunctions(L, strings);
  RegisterStringCharges(L, strings);
  lua_getfield(L, globals, LUA_TABLIBNAME);
  RegisterTableFunctions(L, -1);
  lua_getfield(L, globals, LUA_MATHLIBNAME);
  RegisterRandomFunctions(L, -1);
  lua_settop(L, globals - 1);
}

}  // namespace Platform::Lua::detail
