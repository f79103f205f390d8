/*
 * Runs the host's operations on one Lua state: compiling and running chunks, calling global
 * functions, and reading and writing globals and tables the host holds by id. The steps written as
 * functions of a lua_State and a void pointer go through InterpreterState::Protected; a context
 * struct on the C++ stack carries their inputs in and their results out. Chunk and function calls
 * open with BeginCall, which can refuse, and turn their final status into a Result with
 * FinishCall, while reads and writes of globals and tables do without both. A function call first
 * tries the direct way of PushEntry and falls back to PrepareAndCall when that refuses.
 */
#include "platform/lua/Interpreter.h"

#include <algorithm>

#include "platform/lua/detail/InterpreterState.h"
#include "platform/lua/detail/StackGuard.h"
#include "platform/lua/detail/StackValues.h"
#include "platform/lua/detail/Text.h"

namespace Platform::Lua {
namespace {

using detail::InterpreterState;
using detail::StackGuard;

// Pushes the raw global of that name.
void PushGlobal(lua_State* L, std::string_view name) {
  lua_pushglobaltable(L);
  lua_pushlstring(L, name.data(), name.size());
  // The raw read replaces the key with the value, so removing the globals table beneath it leaves
  // exactly one new slot.
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

struct ChunkContext {
  std::string_view source;
  const char* name;
  bool compileFailed;
  bool run = true;
};

int LoadAndRun(lua_State* L, void* context) {
  auto* chunk = static_cast<ChunkContext*>(context);
  const int loaded = luaL_loadbufferx(L, chunk->source.data(), chunk->source.size(), chunk->name, "t");
  if (loaded != LUA_OK) {
    // lua_error below raises with LUA_ERRRUN whatever the loader returned, so this flag is what
    // lets LoadChunk tell a text that did not compile from one that failed while running.
    chunk->compileFailed = loaded == LUA_ERRSYNTAX;
    lua_error(L);
  }
  // When only compiling, the compiled function stays unused on the stack and is dropped, as this
  // function returns no results.
  if (chunk->run) lua_call(L, 0, 0);
  return 0;
}

struct CallContext {
  std::string_view name;
  std::span<const Value> arguments;
};

int PrepareAndCall(lua_State* L, void* context) {
  const auto* call = static_cast<const CallContext*>(context);
  lua_pushlstring(L, call->name.data(), call->name.size());
  lua_pushglobaltable(L);
  // The raw read consumes its key, so it gets a copy; the original name stays below for the error
  // message.
  lua_pushvalue(L, -2);
  lua_rawget(L, -2);
  // Leaves the name at -2 and the looked-up value at -1, the positions the message below reads.
  lua_remove(L, -2);
  if (!lua_isfunction(L, -1)) {
    return luaL_error(L, "attempt to call global '%s' (a %s value)", lua_tostring(L, -2), luaL_typename(L, -1));
  }
  luaL_checkstack(L, static_cast<int>(call->arguments.size()) + 1, "too many arguments");
  for (const Value& argument : call->arguments) detail::PushValue(L, argument);
  lua_call(L, static_cast<int>(call->arguments.size()), 0);
  return 0;
}

// Arguments that exist in the interpreter already or need no memory.
bool PushesInPlace(const Value& value) {
  switch (value.GetType()) {
    case Value::Type::Nil:
    case Value::Type::Unsupported:
    case Value::Type::Boolean:
    case Value::Type::Number:
    case Value::Type::Table: return true;
    case Value::Type::String:
    case Value::Type::Vector:
    case Value::Type::Object: break;
  }
  // Strings, vectors and objects end here, so a call with even one of them goes through
  // PrepareAndCall.
  return false;
}

// The direct way into an entry function: pushes the global function that
// the name (held in the host's stack slot nameSlot) names, and the arguments, reading only
// what exists, so that nothing here allocates or raises and lua_pcall may
// follow without a protected set-up call. False, with only extra values
// left on the stack, when the call must take the protected way: no such
// function (whose error that way reports), arguments that need new Lua
// values, or no stack room.
inline bool PushEntry(lua_State* L, int top, int nameSlot, std::span<const Value> arguments) {
  constexpr std::size_t kMaxArguments = 8;
  if (nameSlot == 0 || top < InterpreterState::kHostSlots || arguments.size() > kMaxArguments) return false;
  for (const Value& argument : arguments) {
    if (!PushesInPlace(argument)) return false;
  }
  // The host's own frame always has LUA_MINSTACK slots.
  const int needed = static_cast<int>(arguments.size()) + 1;
  // The function takes one slot and each argument another. With LUA_MINSTACK at 20, a top of 11
  // and eight arguments make 20 and skip the check; a top of 12 makes 21 and has to ask for room.
  if (top + needed > LUA_MINSTACK && !lua_checkstack(L, needed)) return false;
  lua_pushvalue(L, nameSlot);
  lua_rawget(L, InterpreterState::kGlobalsSlot);
  // The value that is not a function stays on the stack here; CallAtSlot removes it before going
  // the protected way.
  if (!lua_isfunction(L, -1)) return false;
  for (const Value& argument : arguments) detail::PushValue(L, argument);
  return true;
}

// Shared by reading and writing: value is null for PushGlobalValue, which does not look at it, and
// must be set for SetGlobalValue, which dereferences it.
struct GlobalContext {
  std::string_view name;
  const Value* value;
};

int PushGlobalValue(lua_State* L, void* context) {
  PushGlobal(L, static_cast<const GlobalContext*>(context)->name);
  return 1;
}

int SetGlobalValue(lua_State* L, void* context) {
  const auto* global = static_cast<const GlobalContext*>(context);
  lua_pushglobaltable(L);
  lua_pushlstring(L, global->name.data(), global->name.size());
  detail::PushValue(L, *global->value);
  lua_rawset(L, -3);
  return 0;
}

// NewTable writes id and the other two functions read it; elements matters to FillTable alone.
struct TableContext {
  int id;
  std::span<const Value> elements;
};

// The table of host-held tables sits in the registry under the address of kTableRefsKey, and the
// ids in TableContext are its integer keys. Returns its stack index, which stays right while more
// values are pushed.
int PushRefs(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &detail::kTableRefsKey);
  return lua_gettop(L);
}

int NewTable(lua_State* L, void* context) {
  const int refs = PushRefs(L);
  lua_newtable(L);
  // luaL_ref pops the new table and stores it under a free integer key, which becomes the id.
  static_cast<TableContext*>(context)->id = luaL_ref(L, refs);
  return 0;
}

int FillTable(lua_State* L, void* context) {
  const auto* table = static_cast<const TableContext*>(context);
  const int refs = PushRefs(L);
  lua_rawgeti(L, refs, table->id);
  // luaL_unref leaves no table under a released id, so such an id raises here until a new table is
  // given the same number.
  if (!lua_istable(L, -1)) return luaL_error(L, "unknown table");
  const int t = lua_gettop(L);
  // Clearing the current key during a traversal is allowed.
  lua_pushnil(L);
  // Without this pass, a table of five entries refilled with three would keep entries 4 and 5. The
  // value is popped and the key copied, because the raw write consumes one key and lua_next needs
  // the other to go on.
  while (lua_next(L, t)) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, t);
  }
  int index = 0;
  for (const Value& element : table->elements) {
    detail::PushValue(L, element);
    // The index is raised first, so the first element lands in entry 1, where Lua arrays begin.
    lua_rawseti(L, t, ++index);
  }
  return 0;
}

