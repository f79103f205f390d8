// The one logging front of the system: every subsystem logs through these
// static operations; every message, from any thread, reaches one hook.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace TambleEngine {

class Debug {
public:
  // Values and names are those written into log entries and uploaded file names.
  enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogError(const std::exception& exception);
  static void LogException(const std::exception& exception);

  static const char* TypeName(LogType type);

  // Receives every message (condition, stack trace, type) on the logging thread.
  using Listener = std::function<void(std::string_view, std::string_view, LogType)>;
  // Adds a listener beside the log file; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace TambleEngine
