/*
 * Runs a Lua state under a work budget, a time limit and a memory limit, and turns the way a call
 * ended into a Result. BeginCall clears the counters and arms the count hook; while the call runs,
 * Hook, ChargeWork and Allocate add to one shared budget and may Trip a stop, which FinishCall
 * reads and passes to FailedResult. Failures of host code take two steps: RecordFailure keeps the
 * text in a member, then Raise turns it into a Lua error. Between calls the stop is Closed, so
 * script instructions raise instead of running.
 */
#include "platform/lua/detail/InterpreterState.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/lua/detail/Numbers.h"
#include "platform/lua/detail/Sandbox.h"
#include "platform/lua/detail/Text.h"

namespace Platform::Lua {

std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::SyntaxError: return "syntax error";
    case Status::RuntimeError: return "runtime error";
    case Status::BudgetExceeded: return "budget exceeded";
    case Status::OutOfMemory: return "out of memory";
    case Status::HostError: return "host error";
  }
  return "unknown";
}

namespace detail {

const char kStopMessagesKey = 0;
const char kTableRefsKey = 0;

namespace {

// Indexed by Stop; what a script sees when it catches the stop (it cannot
// keep it: the next instruction raises it again).
constexpr const char* kStopMessages[] = {
    "",
    "script stopped: work budget exceeded",
    "script stopped: time limit exceeded",
    "script stopped: not enough memory",
    "script stopped: host failure",
    "script code cannot run outside a call",
};

// Lives in Protected's own frame and is passed by address; that is enough because lua_pcall
// returns before the frame ends.
struct Thunk {
  InterpreterState::ProtectedFunction fn;
  void* context;
};

// Takes the thunk off the stack first, so that fn starts with an empty stack and the count it
// returns covers just its own results.
int RunThunk(lua_State* L) {
  const Thunk* thunk = static_cast<const Thunk*>(lua_touserdata(L, 1));
  lua_remove(L, 1);
  return thunk->fn(L, thunk->context);
}

// The text of an error value, without running script code.
std::string ErrorText(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return std::string(text, length);
    }
    // Formatted here because lua_tolstring would turn the number on the stack into a string in
    // place, which allocates and could raise outside a protected call.
    case LUA_TNUMBER: return Numbers::Format(lua_tonumber(L, index));
    case LUA_TNIL: return "nil";
    case LUA_TNONE: return "unknown error";
    default: return std::string("(error object is a ") + lua_typename(L, lua_type(L, index)) + " value)";
  }
}

// Creating the string may raise a memory error, so InternEntryName runs this through Protected.
int InternName(lua_State* L, void* context) {
  const auto* name = static_cast<const std::string_view*>(context);
  lua_pushlstring(L, name->data(), name->size());
  return 1;
}

}  // namespace

InterpreterState::InterpreterState(const Limits& initialLimits, std::shared_ptr<const ModuleLibrary> initialModules)
    : limits(initialLimits), modules(std::move(initialModules)) {
  if (!this->modules) this->modules = std::make_shared<const ModuleLibrary>();
  // Allocate already runs during this call, while state is still null; it needs limits, the arena
  // and the memory count, which are initialized before the constructor body.
  state = lua_newstate(&Allocate, this);
  if (!state) throw std::runtime_error("Lua interpreter: not enough memory to create the state");
  ArmHook(1);
  const int status = Protected(&Open, nullptr);
  if (status != LUA_OK) {
    // The message is copied out before lua_close destroys the error value. The state must be
    // closed here because a constructor that throws gets no destructor call.
    const std::string message = status == LUA_ERRMEM ? "not enough memory" : ErrorText(state, -1);
    lua_close(state);
    state = nullptr;
    throw std::runtime_error("Lua interpreter: cannot open the script libraries: " + message);
  }
  lua_settop(state, 0);
  // Every host operation leaves the stack as it found it, so these stay.
  lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  // Growing the stack fills the new slots with nil: the globals table stays in slot 1, and slots 2
  // to 9 wait for the eight entry names.
  lua_settop(state, kHostSlots);
}

InterpreterState::~InterpreterState() {
  if (state) lua_close(state);
}