int FreeTable(lua_State* L, void* context) {
  const int refs = PushRefs(L);
  luaL_unref(L, refs, static_cast<const TableContext*>(context)->id);
  return 0;
}

}  // namespace

Interpreter::Interpreter(const Limits& limits) : Interpreter(limits, ModuleLibrary::Default()) {}

Interpreter::Interpreter(const Limits& limits, std::shared_ptr<const ModuleLibrary> modules)
    : state(std::make_unique<InterpreterState>(limits, std::move(modules))) {}

// Defaulted here rather than in the header, because unique_ptr needs the complete InterpreterState
// to delete it and the header only declares that class.
Interpreter::~Interpreter() = default;
Interpreter::Interpreter(Interpreter&&) noexcept = default;
Interpreter& Interpreter::operator=(Interpreter&&) noexcept = default;

namespace {

Result CallRunning() { return {Status::HostError, "a call into this script is already running"}; }

Result LoadChunk(InterpreterState& state, std::string_view source, std::string_view chunkName, bool run) {
  StackGuard guard(state.L());
  if (!state.BeginCall()) return CallRunning();
  // "=" shows the name as it is; the interpreter keeps 60 bytes of it.
  const std::string name = "=" + detail::OneLine(chunkName.substr(0, 56));
  // The context points into name, which therefore has to live until Protected returns.
  ChunkContext chunk{source, name.c_str(), false, run};
  const int status = state.Protected(&LoadAndRun, &chunk);
  // Only a plain runtime status is turned into a syntax error. A chunk that compiled and then
  // failed has the flag unset and keeps LUA_ERRRUN, and any other status, such as LUA_ERRMEM,
  // passes through as it is.
  return state.FinishCall(chunk.compileFailed && status == LUA_ERRRUN ? LUA_ERRSYNTAX : status);
}

}  // namespace

