/*
 * Sends messages and described exceptions to standard error and to the registered callbacks. The
 * callback map is never changed in place: adding or removing publishes a modified copy, and Write
 * runs the callbacks from a snapshot without holding the lock. Callbacks may therefore log, add or
 * remove callbacks themselves. One removed during a write can still receive that message.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace Platform::Engine {
namespace {

struct CallbackTable {
  std::mutex lock;
  // Shared so that a writer can run the callbacks without holding the lock.
  std::shared_ptr<const std::map<int, Log::Callback>> callbacks = std::make_shared<std::map<int, Log::Callback>>();
  int nextId = 1;
  std::atomic<bool> echo{true};
};

CallbackTable& Table() {
  static CallbackTable table;
  return table;
}

std::string Demangle(const char* name) {
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

void DescribeNested(const std::exception& exception, std::string& out) {
  // A nested holder made outside a handler holds nothing: rethrowing it would terminate.
  const auto* holder = dynamic_cast<const std::nested_exception*>(&exception);
  if (!holder || !holder->nested_ptr()) return;
  try {
    // Throwing the inner exception again is the way to reach its type and message. The recursion
    // runs inside the handler, while the inner exception is still alive, and builds text such as
    // "A: x ---> B: y ---> C: z".
    std::rethrow_if_nested(exception);
  } catch (const std::exception& inner) {
    out += " ---> ";
    out += Log::TypeNameOf(inner) + ": " + inner.what();
    DescribeNested(inner, out);
  } catch (...) {
    // Something that is not a std::exception offers no message and no further nesting, so the
    // chain ends here.
    out += " ---> unknown exception";
  }
}

}  // namespace

void Log::Write(Type type, std::string_view message, std::string_view stackTrace) {
  CallbackTable& table = Table();
  if (table.echo.load(std::memory_order_relaxed)) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s: %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
  }
  std::shared_ptr<const std::map<int, Callback>> callbacks;
  {
    // Holds the lock just long enough to copy the pointer; the snapshot then stays alive through
    // its own reference.
    std::lock_guard guard(table.lock);
    callbacks = table.callbacks;
  }
  for (const auto& [id, callback] : *callbacks) callback(message, stackTrace, type);
}

void Log::WriteException(const std::exception& exception) { Write(Type::Exception, Describe(exception)); }

int Log::AddCallback(Callback callback) {
  CallbackTable& table = Table();
  std::lock_guard guard(table.lock);
  auto next = std::make_shared<std::map<int, Callback>>(*table.callbacks);
  // Ids count up and are not handed out again after a removal. The map is ordered by id, so
  // callbacks run in the order they were added.
  const int id = table.nextId++;
  next->emplace(id, std::move(callback));
  table.callbacks = std::move(next);
  return id;
}

void Log::RemoveCallback(int id) {
  CallbackTable& table = Table();
  std::lock_guard guard(table.lock);
  auto next = std::make_shared<std::map<int, Callback>>(*table.callbacks);
  // An unknown or already removed id erases nothing.
  next->erase(id);
  table.callbacks = std::move(next);
}

void Log::SetConsoleEcho(bool echo) { Table().echo.store(echo); }

const char* Log::TypeName(Type type) {
  switch (type) {
    case Type::Error: return "Error";
    case Type::Assert: return "Assert";
    case Type::Warning: return "Warning";
    case Type::Log: return "Log";
    case Type::Exception: return "Exception";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Log";
}

// Through the reference, typeid gives the dynamic type because std::exception is polymorphic.
std::string Log::TypeNameOf(const std::exception& exception) { return Demangle(typeid(exception).name()); }

std::string Log::Describe(const std::exception& exception) {
  std::string out = TypeNameOf(exception) + ": " + exception.what();
  DescribeNested(exception, out);
  return out;
}

}  // namespace Platform::Engine
