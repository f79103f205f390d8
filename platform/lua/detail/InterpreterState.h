// The inside of one interpreter: the Lua state, its memory account, the
// work budget of the call in progress and the scratch space of host calls.
//
// One rule holds for every function in platform/lua that touches the Lua
// state: a Lua error unwinds with longjmp, so no function that may raise
// one (allocating, calling Lua, lua_error) may have a local object with a
// destructor alive at that point. Code that needs std::string and the like
// runs in separate helpers that catch their exceptions and return a code;
// everything that may raise runs inside a protected call.
#pragma once

#include <lua.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/HostClass.h"
#include "platform/lua/Limits.h"
#include "platform/lua/ModuleLibrary.h"
#include "platform/lua/Value.h"
#include "platform/lua/detail/InterpreterArena.h"

namespace Platform::Lua::detail {

enum class Stop : std::uint8_t {
  None,    // a call is running within its limits
  Budget,  // the work budget ran out
  Time,    // the time limit passed
  Memory,  // the memory limit was reached
  Host,    // host code failed
  Closed,  // no call is running: script code must not run now
};

// Outcome of host code run for a script.
enum class HostOutcome { Done, ScriptError, HostFailure };

class InterpreterState {
  // What every entry call reads and writes comes first, on the object's
  // first cache lines: an interpreter's memory is cold at each step.
  lua_State* state = nullptr;
  bool inCall = false;
  Stop stop = Stop::Closed;
  bool deadlineSet = false;
  int hookCount = 1;
  std::uint64_t work = 0;
  std::uint64_t allocatedBytes = 0;
  std::uint64_t lastWork = 0;
  Limits limits;
  std::size_t memoryInUse = 0;
  // Names of entry functions called so far, short ones only, each held as
  // a Lua string in the host's stack slot kFirstEntrySlot + its position.
  struct EntryName {
    std::uint8_t length;
    char text[15];
  };
  static constexpr std::size_t kMaxEntryNames = 8;
  std::size_t entryNameCount = 0;
  EntryName entryNames[kMaxEntryNames];

public:
  // The function of the last direct entry call, and the first host object
  // made in this interpreter with its metatable and member index: for
  // HotAddresses.
  const void* lastEntry = nullptr;
  std::array<const void*, 4> firstHost{};
  // The block that the allocator handed out last: the host reads it right
  // after making a table to learn where its slots lie.
  const void* lastBlock = nullptr;
  // The slots of the first host object's metatable.
  const void* firstHostSlots = nullptr;

public:
  InterpreterState(const Limits& limits, std::shared_ptr<const ModuleLibrary> modules);
  ~InterpreterState();
  InterpreterState(const InterpreterState&) = delete;
  InterpreterState& operator=(const InterpreterState&) = delete;

  static InterpreterState& Of(lua_State* L);

  lua_State* L() const { return state; }
  // The host's own stack holds the globals table here for the
  // interpreter's life, and above it the names of entry functions (nil
  // while unused): entry calls find their function without fetching either.
  static constexpr int kGlobalsSlot = 1;
  static constexpr int kFirstEntrySlot = 2;
  static constexpr int kHostSlots = kFirstEntrySlot + static_cast<int>(kMaxEntryNames) - 1;

  // Runs fn(L, context) in protected mode; fn returns how many results it
  // leaves on the stack, which stay there for the caller. Returns the Lua
  // status; on an error the error value is on the stack.
  using ProtectedFunction = int (*)(lua_State* L, void* context);
  int Protected(ProtectedFunction fn, void* context);

  // Arms the budget for a call into the script / ends it. Finish turns the
  // Lua status into a result; the error value, if any, is at the top.
  bool BeginCall() {
    if (inCall) return false;
    inCall = true;
    stop = Stop::None;
    work = 0;
    allocatedBytes = 0;
    deadlineSet = false;
    const std::uint64_t budget = limits.workBudget == 0 ? 1 : limits.workBudget;
    ArmHook(static_cast<int>(budget < kHookInterval ? budget : kHookInterval));
    return true;
  }
  Result FinishCall(int luaStatus) {
    const Stop reason = stop;
    lastWork = WorkSoFar();
    inCall = false;
    stop = Stop::Closed;
    ArmHook(1);
    if (reason == Stop::None && luaStatus == LUA_OK) return {};
    return FailedResult(reason, luaStatus);
  }
  bool InCall() const { return inCall; }
  // The result of a protected host operation (not a call into the script).
  Result HostOperationResult(int luaStatus) const;

