// The upload of the log file: gzip of the whole file, handed to the online
// services, with bounded retries. Belongs to TambleEngine::Debug.
#include <climits>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "foundation/Debug.h"
#include "foundation/LogFile.h"
#include "foundation/OnlineServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "foundation/PersistentRoutineHost.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WallClock.h"

namespace TambleEngine {
namespace {

using namespace Platform::Engine;

// Used on the main thread, to which UploadLogFile moves itself, so it has no lock. logUploadBlock
// is true from the moment an upload is accepted until FinishUpload, and both lists gather the
// callers that share that one upload.
struct UploadState {
  int logUploadCount = 0;
  std::vector<std::function<void(bool)>> callbackList;
  std::vector<std::function<void(float)>> progressList;
  bool logUploadBlock = false;
  RoutineHandle routine;
};

UploadState& State() {
  static UploadState state;
  return state;
}

void Warn(const std::string& sentence) { Debug::LogWarning("TambleEngine.Debug.UploadLogFile: " + sentence); }

// gzip (RFC 1952) of the bytes from the start of `fd` to its end.
std::vector<std::uint8_t> GzipFile(int fd) {
  z_stream stream{};
  // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of its
  // own.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip could not start");
  }
  // Frees the deflate state on every way out, the throws below included.
  std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
  std::vector<std::uint8_t> out;
  std::vector<unsigned char> in(64 * 1024);
  std::vector<unsigned char> chunk(64 * 1024);
  off_t offset = 0;
  int flush = Z_NO_FLUSH;
  do {
    // pread takes its own offset and leaves the descriptor's position alone. A read of 0 bytes
    // marks the end and asks deflate to finish: 100 KiB read in full blocks gives 65536, 36864 and
    // then 0 bytes.
    const ssize_t n = ::pread(fd, in.data(), in.size(), offset);
    if (n < 0) throw std::runtime_error("the log file could not be read");
    offset += n;
    flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(n);
    do {
      stream.next_out = chunk.data();
      stream.avail_out = static_cast<uInt>(chunk.size());
      // Z_BUF_ERROR is no failure here: when the output exactly filled the chunk, one more call
      // finds nothing to do, leaves the chunk empty and so ends the inner loop.
      if (deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("gzip failed");
      out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  return out;
}

// Compresses the log as it is now into `path`, reads it back and deletes it.
std::vector<std::uint8_t> CompressLog(const std::filesystem::path& path) {
  std::vector<std::uint8_t> compressed;
  std::string error;
  // The log's lock is held for the whole compression, so no entry lands halfway through and
  // threads that append wait. Nothing in here may write to the log, which would lock the same
  // mutex again.
  const bool ok = LogFile::WithFile([&](int fd) {
    try {
      compressed = GzipFile(fd);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    return true;
  });
  // An empty error means that the work never ran, because no file was open.
  if (!ok) throw std::runtime_error(error.empty() ? "the log file is not open" : error);
  // Written whole under its own name, then read back: what is sent is what was stored.
  if (!AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(compressed.data()), compressed.size()),
                         &error)) {
    throw std::runtime_error(error);
  }
  const auto stored = AtomicFile::Read(path);
  std::error_code ec;
  // Removed before the result is checked, so a failed read does not leave the file behind.
  std::filesystem::remove(path, ec);
  if (!stored) throw std::runtime_error("the compressed log could not be read back");
  if (stored->size() > static_cast<std::size_t>(INT32_MAX)) throw std::runtime_error("the compressed log is too large");
  return std::vector<std::uint8_t>(stored->begin(), stored->end());
}

// Ends an upload in either outcome. The state is reset and the callbacks are moved out before any
// of them runs, so a callback may call UploadLogFile again: it finds the block lifted and joins a
// new upload, not the list being walked.
void FinishUpload(const std::optional<std::string>& url, const std::string& failure) {
  UploadState& s = State();
  s.logUploadBlock = false;
  s.routine = {};
  auto callbacks = std::move(s.callbackList);
  s.callbackList.clear();
  s.progressList.clear();
  Debug::SendLogFileEvent(url);
  if (!url) Warn("Something went wrong uploading log! " + failure);
  // Each waiting caller hears the outcome once, whatever another one does.
  for (auto& callback : callbacks) {
    try {
      callback(url.has_value());
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
}

// Shared between the routine and the two callbacks of one attempt, which may still be held by the
// service after the routine has moved on.
struct AttemptOutcome {
  bool answered = false;
  std::optional<std::string> url;
  std::string error;
};

// Runs one upload from the delay to FinishUpload, which each of its own exits calls exactly once;
// without that call logUploadBlock would stay set.
Routine UploadRoutine(Debug::LogType logType) {
  co_await Seconds(Debug::uploadDelay);
  UploadState& s = State();
  std::string fileName;
  std::vector<std::uint8_t> bytes;
  try {
    fileName = "log_" + WallClock::Local("%d-%m-%y_%H-%M-%S") + "_" + std::to_string(s.logUploadCount) + "_" + Debug::TypeName(logType) +
               ".txt.gz";
    // Counted before compressing, so a failed compression uses up its number too: the first file
    // name carries 0, the next 1.
    ++s.logUploadCount;
    bytes = CompressLog(Application::PersistentDataPath() / fileName);
  } catch (const std::exception& e) {
    FinishUpload(std::nullopt, e.what());
    co_return;
  }
  std::string lastError;
  double retryDelay = Debug::uploadRetryDelay;
  for (int attempt = 1; attempt <= Debug::uploadAttempts; ++attempt) {
    auto outcome = std::make_shared<AttemptOutcome>();
    // The service takes the bytes by value, so each attempt sends a copy and the original remains
    // for a retry.
    OnlineServices::Current().UploadLogFile(
        bytes, fileName,
        [outcome](std::optional<std::string> url, std::string error) {
          if (outcome->answered) return;  // late or repeated answers are ignored
          outcome->answered = true;
          outcome->url = std::move(url);
          outcome->error = std::move(error);
        },
        [outcome](float progress) {
          if (outcome->answered) return;
          for (const auto& listener : State().progressList) listener(progress);
        });
    const double deadline = Clock::RealtimeSinceStartup() + Debug::uploadAttemptTimeLimit;
    const auto answeredOrLate = [outcome, deadline] {
      return outcome->answered || Clock::RealtimeSinceStartup() >= deadline;
    };
    co_await Until(answeredOrLate);
    if (outcome->answered && outcome->url) {
      FinishUpload(outcome->url, {});
      co_return;
    }
    lastError = outcome->answered ? outcome->error : "no answer within the time limit";
    // Closes a timed-out attempt: an answer arriving later is dropped by the callbacks above and
    // cannot disturb the next attempt.
    outcome->answered = true;
    if (attempt < Debug::uploadAttempts) {
      Warn("Upload of (" + fileName + ") failed (" + lastError + "), retrying in " +
           std::to_string(static_cast<int>(retryDelay)) + " seconds.");
      co_await RealSeconds(retryDelay);
      // The waits double: a first delay of 5 seconds would be followed by 10 and then 20. No wait
      // follows the last attempt.
      retryDelay *= 2;
    }
  }
  FinishUpload(std::nullopt, "(" + fileName + "): " + lastError);
}

}  // namespace

void Debug::UploadLogFile(LogType logType, std::function<void(bool)> callback,
                          std::function<void(float)> progressUpdate) {
  if (!Application::IsMainThread()) {
    MainThreadDispatcher::Post([logType, callback = std::move(callback), progressUpdate = std::move(progressUpdate)] {
      UploadLogFile(logType, callback, progressUpdate);
    });
    return;
  }
  if (!OnlineServices::Current().IsInitialized()) {
    SendLogFileEvent(std::nullopt);
    Warn("Network manager is not available!");
  }
  UploadState& s = State();
  // A set block without a running routine means nobody is left to call FinishUpload. Doing it here
  // tells the earlier callers that they failed and lets this call start afresh; it must come
  // before the new callback joins the list.
  if (s.logUploadBlock && !s.routine.IsRunning()) {
    FinishUpload(std::nullopt, "the upload was stopped before it ended.");  // its routine was stopped from outside
  }
  if (callback) s.callbackList.push_back(std::move(callback));
  if (progressUpdate) s.progressList.push_back(std::move(progressUpdate));
  // A caller arriving during an upload only waits for that one: no second file is sent, and its
  // logType goes unused.
  if (s.logUploadBlock) return;
  s.logUploadBlock = true;
  s.routine = PersistentRoutineHost::Start(UploadRoutine(logType));
}

// Stays true through the starting delay and the waits between attempts, not just while bytes are
// being sent.
bool Debug::IsUploading() { return State().logUploadBlock; }

int Debug::LogUploadCount() { return State().logUploadCount; }

// Without a usable address, an empty one included, the event carries the last log line instead.
void Debug::SendLogFileEvent(const std::optional<std::string>& url) {
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  if (url && !url->empty()) {
    properties["log_url"] = *url;
  } else {
    properties["log_line"] = LastLine();
  }
  OnlineServices::Current().CustomEvent("log_uploaded", properties);
}

}  // namespace TambleEngine
