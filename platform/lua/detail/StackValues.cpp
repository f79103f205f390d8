/*
 * Translates between Value and the Lua stack with one switch in each direction. PushValue leaves
 * exactly one new stack entry in each case, while ReadValue overwrites out and leaves the stack as
 * it found it. Tables and userdata need a second test, for a vector or a host object, before they
 * count as supported.
 */
#include "platform/lua/detail/StackValues.h"

#include "platform/lua/detail/HostBinding.h"
#include "platform/lua/detail/InterpreterState.h"
#include "platform/lua/detail/VectorTable.h"

namespace Platform::Lua::detail {

void PushValue(lua_State* L, const Value& value) {
  switch (value.GetType()) {
    case Value::Type::Boolean: lua_pushboolean(L, value.AsBoolean()); return;
    case Value::Type::Number: lua_pushnumber(L, value.AsNumber()); return;
    case Value::Type::String: lua_pushlstring(L, value.AsString().data(), value.AsString().size()); return;
    case Value::Type::Vector: VectorTable::Create(L, value.X(), value.Y()); return;
    case Value::Type::Object: PushHostObject(L, value.AsObject()); return;
    case Value::Type::Table:
      // The stack grows to the reference table, then the wanted table above it; removing slot -2
      // drops the former, so one value remains as in the other cases.
      lua_rawgetp(L, LUA_REGISTRYINDEX, &kTableRefsKey);
      lua_rawgeti(L, -1, value.AsTable().id);
      lua_remove(L, -2);
      return;
    case Value::Type::Nil:
    case Value::Type::Unsupported: lua_pushnil(L); return;
  }
  lua_pushnil(L);
}

void ReadValue(lua_State* L, int index, Value& out) {
  const int type = lua_type(L, index);
  switch (type) {
    case LUA_TNIL:
    case LUA_TNONE: out.SetNil(); return;
    case LUA_TBOOLEAN: out.SetBoolean(lua_toboolean(L, index) != 0); return;
    case LUA_TNUMBER: out.SetNumber(lua_tonumber(L, index)); return;
    case LUA_TSTRING: {
      std::size_t length = 0;
      // lua_tolstring converts a number in place, but this case only sees real strings, so the
      // slot is unchanged. The length keeps embedded zero bytes.
      const char* text = lua_tolstring(L, index, &length);
      out.SetString(std::string_view(text, length));
      return;
    }
    case LUA_TTABLE: {
      double x = 0;
      double y = 0;
      if (VectorTable::IsVector(L, index, &x, &y)) {
        out.SetVector(x, y);
      } else {
        out.SetUnsupported("table");
      }
      return;
    }
    case LUA_TUSERDATA: {
      HostRef ref;
      if (ToHost(L, index, &ref)) {
        out.SetObject(ref);
      } else {
        out.SetUnsupported("userdata");
      }
      return;
    }
    default: out.SetUnsupported(lua_typename(L, type)); return;
  }
}

}  // namespace Platform::Lua::detail
