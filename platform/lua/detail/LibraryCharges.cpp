#include "platform/lua/detail/LibraryCharges.h"

#include <cmath>
#include <cstdint>

#include "platform/lua/detail/InterpreterState.h"

namespace Platform::Lua::detail {
namespace {

// Work units per element that a library loop moves, reads or appends, per
// byte read out, and per comparison of a sort (two reads and a compare),
// measured against the time of the budget's virtual-machine instructions.
constexpr std::uint64_t kMoveUnits = 4;
constexpr std::uint64_t kReadUnits = 2;
constexpr std::uint64_t kAppendUnits = 8;
constexpr std::uint64_t kByteUnits = 3;
constexpr std::uint64_t kCompareUnits = 8;
// Sorting charges in batches, so the budget check stays off the hot path.
constexpr std::uint64_t kChargeBatch = 256;
// Above any budget: a count this large is stopped at once.
constexpr double kMostUnits = 1e15;

std::uint64_t Units(double elements, std::uint64_t perElement) {
  if (!(elements > 0)) return 0;
  const double units = elements * static_cast<double>(perElement);
  return units >= kMostUnits ? static_cast<std::uint64_t>(kMostUnits) : static_cast<std::uint64_t>(units);
}

// Charges, then calls the library's own function (upvalue 1) with the
// arguments as given and returns what it returns.
int ChargedCall(lua_State* L, std::uint64_t units) {
  if (units != 0) InterpreterState::Of(L).ChargeWork(units);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// The length the library itself uses (metamethod included), or 0 when the
// first argument is no table: the library raises its own error then.
double LengthOf(lua_State* L) { return lua_type(L, 1) == LUA_TTABLE ? static_cast<double>(luaL_len(L, 1)) : 0; }

// Argument i as a number, or the fallback when absent; the library raises
// for anything else.
double NumberOr(lua_State* L, int i, double fallback) {
  return lua_isnoneornil(L, i) ? fallback : (lua_isnumber(L, i) ? lua_tonumber(L, i) : 0);
}

// table.insert(t, pos, v) shifts the elements from pos on up by one.
int Insert(lua_State* L) {
  double moved = 0;
  if (lua_gettop(L) == 3) {
    const double length = LengthOf(L);
    const double position = NumberOr(L, 2, 0);
    if (position >= 1 && position <= length + 1) moved = length + 1 - position;
  }
  return ChargedCall(L, Units(moved, kMoveUnits));
}

// table.remove(t, pos) shifts the elements after pos down by one.
int Remove(lua_State* L) {
  const double length = LengthOf(L);
  const double position = NumberOr(L, 2, length);
  return ChargedCall(L, Units(length - position, kMoveUnits));
}

// table.concat(t, sep, i, j) and table.unpack(t, i, j) read elements i to j.
int RangeCall(lua_State* L, int firstArgument, std::uint64_t perElement) {
  const double first = NumberOr(L, firstArgument, 1);
  const double last = lua_isnoneornil(L, firstArgument + 1) ? LengthOf(L) : NumberOr(L, firstArgument + 1, 0);
  return ChargedCall(L, Units(last - first + 1, perElement));
}
int Concat(lua_State* L) { return RangeCall(L, 3, kAppendUnits); }
int Unpack(lua_State* L) { return RangeCall(L, 2, kReadUnits); }

// string.byte(s, i, j) pushes one value per byte of the range.
int Byte(lua_State* L) {
  std::size_t length = 0;
  if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) return ChargedCall(L, 0);
  lua_tolstring(L, 1, &length);
  const double size = static_cast<double>(length);
  const auto relative = [size](double position) { return position >= 0 ? position : size + position + 1; };
  const double first = std::fmax(1, relative(NumberOr(L, 2, 1)));
  const double last = std::fmin(size, relative(NumberOr(L, 3, first)));
  return ChargedCall(L, Units(last - first + 1, kByteUnits));
}

// --- table.sort: a heap sort on the table in place, raw access as the
// library's, every comparison charged. Unlike a quicksort it has no input
// on which it takes quadratic time.

struct Sorter {
  lua_State* L;
  InterpreterState* state;
  bool comparator;
  std::uint64_t pending;
};

void Charge(Sorter& s, std::uint64_t units) {
  s.pending += units;
  if (s.pending >= kChargeBatch) {
    const std::uint64_t work = s.pending;
    s.pending = 0;
    s.state->ChargeWork(work);
  }
}

// t[i] < t[j] by the comparator (argument 2) or the "<" operator.
bool Less(Sorter& s, int i, int j) {
  Charge(s, kCompareUnits);
  lua_State* L = s.L;
  if (s.comparator) lua_pushvalue(L, 2);
  lua_rawgeti(L, 1, i);
  lua_rawgeti(L, 1, j);
  if (s.comparator) {
    lua_call(L, 2, 1);
    const bool less = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return less;
  }
  const bool less = lua_compare(L, -2, -1, LUA_OPLT) != 0;
  lua_pop(L, 2);
  return less;
}

void Exchange(lua_State* L, int i, int j) {
  lua_rawgeti(L, 1, i);
  lua_rawgeti(L, 1, j);
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

// Moves element root down until it is not less than its children, within
// elements 1 to last.
void SiftDown(Sorter& s, int root, int last) {
  for (;;) {
    const long long left = 2LL * root;
    if (left > last) return;
    int largest = root;
    if (Less(s, largest, static_cast<int>(left))) largest = static_cast<int>(left);
    if (left + 1 <= last && Less(s, largest, static_cast<int>(left + 1))) largest = static_cast<int>(left + 1);
    if (largest == root) return;
    Exchange(s.L, root, largest);
    Charge(s, kMoveUnits);
    root = largest;
  }
}

int Sort(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int count = luaL_len(L, 1);
  const bool comparator = !lua_isnoneornil(L, 2);
  if (comparator) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  luaL_checkstack(L, 8, "not enough stack to sort");
  Sorter s{L, &InterpreterState::Of(L), comparator, 0};
  for (int root = count / 2; root >= 1; --root) SiftDown(s, root, count);
  for (int last = count; last > 1; --last) {
    Exchange(L, 1, last);
    SiftDown(s, 1, last - 1);
  }
  if (s.pending != 0) s.state->ChargeWork(s.pending);
  return 0;
}

// --- math.random and math.randomseed on the interpreter's own generator,
// with the library's meaning of the arguments.

int Random(lua_State* L) {
  const double r = InterpreterState::Of(L).NextRandom();
  switch (lua_gettop(L)) {
    case 0: lua_pushnumber(L, r); return 1;
    case 1: {
      const lua_Number upper = luaL_checknumber(L, 1);
      luaL_argcheck(L, 1 <= upper, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * upper) + 1);
      return 1;
    }
    case 2: {
      const lua_Number lower = luaL_checknumber(L, 1);
      const lua_Number upper = luaL_checknumber(L, 2);
      luaL_argcheck(L, lower <= upper, 2, "interval is empty");
      lua_pushnumber(L, std::floor(r * (upper - lower + 1)) + lower);
      return 1;
    }
    default: return luaL_error(L, "wrong number of arguments");
  }
}

int RandomSeed(lua_State* L) {
  InterpreterState::Of(L).SeedRandom(luaL_checkunsigned(L, 1));
  return 0;
}

void SetFunction(lua_State* L, int table, const char* name, lua_CFunction function, bool wrapOriginal) {
  lua_pushstring(L, name);
  if (wrapOriginal) {
    lua_pushstring(L, name);
    lua_rawget(L, table);
    lua_pushcclosure(L, function, 1);
  } else {
    lua_pushcfunction(L, function);
  }
  lua_rawset(L, table);
}

}  // namespace

void RegisterTableFunctions(lua_State* L, int tableLibrary) {
  const int table = lua_absindex(L, tableLibrary);
  SetFunction(L, table, "sort", &Sort, false);
  SetFunction(L, table, "insert", &Insert, true);
  SetFunction(L, table, "remove", &Remove, true);
  SetFunction(L, table, "concat", &Concat, true);
  SetFunction(L, table, "unpack", &Unpack, true);
}

void RegisterStringCharges(lua_State* L, int stringLibrary) {
  SetFunction(L, lua_absindex(L, stringLibrary), "byte", &Byte, true);
}

void RegisterRandomFunctions(lua_State* L, int mathLibrary) {
  const int math = lua_absindex(L, mathLibrary);
  SetFunction(L, math, "random", &Random, false);
  SetFunction(L, math, "randomseed", &RandomSeed, false);
}

}  // namespace Platform::Lua::detail