// The allocator's user data is the pointer given to lua_newstate. Coroutines share it with the
// main state, so L may be any of them.
InterpreterState& InterpreterState::Of(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return *static_cast<InterpreterState*>(ud);
}

int InterpreterState::Open(lua_State* L, void*) {
  OpenSandbox(L);
  // The messages are built ahead so that RaiseStop merely looks one up, even when memory has run
  // out. The index is the Stop value: the loop skips None (0), and Closed (5) takes the last text.
  lua_createtable(L, static_cast<int>(std::size(kStopMessages)), 0);
  for (int i = 1; i < static_cast<int>(std::size(kStopMessages)); ++i) {
    lua_pushstring(L, kStopMessages[i]);
    lua_rawseti(L, -2, i);
  }
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kStopMessagesKey);
  lua_newtable(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kTableRefsKey);
  return 0;
}

int InterpreterState::Protected(ProtectedFunction fn, void* context) {
  Thunk thunk{fn, context};
  // lua_checkstack reports failure instead of raising. No error value is pushed in this case, so
  // callers must not read one when they get LUA_ERRMEM.
  if (!lua_checkstack(state, 4)) return LUA_ERRMEM;
  lua_pushcfunction(state, &RunThunk);
  lua_pushlightuserdata(state, &thunk);
  return lua_pcall(state, 1, LUA_MULTRET, 0);
}

// Lua's allocator callback: it must report failure by returning nullptr and never raise, so a
// limit reached here is only noted with Trip and raised later by Hook or ChargeWork.
void* InterpreterState::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* self = static_cast<InterpreterState*>(ud);
  const std::size_t old = block ? oldSize : 0;  // without a block, oldSize is a type tag
  if (newSize == 0) {
    if (block) self->FreeBlock(block, old);
    self->memoryInUse -= old;
    return nullptr;
  }
  if (newSize > old) {
    const std::size_t growth = newSize - old;
    // The reserve lets a stopped call unwind and the host read or clear a
    // full interpreter; a running script never gets it.
    const std::size_t limit = self->limits.memoryBytes + (self->stop != Stop::None ? kReserve : 0);
    if (self->memoryInUse + growth > limit) {
      // Once the stop is set, later requests may use the reserve, and the call ends as out of
      // memory even if Lua collects garbage and its retry succeeds.
      if (self->inCall && self->stop == Stop::None) self->Trip(Stop::Memory);
      return nullptr;
    }
    if (self->inCall && self->stop == Stop::None) {
      // Copying and building data costs work even inside one instruction.
      self->allocatedBytes += growth;
      // The block is still handed out when this trips. Growth of 6400 bytes adds 6400 / 64 = 100
      // units; freeing or shrinking gives none back.
      if (self->WorkSoFar() >= self->limits.workBudget) self->Trip(Stop::Budget);
    }
  }
  void* resized = self->Resize(block, old, newSize);
  self->lastBlock = resized;
  if (!resized) {
    // Lua relies on shrinking never failing: the old block is still big enough.
    return newSize <= old ? block : nullptr;
  }
  // Updated only after Resize succeeded, so a refused growth leaves the account as it was.
  self->memoryInUse = self->memoryInUse - old + newSize;
  return resized;
}

void* InterpreterState::NewBlock(std::size_t size) {
  if (void* block = arena.Allocate(size)) return block;
  return std::malloc(size);
}

void InterpreterState::FreeBlock(void* block, std::size_t size) {
  if (InterpreterArena::Owns(block)) {
    arena.Free(block, size);
  } else {
    std::free(block);
  }
}

void* InterpreterState::Resize(void* block, std::size_t oldSize, std::size_t newSize) {
  if (!block) return NewBlock(newSize);
  // Blocks of the C library stay there; those of the arena move only to
  // another size class.
  if (!InterpreterArena::Owns(block)) return std::realloc(block, newSize);
  // For example, 20 to 30 bytes stays put, since both sizes use 32-byte blocks, while 20 to 40
  // bytes moves to a 48-byte block.
  if (InterpreterArena::SameClass(oldSize, newSize)) return block;
  void* moved = NewBlock(newSize);
  if (!moved) return nullptr;
  std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
  // Freed only after the copy; if no new block was found, the old one is still intact, as Lua
  // expects after a failed resize.
  arena.Free(block, oldSize);
  return moved;
}

