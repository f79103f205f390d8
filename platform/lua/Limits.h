// What one interpreter may use, and how a call into a script ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Lua {

struct Limits {
  // Memory of the whole interpreter, its modules and globals included.
  std::size_t memoryBytes = 8u * 1024u * 1024u;
  // Work of one call into the script: one unit per virtual-machine
  // instruction, per step of a string pattern match, per 64 bytes
  // allocated and a few per element that a table or string function moves,
  // reads or compares, so that work hidden inside library functions counts
  // too.
  std::uint64_t workBudget = 2'000'000;
  // Second line behind the budget, for single instructions whose cost
  // grows with the data (copying long argument lists): real seconds per
  // call, 0 for none. Read from Platform::Engine::Clock.
  double timeLimitSeconds = 0.25;
};

enum class Status {
  Ok,
  SyntaxError,     // the text did not compile
  RuntimeError,    // the script raised an error (or called something missing)
  BudgetExceeded,  // ran past its work budget or time limit
  OutOfMemory,     // reached its memory limit
  HostError,       // host code failed during the call (not the script's fault)
};

std::string_view StatusName(Status status);

// The outcome of an operation on an interpreter. The message is one line
// of plain text (control characters replaced, at most 1024 bytes), safe to
// put in a log; it is empty when the status is Ok.
struct Result {
  Status status = Status::Ok;
  std::string message;

  bool Ok() const { return status == Status::Ok; }
  explicit operator bool() const { return Ok(); }
};

}  // namespace Platform::Lua
