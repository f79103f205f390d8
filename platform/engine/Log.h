// The engine's log: every message of every thread passes through here and
// reaches the callbacks registered on it, on the thread that logged it.
// Messages are echoed to standard error as well.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Platform::Engine {

class Log {
public:
  // Values and names match those the game writes into its log entries.
  enum class Type { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

  // Called on the logging thread with (message, stack trace, type); the stack
  // trace is empty when the writer gave none.
  using Callback = std::function<void(std::string_view, std::string_view, Type)>;

  static void Write(Type type, std::string_view message, std::string_view stackTrace = {});
  // Logs an exception with its full description (see Describe).
  static void WriteException(const std::exception& exception);

  // Returns an id for RemoveCallback. Callbacks may log; they then see their
  // own message too.
  static int AddCallback(Callback callback);
  static void RemoveCallback(int id);

  // Echo to standard error (on by default).
  static void SetConsoleEcho(bool echo);

  static const char* TypeName(Type type);

  // "type: message", followed by " ---> " and the description of each nested
  // exception (std::nested_exception), innermost last.
  static std::string Describe(const std::exception& exception);
  // The readable (demangled) name of the exception's dynamic type.
  static std::string TypeNameOf(const std::exception& exception);
};

}  // namespace Platform::Engine
