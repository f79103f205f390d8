// Real Lua bytecode, compiled by a stock interpreter, for the tests that
// show the sandbox refuses binary chunks.
#pragma once

#include <lua.hpp>

#include <string>

namespace TestSupport {

inline std::string LuaBinaryChunk(const char* source) {
  lua_State* L = luaL_newstate();
  luaL_loadstring(L, source);
  std::string bytes;
  lua_dump(
      L,
      [](lua_State*, const void* p, std::size_t size, void* out) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
        return 0;
      },
      &bytes);
  lua_close(L);
  return bytes;
}

}  // namespace TestSupport