Result Interpreter::RunChunk(std::string_view source, std::string_view chunkName) {
  return LoadChunk(*state, source, chunkName, true);
}

Result Interpreter::CompileChunk(std::string_view source, std::string_view chunkName) {
  return LoadChunk(*state, source, chunkName, false);
}

namespace {

// The call itself, once the name's stack slot (0: none) is known; inline
// in both ways of calling, so that neither pays a further call.
[[gnu::always_inline]] inline Result CallAtSlot(InterpreterState& state, std::string_view name,
                                                std::span<const Value> arguments, int nameSlot) {
  lua_State* L = state.L();
  // Taken before anything is pushed, so that both guards below can return to the caller's stack
  // height.
  const int top = lua_gettop(L);
  if (!state.BeginCall()) return CallRunning();
  if (PushEntry(L, top, nameSlot, arguments)) {
    // With two arguments on top the function lies at -3. Its address must be taken now, since
    // lua_pcall removes the function from the stack.
    state.lastEntry = lua_topointer(L, -1 - static_cast<int>(arguments.size()));
    const int status = lua_pcall(L, static_cast<int>(arguments.size()), 0, 0);
    // A call that returns takes its function and arguments off the stack;
    // a failed one leaves its error there, for FinishCall.
    if (status == LUA_OK) return state.FinishCall(status);
    // Made only on the failing path; it is given the earlier top because the error value is
    // already on the stack. It is destroyed after FinishCall has run.
    StackGuard guard(L, top);
    return state.FinishCall(status);
  }
  StackGuard guard(L, top);
  // Drops the value PushEntry may have left, so that the protected way starts from the original
  // stack height.
  guard.Restore();
  CallContext call{name, arguments};
  return state.FinishCall(state.Protected(&PrepareAndCall, &call));
}

}  // namespace

Result Interpreter::CallFunction(std::string_view name, std::span<const Value> arguments) {
  if (state->InCall()) return CallRunning();
  return CallAtSlot(*state, name, arguments, state->EntryNameSlot(name));
}

Result Interpreter::CallFunction(std::string_view name, std::span<const Value> arguments, int& slot) {
  // Checked before the slot is looked up, so a refused call leaves the caller's slot unchanged.
  if (state->InCall()) return CallRunning();
  // A result of 0 is kept as well: the call then takes the protected way, and the next one asks
  // again. PushEntry goes by the slot without comparing the name, so a slot kept for another name
  // would call that other function.
  if (slot == 0) slot = state->EntryNameSlot(name);
  return CallAtSlot(*state, name, arguments, slot);
}

