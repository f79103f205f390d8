// One Lua 5.2 interpreter for one level script, sandboxed. Level scripts
// come from other players, so an interpreter offers only the script module
// set: the basic functions assert, error, ipairs, next, pairs, pcall,
// print, rawequal, rawget, rawlen, rawset, select, getmetatable,
// setmetatable, tonumber, tostring, type, xpcall, _G and _VERSION; the
// string (without dump), table, math and bit32 libraries; and require for
// the modules shipped with the game. No io, os, debug, coroutine or
// package library, no way to load code from text or files, no binary
// chunks, no __gc finalizers.
//
// Every call into the script runs protected, within a work budget, a time
// limit and the interpreter's memory limit (Limits). Whatever the script
// does, the call returns a Result and the interpreter stays usable.
//
// An interpreter is used by one thread at a time; different interpreters
// may run on different threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/Limits.h"
#include "platform/lua/ModuleLibrary.h"
#include "platform/lua/Value.h"

namespace Platform::Lua {

namespace detail {
class InterpreterState;
}

class Interpreter {
public:
  // Uses ModuleLibrary::Default() for require. Throws std::runtime_error
  // when even the libraries do not fit into the memory limit.
  explicit Interpreter(const Limits& limits = Limits());
  Interpreter(const Limits& limits, std::shared_ptr<const ModuleLibrary> modules);
  ~Interpreter();
  Interpreter(Interpreter&&) noexcept;
  Interpreter& operator=(Interpreter&&) noexcept;
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Compiles the text (text only: binary chunks are refused) and runs it.
  // chunkName names the chunk in error messages ("name:3: ...").
  Result RunChunk(std::string_view source, std::string_view chunkName);
  // Compiles the text as RunChunk does, under the same limits, without
  // running it: the editor's check of a player's source.
  Result CompileChunk(std::string_view source, std::string_view chunkName);

  // Calls the global function of that name with the arguments.
  Result CallFunction(std::string_view name, std::span<const Value> arguments = {});
  // The same for a caller that calls a few names again and again: slot,
  // 0 at first and kept by the caller for this name and this interpreter
  // only, remembers where the interpreter holds the name, so that later
  // calls need not find it.
  Result CallFunction(std::string_view name, std::span<const Value> arguments, int& slot);

  // Globals are read and written raw: no metamethod of the script runs.
  bool IsFunction(std::string_view name);
  Result SetGlobal(std::string_view name, const Value& value);
  // Nil when the global is nil; Unsupported for functions, tables that
  // are not vectors and the like.
  Result GetGlobal(std::string_view name, Value& out);
  // Elements 1 to the table's length (raw), at most maxElements of them;
  // empty when not a table.
  Result GetGlobalArray(std::string_view name, std::vector<Value>& out, std::size_t maxElements = 65536);

  // Tables the host keeps and refills (for example the broadcast lists a
  // script reads): pass them as Value::Table. Released with the interpreter.
  TableRef CreateTable();
  // Makes the table hold exactly the elements, as entries 1 to n.
  Result SetArray(TableRef table, std::span<const Value> elements);
  void ReleaseTable(TableRef table);

  // Receives each line a script prints (without newline). Without a
  // handler printed lines are dropped.
  void SetPrintHandler(std::function<void(std::string_view)> handler);

  // math.random draws from a generator of this interpreter's own, which
  // starts from seed 0; math.randomseed in the script reseeds it.
  void SeedRandom(std::uint64_t seed);

  const Limits& GetLimits() const;
  void SetLimits(const Limits& limits);
  std::size_t MemoryInUse() const;
  // Work units the last call used (for tuning budgets and benchmarks).
  std::uint64_t WorkOfLastCall() const;

  // Where the memory lies that an entry call reads first: the
  // interpreter's own fields, its Lua state, the globals table, the first
  // host object given to the script with its class, and last the function
  // of the last entry call. A caller about to run many interpreters one
  // after another may ask the processor for these lines ahead of the call
  // (prefetching never faults, so addresses gone stale are harmless).
  // Fills out; false, and out unfilled, while no host object exists yet.
  static constexpr std::size_t kHotAddresses = 14;
  bool HotAddresses(std::span<const void*, kHotAddresses> out) const;
  // The one of these that changes between calls: the last entry function.
  const void* LastEntryAddress() const;

  // The inside, for the rest of platform/lua (StateCapture); not for game code.
  detail::InterpreterState& State() { return *state; }

private:
  std::unique_ptr<detail::InterpreterState> state;
};

}  // namespace Platform::Lua
