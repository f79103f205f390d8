/*
 * Sends messages to the engine's log and handles them when they come back through the callback
 * that Initialize registers there. The callback builds one entry from type, time, text and stack,
 * appends it to the log file and, on the main thread, reacts: an error asks for an upload of the
 * log file, an exception is raised as a fatal error. Initialize has to run first, on the main
 * thread, because without the callback a logged message causes neither an entry nor a reaction.
 */
#include "foundation/Debug.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/LogFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/StackTrace.h"

namespace TambleEngine {
namespace {

using EngineLog = Platform::Engine::Log;

// The stack where the message was logged: the frames of the logging itself
// (this hook, the engine's log, the logging front) say nothing and are left out.
std::string CallerStack() {
  const std::string trace = Platform::Engine::StackTrace::Capture(1);
  std::size_t start = 0;
  // Only leading logging frames are skipped; the first other line ends the search, so logging
  // frames deeper in the stack stay.
  while (start < trace.size()) {
    const auto end = trace.find('\n', start);
    const std::string_view line(trace.data() + start, (end == std::string::npos ? trace.size() : end) - start);
    const bool logging = line.find("Platform::Engine::Log::") != std::string_view::npos ||
                         line.find("TambleEngine::Debug::") != std::string_view::npos ||
                         line.find("std::_Function_handler") != std::string_view::npos;
    // A last line without a newline is kept even when it is a logging frame, so such a trace is
    // not cut to nothing.
    if (!logging || end == std::string::npos) break;
    start = end + 1;
  }
  return trace.substr(start);
}

struct DebugState {
  std::atomic<bool> isInitialized{false};
  std::atomic<std::thread::id> mainThread{};
  // Main thread only: the hook is reacting to a message (upload or fatal
  // error); messages logged meanwhile cause no reaction of their own.
  bool reacting = false;
};

DebugState& State() {
  static DebugState state;
  return state;
}

// The casts need both enumerations to give each type the same number, so a change to one has to be
// matched in the other.
EngineLog::Type ToEngine(Debug::LogType type) { return static_cast<EngineLog::Type>(type); }
Debug::LogType FromEngine(EngineLog::Type type) { return static_cast<Debug::LogType>(type); }

std::string TimeAndFrame() {
  const auto seconds = static_cast<long long>(Platform::Engine::Clock::RealtimeSinceStartup());
  char text[64];
  // 3725 s in frame 900 gives 01:02:05|900; hours wrap after a day, so 90000 s shows as 01:00:00.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld|%lld", (seconds / 3600) % 24, (seconds / 60) % 60,
                seconds % 60, static_cast<long long>(Platform::Engine::Clock::FrameCount()));
  return text;
}

void React(std::string_view condition, Debug::LogType type) {
  DebugState& s = State();
  if (s.reacting || (type != Debug::LogType::Error && type != Debug::LogType::Exception)) return;
  s.reacting = true;
  struct Done {
    // Clears the flag on every way out, also when the reaction throws; left set, it would silence
    // later reactions for good.
    ~Done() { State().reacting = false; }
  } done;
  if (type == Debug::LogType::Error) {
    Debug::UploadLogFile(Debug::LogType::Error);
  } else {
    const std::runtime_error unhandled("Unhandled Exception!\n" + std::string(condition));
    ErrorHandler::ErrorExceptionInterface::DoException(unhandled, true);
  }
}

}  // namespace

void Debug::Initialize() {
  DebugState& s = State();
  // The exchange lets one call through even if two threads race; a second callback would write
  // each entry twice.
  if (s.isInitialized.exchange(true)) return;
  std::string error;
  if (!LogFile::Open(Platform::Engine::Application::PersistentDataPath() / logFileName, &error)) {
    EngineLog::Write(EngineLog::Type::Warning, "TambleEngine.Debug.Initialize: The log file is not written: " + error + ".");
  }
  // Stored before the callback is added, because the callback compares against it to tell
  // main-thread messages from others.
  s.mainThread.store(std::this_thread::get_id());
  Platform::Engine::Application::MarkMainThread();
  EngineLog::AddCallback([](std::string_view condition, std::string_view stackTrace, EngineLog::Type type) {
    OnLogMessageReceived(condition, stackTrace, FromEngine(type));
  });
}

bool Debug::IsInitialized() { return State().isInitialized.load(); }

void Debug::Log(std::string_view message) { EngineLog::Write(EngineLog::Type::Log, message); }
void Debug::LogWarning(std::string_view message) { EngineLog::Write(EngineLog::Type::Warning, message); }
void Debug::LogError(std::string_view message) { EngineLog::Write(EngineLog::Type::Error, message); }
void Debug::LogError(const std::exception& exception) {
  EngineLog::Write(EngineLog::Type::Error, EngineLog::Describe(exception));
}
void Debug::LogException(const std::exception& exception) {
  EngineLog::Write(EngineLog::Type::Exception, EngineLog::Describe(exception));
}

const char* Debug::TypeName(LogType type) { return EngineLog::TypeName(ToEngine(type)); }

void Debug::OnLogMessageReceived(std::string_view condition, std::string_view stackTrace, LogType type) {
  const bool onMainThread = std::this_thread::get_id() == State().mainThread.load();
  std::string entry = TypeName(type);
  entry += '[';
  entry += onMainThread ? TimeAndFrame() : std::string("THREAD");
  entry += "]: ";
  entry += condition;
  entry += '\n';
  if (stackTrace.empty()) {
    entry += CallerStack();
    entry += '\n';
  } else {
    entry += stackTrace;
  }
  AppendLog(std::move(entry));
  // The entry is appended by now, so it stands ahead of whatever the reaction logs. Keeping other
  // threads out is what lets reacting be a plain bool.
  if (onMainThread) React(condition, type);
}

void Debug::AppendLog(std::string line) { LogFile::Append(std::move(line)); }
std::string Debug::LastLine() { return LogFile::LastLine(); }
std::filesystem::path Debug::LogFilePath() { return Platform::Engine::Application::PersistentDataPath() / logFileName; }

int Debug::AddListener(Listener listener) {
  // The id returned is the engine log's own, which RemoveListener later hands back to it.
  return EngineLog::AddCallback([listener = std::move(listener)](std::string_view message, std::string_view stack,
                                                                 EngineLog::Type type) {
    listener(message, stack, FromEngine(type));
  });
}

void Debug::RemoveListener(int id) { EngineLog::RemoveCallback(id); }

}  // namespace TambleEngine