  // The host's stack slot of a string holding the name, kept from the
  // first call of that name on, so that calling an entry function neither
  // hashes its name nor allocates; 0 while a call runs, past a few names,
  // for long names, or without room for it.
  int EntryNameSlot(std::string_view name) {
    for (std::size_t i = 0; i < entryNameCount; ++i) {
      if (SameText(entryNames[i], name)) return kFirstEntrySlot + static_cast<int>(i);
    }
    return InternEntryName(name);
  }

  // Charges work done in library code; raises the stop once over budget.
  void ChargeWork(std::uint64_t units);
  // Stops the running call: every instruction from now on raises.
  void Trip(Stop reason);
  // Raises the error of the current stop (never returns).
  [[noreturn]] void RaiseStop();

  // Runs host code for a script: a ScriptError becomes a script error, any
  // other exception a host failure, both recorded for Raise. Never throws.
  template <class Work>
  HostOutcome Guard(Work&& hostWork) {
    try {
      hostWork();
      return HostOutcome::Done;
    } catch (const ScriptError& error) {
      return RecordFailure(&error, true);
    } catch (const std::exception& error) {
      return RecordFailure(&error, false);
    } catch (...) {
      return RecordFailure(nullptr, false);
    }
  }
  // Records why host code failed (nullptr: not a std::exception). Never throws.
  HostOutcome RecordFailure(const std::exception* error, bool scriptMistake);
  // Raises the pending script error (errorText), with the script position.
  [[noreturn]] void RaiseScriptError();
  // Raises according to a failed outcome.
  [[noreturn]] void Raise(HostOutcome outcome);

  // The interpreter's own generator behind math.random: a number in [0, 1).
  double NextRandom();
  void SeedRandom(std::uint64_t seed) { randomState = seed; }

  const Limits& GetLimits() const { return limits; }
  void SetLimits(const Limits& value) { limits = value; }
  std::size_t MemoryInUse() const { return memoryInUse; }
  std::uint64_t WorkOfLastCall() const { return lastWork; }
  // See Interpreter::HotAddresses; out holds at least 14.
  void HotAddresses(std::span<const void*> out) const;
  const ModuleLibrary* Modules() const { return modules.get(); }

  std::function<void(std::string_view)> printHandler;

  // Scratch of host calls, reused so that steady calls do not allocate.
  Value scratch;
  std::vector<Value> results;
  std::deque<std::string> texts;
  std::string errorText;

private:
  static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
  void* NewBlock(std::size_t size);
  void FreeBlock(void* block, std::size_t size);
  void* Resize(void* block, std::size_t oldSize, std::size_t newSize);
  static void Hook(lua_State* L, lua_Debug* debug);
  static int Open(lua_State* L, void* context);
  std::uint64_t WorkSoFar() const { return work + allocatedBytes / kBytesPerWorkUnit; }
  bool PastDeadline();
  void ArmHook(int count) {
    hookCount = count;
    lua_sethook(state, &Hook, LUA_MASKCOUNT, count);
  }
  Result StoppedResult(Stop reason) const;
  Result FailedResult(Stop reason, int luaStatus);
  int InternEntryName(std::string_view name);
  // Entry names are short: compared in place, without a library call, as
  // two words that together cover the name (they overlap when it is shorter
  // than both), so that no byte outside either text is read.
  template <class Word>
  static Word WordAt(const char* text) {
    Word word;
    std::memcpy(&word, text, sizeof word);
    return word;
  }
  template <class Word>
  static bool SameWords(const char* a, const char* b, std::size_t length) {
    return WordAt<Word>(a) == WordAt<Word>(b) &&
           WordAt<Word>(a + length - sizeof(Word)) == WordAt<Word>(b + length - sizeof(Word));
  }
  static bool SameText(const EntryName& a, std::string_view b) {
    const std::size_t length = b.size();
    if (a.length != length) return false;
    if (length >= 8) return SameWords<std::uint64_t>(a.text, b.data(), length);
    if (length >= 4) return SameWords<std::uint32_t>(a.text, b.data(), length);
    for (std::size_t i = 0; i < length; ++i) {
      if (a.text[i] != b[i]) return false;
    }
    return true;
  }

  static constexpr std::size_t kBytesPerWorkUnit = 64;
  // Room above the memory limit for unwinding a stopped call and for host
  // operations between calls.
  static constexpr std::size_t kReserve = 64 * 1024;
  static constexpr int kHookInterval = 256;

  // Memory of the state's small blocks; declared before nothing that the
  // state's blocks outlive (the destructor closes the state first).
  InterpreterArena arena;
  std::shared_ptr<const ModuleLibrary> modules;
  double deadline = 0;
  std::string hostError;
  std::uint64_t randomState = 0;
};

// Registry keys (their addresses are the keys).
extern const char kStopMessagesKey;
extern const char kTableRefsKey;

}  // namespace Platform::Lua::detail