// Runs after each hookCount instructions and adds that many units. With a budget of 1000 and no
// allocations, it fires at 256, 512, 768 and 1024 and stops the call at 1024. If a stop is already
// set, or no call is running, it raises without counting.
void InterpreterState::Hook(lua_State* L, lua_Debug*) {
  InterpreterState& self = Of(L);
  if (self.stop == Stop::None) {
    self.work += static_cast<std::uint64_t>(self.hookCount);
    if (self.WorkSoFar() >= self.limits.workBudget) {
      self.Trip(Stop::Budget);
    } else if (self.PastDeadline()) {
      self.Trip(Stop::Time);
    } else {
      return;
    }
  }
  self.RaiseStop();
}

// A limit of zero or less means no time limit. With a limit of 2 s and a first check at 10.0, the
// deadline is 12.0, and only a later time counts as past. BeginCall clears deadlineSet, so each
// call gets a fresh deadline.
bool InterpreterState::PastDeadline() {
  if (limits.timeLimitSeconds <= 0) return false;
  const double now = Platform::Engine::Clock::RealtimeSinceStartup();
  // The clock starts at the first check, a few hundred instructions into
  // the call: short calls, the common case, never read it.
  if (!deadlineSet) {
    deadline = now + limits.timeLimitSeconds;
    deadlineSet = true;
    return false;
  }
  return now > deadline;
}

void InterpreterState::Trip(Stop reason) {
  stop = reason;
  // Count 1: the stop is raised again at every instruction, so a pcall in
  // the script cannot swallow it.
  if (state) ArmHook(1);
}

void InterpreterState::RaiseStop() {
  lua_rawgetp(state, LUA_REGISTRYINDEX, &kStopMessagesKey);
  lua_rawgeti(state, -1, static_cast<int>(stop));
  lua_error(state);
  std::abort();  // lua_error does not return
}

double InterpreterState::NextRandom() {
  // SplitMix64: every seed gives a full-period sequence of good quality.
  std::uint64_t z = (randomState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1. Random
  // relies on that: for an upper bound of 6, floor(r * 6) + 1 gives 1 to 6.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void InterpreterState::ChargeWork(std::uint64_t units) {
  // Without a running call there is no budget to charge, so library code used by the host goes on
  // here, whereas Hook would raise.
  if (stop == Stop::Closed) return;
  if (stop == Stop::None) {
    work += units;
    if (WorkSoFar() >= limits.workBudget) {
      Trip(Stop::Budget);
    } else if (PastDeadline()) {
      Trip(Stop::Time);
    } else {
      return;
    }
  }
  // Leaves by a Lua error, so callers charge before they start the work and hold no objects with
  // destructors.
  RaiseStop();
}

Result InterpreterState::StoppedResult(Stop reason) const {
  switch (reason) {
    case Stop::Budget:
      return {Status::BudgetExceeded, "ran past its work budget of " + std::to_string(limits.workBudget) + " units"};
    case Stop::Time:
      // Shares its status with the work budget; only the message tells the two apart.
      return {Status::BudgetExceeded, "ran past its time limit of " + Numbers::Format(limits.timeLimitSeconds) + " s"};
    case Stop::Memory:
      return {Status::OutOfMemory, "ran out of memory (limit " + std::to_string(limits.memoryBytes) + " bytes)"};
    case Stop::Host: return {Status::HostError, OneLine(hostError)};
    case Stop::None:
    case Stop::Closed: break;
  }
  return {};
}

Result InterpreterState::FailedResult(Stop reason, int luaStatus) {
  Result result;
  // The stop outranks the Lua status: an allocation may trip it just before the script ends, and
  // the call then returns LUA_OK although it went over a limit.
  if (reason != Stop::None) {
    result = StoppedResult(reason);
  } else if (luaStatus == LUA_ERRMEM) {
    result = {Status::OutOfMemory, "not enough memory"};
  } else if (luaStatus == LUA_ERRSYNTAX) {
    result = {Status::SyntaxError, OneLine(ErrorText(state, -1))};
  } else if (luaStatus != LUA_OK) {
    result = {Status::RuntimeError, OneLine(ErrorText(state, -1))};
  }
  // Give back what the failed call left behind, before the next call needs it.
  if (result.status == Status::OutOfMemory) lua_gc(state, LUA_GCCOLLECT, 0);
  return result;
}

Result InterpreterState::HostOperationResult(int luaStatus) const {
  if (luaStatus == LUA_OK) return {};
  // Uses a fixed text because Protected can return this status without an error value on the
  // stack.
  if (luaStatus == LUA_ERRMEM) return {Status::OutOfMemory, "not enough memory"};
  return {Status::RuntimeError, OneLine(ErrorText(state, -1))};
}

// Does not look for duplicates, so EntryNameSlot must search first. A result of 0 means no slot,
// which is unambiguous because the name slots start at 2. Names keep their slots; after eight of
// them, new ones get 0.
int InterpreterState::InternEntryName(std::string_view name) {
  if (inCall || entryNameCount >= kMaxEntryNames || name.size() > sizeof(EntryName::text)) return 0;
  const int top = lua_gettop(state);
  if (top < kHostSlots) return 0;
  std::string_view text = name;
  if (Protected(&InternName, &text) != LUA_OK) {
    lua_settop(state, top);
    return 0;
  }
  // With three names stored, the next one goes to slot 2 + 3 = 5.
  const int slot = kFirstEntrySlot + static_cast<int>(entryNameCount);
  lua_replace(state, slot);
  lua_settop(state, top);
  // Recorded only once the string is in its slot, so a failure above never leaves an entry that
  // points to nil.
  EntryName& entry = entryNames[entryNameCount++];
  entry.length = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) entry.text[i] = name[i];
  return slot;
}

