#include "platform/lua/detail/HostBinding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/lua/HostClass.h"
#include "platform/lua/detail/InterpreterState.h"
#include "platform/lua/detail/Numbers.h"
#include "platform/lua/detail/StackValues.h"
#include "platform/lua/detail/VectorTable.h"

namespace Platform::Lua {
namespace detail {
namespace {

// The first word of every host object's box.
const char kHostMarkerKey = 0;

// The members of one class in one interpreter, found by the address of
// their name. Lua interns short strings, so the key of obj.xPos is the very
// string object that the members table holds as its key; while that table
// lives no other string can have that address, so comparing addresses finds
// the member without hashing or reading the text. Lives in a userdata of
// its own, so the interpreter's memory limit counts it, held by the
// class's metatable.
struct MemberIndex {
  struct Slot {
    const char* name;
    const Member* member;
  };
  std::size_t mask;  // slot count - 1; the slots follow the header

  static std::size_t BytesFor(std::size_t slots) { return sizeof(MemberIndex) + slots * sizeof(Slot); }
  Slot* Slots() { return reinterpret_cast<Slot*>(this + 1); }
  const Slot* Slots() const { return reinterpret_cast<const Slot*>(this + 1); }
  std::size_t Home(const char* name) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void Insert(const char* name, const Member* member) {
    std::size_t i = Home(name);
    while (Slots()[i].name) i = (i + 1) & mask;
    Slots()[i] = {name, member};
  }
  const Member* Find(const char* name) const {
    for (std::size_t i = Home(name);; i = (i + 1) & mask) {
      const Slot& slot = Slots()[i];
      if (slot.name == name) return slot.member;
      if (!slot.name) return nullptr;
    }
  }
};

// The registry holds the class's metatable at the class's address and its
// member index at the next byte: the metatable keeps only the four
// metamethod fields, so that the two that every field access looks up
// (__index, __newindex) lie in few cache lines.
const void* MemberIndexKey(const HostClass& cls) { return reinterpret_cast<const char*>(&cls) + 1; }

// The members of the object's class sit in the box, so that __index and
// __newindex need nothing but the object to find them.
struct HostBox {
  const char* tag;  // &kHostMarkerKey
  void* object;
  const HostClass* cls;
  const MemberIndex* members;
  bool readOnly;
};

// A host object is a userdata of a box's size, tagged, whose metatable is
// the one its class has in this interpreter (scripts can set neither).
HostBox* ToBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(HostBox)) return nullptr;
  auto* box = static_cast<HostBox*>(lua_touserdata(L, index));
  if (box->tag != &kHostMarkerKey || !lua_getmetatable(L, index)) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, box->cls);
  const bool host = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return host ? box : nullptr;
}

[[noreturn]] void NotNamedByString(lua_State* L, const HostBox& box) {
  luaL_error(L, "members of %s are named by strings, not by a %s", box.cls->Name().c_str(), luaL_typename(L, 2));
  std::abort();  // luaL_error does not return
}

// Long names are not interned: they, and names of no member, are looked
// up by their text.
const Member* FindMemberByText(lua_State* L, const HostBox& box, const char* name) {
  std::size_t length = 0;
  lua_tolstring(L, 2, &length);
  const Member* member = box.cls->Find(std::string_view(name, length));
  if (!member) luaL_error(L, "'%s' is not a member of %s", name, box.cls->Name().c_str());
  return member;
}

// Runs for every field a script reads or writes: kept to the few calls it
// needs, with the rare ways out of line.
inline const Member* FindMember(lua_State* L, const HostBox& box) {
  if (lua_type(L, 2) != LUA_TSTRING) NotNamedByString(L, box);
  const char* name = lua_tolstring(L, 2, nullptr);
  if (const Member* member = box.members->Find(name)) return member;
  return FindMemberByText(L, box, name);
}

[[noreturn]] void NotAHostObject(lua_State* L) {
  luaL_error(L, "host object expected");
  std::abort();  // luaL_error does not return
}

// The object that __index or __newindex was called for. Only host objects
// carry a host metatable, which scripts can neither reach nor set, so this
// is one; the tag checks it all the same, at the cost of one read. Each
// object carries its own class and members, so nothing else has to match.
inline HostBox& SelfBox(lua_State* L) {
  auto* box = static_cast<HostBox*>(lua_touserdata(L, 1));
  if (!box || box->tag != &kHostMarkerKey) NotAHostObject(L);
  return *box;
}

