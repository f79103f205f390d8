// The one logging front of the system. Every subsystem logs through the
// static operations here; they hand the message to the engine's log, whose
// one hook (OnLogMessageReceived, registered by Initialize) appends every
// message of every thread to "log.txt" in the persistent data folder:
//
//   <type name>[<hh:mm:ss since start>|<frame>]: <message>\n<stack trace>\n
//
// with "THREAD" in the brackets off the main thread, and a stack trace
// captured in the hook when the writer gave none. On the main thread the
// hook also reacts: an error starts an upload of the log, an exception
// becomes a fatal error (ErrorHandler::ErrorExceptionInterface).
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TambleEngine {

namespace DataType {
class Vector2;
class Vector3;
}  // namespace DataType

class Debug {
public:
  // Values and names are those written into log entries and uploaded file names.
  enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

  static constexpr const char* logFileName = "log.txt";
  // Game seconds between an upload request and the compression of the log.
  static constexpr double uploadDelay = 0.2;
  // Transfers per upload, the real seconds one may take, and the wait
  // before the first retry (doubled for each further one).
  static constexpr int uploadAttempts = 3;
  static constexpr double uploadAttemptTimeLimit = 30.0;
  static constexpr double uploadRetryDelay = 2.0;

  // Once per process (later calls return at once): creates the log file
  // anew, registers the hook and records the calling thread as the main one.
  static void Initialize();
  static bool IsInitialized();

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // Logged with its full description: type, message and nested exceptions.
  static void LogError(const std::exception& exception);
  static void LogException(const std::exception& exception);

  static const char* TypeName(LogType type);

  // A development aid: a line in the play view for `duration` seconds of
  // game time while the debug view is on (DebugLines), the colour's X, Y
  // and Z as red, green and blue, alpha 1; nothing otherwise. Both points
  // must be engine-backed vectors (DataType::Native), anything else throws
  // std::bad_cast. Defined beside the vector types, in the engine object
  // layer, so that this layer needs nothing of them.
  static void DrawLine(const DataType::Vector2& start, const DataType::Vector2& end, const DataType::Vector3& colour,
                       float duration);
  static void DrawLine(const DataType::Vector3& start, const DataType::Vector3& end, const DataType::Vector3& colour,
                       float duration);

  // The log hook (any thread) and the appending of one entry.
  static void OnLogMessageReceived(std::string_view condition, std::string_view stackTrace, LogType type);
  static void AppendLog(std::string line);
  static std::string LastLine();
  static std::filesystem::path LogFilePath();

  // Asks for an upload of the log file (main thread; calls from other
  // threads are handed to it). While one runs, requests join it. The log is
  // gzipped uploadDelay seconds after the first request, into
  // "log_" + local "dd-MM-yy_HH-mm-ss" + "_" + count + "_" + type + ".txt.gz",
  // and sent through the online services, retried with growing waits up to
  // uploadAttempts times. Every callback is called exactly once: true when
  // the log was stored, false when the upload failed (logged as a warning).
  // `progressUpdate` gets the transfer's progress, 0 to 1.
  static void UploadLogFile(LogType logType, std::function<void(bool)> callback = {},
                            std::function<void(float)> progressUpdate = {});
  static bool IsUploading();
  // Uploads begun in this run.
  static int LogUploadCount();
  // Sends "log_uploaded" with "log_url", or "log_line" (the last entry) when
  // there is no URL.
  static void SendLogFileEvent(const std::optional<std::string>& url);

  // Receives every message (message, stack trace, type) on the logging thread.
  using Listener = std::function<void(std::string_view, std::string_view, LogType)>;
  // Adds a listener beside the log file; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace TambleEngine