void InterpreterState::HotAddresses(std::span<const void*> out) const {
  const auto* self = reinterpret_cast<const char*>(this);
  const auto* L = reinterpret_cast<const char*>(state);
  // The slots of the host objects' metatable, once one exists.
  const auto* slots = static_cast<const char*>(firstHostSlots ? firstHostSlots : this);
  const void* const addresses[] = {self,         self + 64,    L,
                                   L + 64,       L + 128,      lua_topointer(state, kGlobalsSlot),
                                   firstHost[0], firstHost[1], firstHost[2],
                                   firstHost[3], slots,        slots + 64,
                                   slots + 128,  lastEntry};
  // Writes at most 14 addresses and leaves the rest of out untouched. Those of firstHost and
  // lastEntry are null until they have been set.
  for (std::size_t i = 0; i < std::size(addresses) && i < out.size(); ++i) out[i] = addresses[i];
}

HostOutcome InterpreterState::RecordFailure(const std::exception* error, bool scriptMistake) {
  try {
    // RaiseScriptError reads errorText during the call, while StoppedResult reads hostError after
    // it. The text is copied because the exception ends with Guard's catch block.
    std::string& text = scriptMistake ? errorText : hostError;
    text = error ? error->what() : "unknown exception in host code";
  } catch (...) {
    // Keep the previous text; the outcome still says what happened.
  }
  return scriptMistake ? HostOutcome::ScriptError : HostOutcome::HostFailure;
}

void InterpreterState::RaiseScriptError() {
  // Level 1 is the function that called the running host function, so the message begins with the
  // script's position. No stop is set, so a script may catch this error with pcall.
  luaL_where(state, 1);
  lua_pushlstring(state, errorText.data(), errorText.size());
  lua_concat(state, 2);
  lua_error(state);
  std::abort();
}

void InterpreterState::Raise(HostOutcome outcome) {
  if (outcome == HostOutcome::ScriptError) RaiseScriptError();
  // The script sees just the general host failure message; the recorded text reaches the host
  // through StoppedResult. The outcome must be a failed one, since Done would end up here too.
  Trip(Stop::Host);
  RaiseStop();
}

}  // namespace detail
}  // namespace Platform::Lua