bool Interpreter::IsFunction(std::string_view name) {
  lua_State* L = state->L();
  StackGuard guard(L);
  GlobalContext global{name, nullptr};
  // A failed lookup also gives false, and so does a table that is callable through __call.
  return state->Protected(&PushGlobalValue, &global) == LUA_OK && lua_isfunction(L, -1);
}

Result Interpreter::SetGlobal(std::string_view name, const Value& value) {
  StackGuard guard(state->L());
  GlobalContext global{name, &value};
  return state->HostOperationResult(state->Protected(&SetGlobalValue, &global));
}

Result Interpreter::GetGlobal(std::string_view name, Value& out) {
  lua_State* L = state->L();
  StackGuard guard(L);
  GlobalContext global{name, nullptr};
  const int status = state->Protected(&PushGlobalValue, &global);
  // The read can succeed and still leave no stack room for ReadValue; that is reported as lack of
  // memory. On either failure out becomes nil, so the caller does not see an old value.
  if (status != LUA_OK || !lua_checkstack(L, 4)) {
    out.SetNil();
    return state->HostOperationResult(status == LUA_OK ? LUA_ERRMEM : status);
  }
  detail::ReadValue(L, -1, out);
  return {};
}

Result Interpreter::GetGlobalArray(std::string_view name, std::vector<Value>& out, std::size_t maxElements) {
  lua_State* L = state->L();
  StackGuard guard(L);
  // Emptied first, so that the early returns below leave no elements from an earlier read.
  out.clear();
  GlobalContext global{name, nullptr};
  const int status = state->Protected(&PushGlobalValue, &global);
  if (status != LUA_OK || !lua_checkstack(L, 4))
    return state->HostOperationResult(status == LUA_OK ? LUA_ERRMEM : status);
  // The result is Ok with no elements, so a caller cannot tell a missing global from an empty
  // table.
  if (!lua_istable(L, -1)) return {};
  const int table = lua_gettop(L);
  // A table of length 10 with maxElements 4 yields its entries 1 to 4, stored in out[0] to out[3].
  const std::size_t length = std::min<std::size_t>(lua_rawlen(L, table), maxElements);
  out.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    lua_rawgeti(L, table, static_cast<int>(i + 1));
    detail::ReadValue(L, -1, out[i]);
    // Popping each element keeps the loop within the stack room asked for above, however long the
    // array is.
    lua_pop(L, 1);
  }
  return {};
}

TableRef Interpreter::CreateTable() {
  StackGuard guard(state->L());
  TableContext table{0, {}};
  // Any failure gives a default TableRef instead of an error text.
  if (state->Protected(&NewTable, &table) != LUA_OK) return {};
  return {table.id};
}

// FillTable clears the table before filling it, so an error in between leaves only the elements
// stored up to then.
Result Interpreter::SetArray(TableRef table, std::span<const Value> elements) {
  StackGuard guard(state->L());
  TableContext context{table.id, elements};
  return state->HostOperationResult(state->Protected(&FillTable, &context));
}

void Interpreter::ReleaseTable(TableRef table) {
  if (!table.Valid()) return;
  StackGuard guard(state->L());
  TableContext context{table.id, {}};
  state->Protected(&FreeTable, &context);
}

void Interpreter::SetPrintHandler(std::function<void(std::string_view)> handler) {
  state->printHandler = std::move(handler);
}

void Interpreter::SeedRandom(std::uint64_t seed) { state->SeedRandom(seed); }

const Limits& Interpreter::GetLimits() const { return state->GetLimits(); }
void Interpreter::SetLimits(const Limits& limits) { state->SetLimits(limits); }
std::size_t Interpreter::MemoryInUse() const { return state->MemoryInUse(); }
std::uint64_t Interpreter::WorkOfLastCall() const { return state->WorkOfLastCall(); }

bool Interpreter::HotAddresses(std::span<const void*, kHotAddresses> out) const {
  if (state->firstHost[0] == nullptr) return false;
  state->HotAddresses(out);
  return true;
}
const void* Interpreter::LastEntryAddress() const { return state->lastEntry; }

}  // namespace Platform::Lua