// The uservalue table of the userdata at index 1 (made on first use): it
// caches bound operations and nested objects by member name.
void PushCache(lua_State* L) {
  lua_getuservalue(L, 1);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 4);
  lua_pushvalue(L, -1);
  lua_setuservalue(L, 1);
}

HostOutcome ReadMember(InterpreterState& state, const Member& member, void* self) {
  return state.Guard([&] { member.Get(self, state.scratch); });
}

HostOutcome WriteMember(InterpreterState& state, lua_State* L, const Member& member, const HostBox& box) {
  return state.Guard([&] {
    ReadValue(L, 3, state.scratch);
    try {
      member.Set(box.object, state.scratch);
    } catch (const ScriptError& error) {
      throw ScriptError("cannot set '" + member.Name() + "' of " + box.cls->Name() + ": " + error.what());
    }
  });
}

HostOutcome InvokeMember(InterpreterState& state, lua_State* L, const Member& member, void* self, int first, int count,
                         std::size_t& resultCount) {
  return state.Guard([&] {
    state.texts.clear();
    Call call(L, first, count, member, state.results, state.texts);
    member.Invoke(self, call);
    resultCount = call.ResultCount();
  });
}

// Upvalue 1: the object's userdata; upvalue 2: the member.
int CallMethod(lua_State* L) {
  const auto* box = static_cast<const HostBox*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto* member = static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(2)));
  const int top = lua_gettop(L);
  // Object:Operation(...) passes the object first; Object.Operation(...) does not.
  const int first = (top >= 1 && lua_rawequal(L, 1, lua_upvalueindex(1))) ? 2 : 1;
  InterpreterState& state = InterpreterState::Of(L);
  std::size_t resultCount = 0;
  const HostOutcome outcome = InvokeMember(state, L, *member, box->object, first, top - first + 1, resultCount);
  if (outcome != HostOutcome::Done) state.Raise(outcome);
  if (!lua_checkstack(L, static_cast<int>(resultCount))) luaL_error(L, "too many results");
  for (std::size_t i = 0; i < resultCount; ++i) PushValue(L, state.results[i]);
  return static_cast<int>(resultCount);
}

int PushMethod(lua_State* L, const Member& member) {
  PushCache(L);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  if (lua_isfunction(L, -1)) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 1);
  lua_pushlightuserdata(L, const_cast<Member*>(&member));
  lua_pushcclosure(L, &CallMethod, 2);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  return 1;
}

// A nested object keeps one userdata while it stays the same object.
int PushChild(lua_State* L, HostRef ref) {
  PushCache(L);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  HostRef cached;
  if (ToHost(L, -1, &cached) && cached.object == ref.object && cached.cls == ref.cls &&
      cached.readOnly == ref.readOnly) {
    return 1;
  }
  lua_pop(L, 1);
  PushHostObject(L, ref);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  return 1;
}

// Operations, nested objects and fields other than numbers.
[[gnu::noinline]] int IndexOther(lua_State* L, const HostBox& box, const Member& member) {
  if (member.GetKind() == Member::Kind::Method) return PushMethod(L, member);
  InterpreterState& state = InterpreterState::Of(L);
  const HostOutcome outcome = ReadMember(state, member, box.object);
  if (outcome != HostOutcome::Done) state.Raise(outcome);
  if (state.scratch.GetType() == Value::Type::Object) {
    HostRef child = state.scratch.AsObject();
    child.readOnly = child.readOnly || box.readOnly;
    return PushChild(L, child);
  }
  PushValue(L, state.scratch);
  return 1;
}

// The float field at that offset in the box's object.
inline float* FloatAt(const HostBox& box, std::ptrdiff_t offset) {
  return reinterpret_cast<float*>(static_cast<char*>(box.object) + offset);
}

int IndexHost(lua_State* L) {
  const HostBox& box = SelfBox(L);
  const Member* member = FindMember(L, box);
  if (const std::ptrdiff_t offset = member->FloatOffset(); offset >= 0) {
    lua_pushnumber(L, static_cast<double>(*FloatAt(box, offset)));
    return 1;
  }
  // Number fields, most of what scripts read, skip the general way (an
  // operation is no number field).
  if (double number = 0; member->GetNumber(box.object, number)) {
    lua_pushnumber(L, number);
    return 1;
  }
  return IndexOther(L, box, *member);
}

[[gnu::noinline]] int NewIndexOther(lua_State* L, const HostBox& box, const Member& member) {
  InterpreterState& state = InterpreterState::Of(L);
  const HostOutcome outcome = WriteMember(state, L, member, box);
  if (outcome != HostOutcome::Done) state.Raise(outcome);
  return 0;
}

[[noreturn]] void ReadOnlyMember(lua_State* L, const HostBox& box, const Member& member) {
  luaL_error(L, "'%s' of %s is read-only", member.Name().c_str(), box.cls->Name().c_str());
  std::abort();  // luaL_error does not return
}

int NewIndexHost(lua_State* L) {
  const HostBox& box = SelfBox(L);
  const Member* member = FindMember(L, box);
  if (!member->Writable() || box.readOnly) ReadOnlyMember(L, box, *member);
  if (lua_type(L, 3) == LUA_TNUMBER) {
    if (const std::ptrdiff_t offset = member->FloatOffset(); offset >= 0) {
      StoreNumber(lua_tonumber(L, 3), *FloatAt(box, offset));
      return 0;
    }
    if (member->SetNumber(box.object, lua_tonumber(L, 3))) return 0;
  }
  return NewIndexOther(L, box, *member);
}

int NameOfHost(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

// table[name] = the value on top (popped); table is an absolute index.
void SetField(lua_State* L, int table, const char* name) {
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, table);
}

// Pushes the metatable of the class in this interpreter, made on first
// use, and gives its member index.
const MemberIndex* PushMetatable(lua_State* L, const HostClass& cls) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &cls);
  if (lua_istable(L, -1)) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, MemberIndexKey(cls));
    const auto* index = static_cast<const MemberIndex*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return index;
  }
  lua_pop(L, 1);
  lua_createtable(L, 0, 4);
  // Making the table allocates its slots last.
  InterpreterState& state = InterpreterState::Of(L);
  if (state.firstHost[0] == nullptr) state.firstHostSlots = state.lastBlock;
  const int metatable = lua_gettop(L);
  std::size_t slots = 4;
  while (slots < 2 * cls.Members().size()) slots *= 2;
  auto* index = static_cast<MemberIndex*>(lua_newuserdata(L, MemberIndex::BytesFor(slots)));
  index->mask = slots - 1;
  std::fill_n(index->Slots(), slots, MemberIndex::Slot{nullptr, nullptr});
  // The index keeps alive the names that it knows by address, in a table.
  lua_createtable(L, static_cast<int>(cls.Members().size()), 0);
  int position = 0;
  for (const auto& member : cls.Members()) {
    lua_pushlstring(L, member->Name().data(), member->Name().size());
    index->Insert(lua_tolstring(L, -1, nullptr), member.get());
    lua_rawseti(L, -2, ++position);
  }
  lua_setuservalue(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, MemberIndexKey(cls));
  lua_pushcfunction(L, &IndexHost);
  SetField(L, metatable, "__index");
  lua_pushcfunction(L, &NewIndexHost);
  SetField(L, metatable, "__newindex");
  lua_pushlstring(L, cls.Name().data(), cls.Name().size());
  SetField(L, metatable, "__metatable");
  lua_pushlstring(L, cls.Name().data(), cls.Name().size());
  lua_pushcclosure(L, &NameOfHost, 1);
  SetField(L, metatable, "__tostring");
  lua_pushvalue(L, metatable);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &cls);
  return index;
}

}  // namespace

void PushHostObject(lua_State* L, HostRef ref) {
  if (!ref.object || !ref.cls) {
    lua_pushnil(L);
    return;
  }
  auto* box = static_cast<HostBox*>(lua_newuserdata(L, sizeof(HostBox)));
  box->tag = &kHostMarkerKey;
  box->object = ref.object;
  box->cls = ref.cls;
  box->readOnly = ref.readOnly;
  box->members = PushMetatable(L, *ref.cls);
  InterpreterState& state = InterpreterState::Of(L);
  if (state.firstHost[0] == nullptr) {
    // The userdata's header lies just before the box.
    state.firstHost = {reinterpret_cast<const char*>(box) - 32, box, lua_topointer(L, -1), box->members};
  }
  lua_setmetatable(L, -2);
}

bool ToHost(lua_State* L, int index, HostRef* out) {
  const HostBox* box = ToBox(L, index);
  if (!box) return false;
  if (out) *out = {box->object, box->cls, box->readOnly};
  return true;
}

}  // namespace detail

// Call: the arguments sit on the Lua stack from `first` on.

Call::Call(void* initialState, int initialFirst, int initialCount, const Member& initialMember,
           std::vector<Value>& initialResults, std::deque<std::string>& initialTexts)
    : state(initialState),
      first(initialFirst),
      count(initialCount < 0 ? 0 : initialCount),
      member(initialMember),
      results(initialResults),
      texts(initialTexts) {}

namespace {
lua_State* LuaOf(void* state) { return static_cast<lua_State*>(state); }
}  // namespace

int Call::Count() const { return count; }

bool Call::IsNil(int index) const { return index < 0 || index >= count || lua_isnil(LuaOf(state), StackIndex(index)); }

void Call::BadArgument(int index, std::string_view expected) const {
  lua_State* L = LuaOf(state);
  const char* got = (index < 0 || index >= count) ? "no value" : luaL_typename(L, StackIndex(index));
  HostRef ref;
  std::string gotText = got;
  if (index >= 0 && index < count && detail::ToHost(L, StackIndex(index), &ref)) gotText = ref.cls->Name();
  throw ScriptError("bad argument #" + std::to_string(index + 1) + " to '" + member.Name() + "' (" +
                    std::string(expected) + " expected, got " + gotText + ")");
}

double Call::Number(int index) const {
  if (index < 0 || index >= count) BadArgument(index, "number");
  int isNumber = 0;
  const lua_Number value = lua_tonumberx(LuaOf(state), StackIndex(index), &isNumber);
  if (!isNumber) BadArgument(index, "number");
  return value;
}

float Call::Float(int index) const { return detail::Numbers::ToFloat(Number(index)); }

std::int32_t Call::Int(int index) const { return detail::Numbers::ToInt32(Number(index)); }

std::uint32_t Call::UInt(int index) const { return detail::Numbers::ToUInt32(Number(index)); }

bool Call::Boolean(int index) const {
  if (index < 0 || index >= count) return false;
  return lua_toboolean(LuaOf(state), StackIndex(index)) != 0;
}

std::string_view Call::String(int index) const {
  lua_State* L = LuaOf(state);
  if (index < 0 || index >= count) BadArgument(index, "string");
  const int type = lua_type(L, StackIndex(index));
  if (type == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, StackIndex(index), &length);
    return std::string_view(text, length);
  }
  if (type == LUA_TNUMBER) {
    // Formatted here: converting on the Lua stack would allocate Lua memory.
    texts.push_back(detail::Numbers::Format(lua_tonumber(L, StackIndex(index))));
    return texts.back();
  }
  BadArgument(index, "string");
}

std::string Call::Describe(int index) const {
  lua_State* L = LuaOf(state);
  if (index < 0 || index >= count) return "nil";
  const int at = StackIndex(index);
  switch (lua_type(L, at)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(L, at) ? "true" : "false";
    case LUA_TNUMBER: return detail::Numbers::Format(lua_tonumber(L, at));
    case LUA_TSTRING: return std::string(String(index));
    default: break;
  }
  HostRef ref;
  if (detail::ToHost(L, at, &ref)) return ref.cls->Name();
  double x = 0;
  double y = 0;
  if (lua_checkstack(L, 2) && detail::VectorTable::IsVector(L, at, &x, &y)) {
    return "(" + detail::Numbers::Format(x) + ", " + detail::Numbers::Format(y) + ")";
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s: %p", luaL_typename(L, at), lua_topointer(L, at));
  return text;
}

const void* Call::ConstObject(int index, const HostClass& cls) const {
  HostRef ref;
  if (index < 0 || index >= count || !detail::ToHost(LuaOf(state), StackIndex(index), &ref) || ref.cls != &cls) {
    BadArgument(index, cls.Name());
  }
  return ref.object;
}

void* Call::Object(int index, const HostClass& cls) const {
  HostRef ref;
  if (index < 0 || index >= count || !detail::ToHost(LuaOf(state), StackIndex(index), &ref) || ref.cls != &cls) {
    BadArgument(index, cls.Name());
  }
  if (ref.readOnly) {
    throw ScriptError("bad argument #" + std::to_string(index + 1) + " to '" + member.Name() + "' (" + cls.Name() +
                      " is read-only)");
  }
  return ref.object;
}

Value& Call::NextResult() {
  if (resultCount == results.size()) results.emplace_back();
  return results[resultCount++];
}

void Call::ReturnNil() { NextResult().SetNil(); }
void Call::ReturnBoolean(bool value) { NextResult().SetBoolean(value); }
void Call::ReturnNumber(double value) { NextResult().SetNumber(value); }
void Call::ReturnString(std::string_view value) { NextResult().SetString(value); }
void Call::ReturnVector(double x, double y) { NextResult().SetVector(x, y); }
void Call::ReturnObject(HostRef ref) { NextResult().SetObject(ref); }

}  // namespace Platform::Lua
