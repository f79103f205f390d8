/*
 * Writes entries through the log front end, reads the log text back to check its layout, and
 * drives log uploads frame by frame until their outcome is known. The helpers cut the text into
 * lines and entries and unpack a stored upload, so the tests compare whole entries and not
 * fragments. One upload test runs against the local storage folder; the others that ask for an
 * upload themselves install a fake online service that records each attempt and event. Log text
 * and upload count last longer than one test, so tests measure from a value read at their start.
 */
#include "foundation/Debug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

#include "platform/cloud/LocalCloud.h"
#include "foundation/support/FoundationFixture.h"
#include "support/TextShape.h"

using TambleEngine::Debug;
using namespace Platform::Engine;

namespace {

// A final line break gives no extra element: "a\n\n" becomes "a" and one empty line, which is how
// the end of an entry shows up in the checks.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Gunzip(const std::vector<std::uint8_t>& bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib accept only the gzip wrapper, so data in the plain
  // zlib format would fail here.
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out;
  std::vector<char> chunk(64 * 1024);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  // Z_OK means there is more to unpack. A complete stream leaves the loop with Z_STREAM_END; a
  // truncated one ends in an error status once inflate can make no progress, and the check after
  // the loop reports it.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    // The part of the chunk that inflate filled is its size less the room left over, so a
    // half-filled last round adds no stale bytes.
    out.append(chunk.data(), chunk.size() - stream.avail_out);
  }
  EXPECT_EQ(status, Z_STREAM_END);
  inflateEnd(&stream);
  return out;
}

// The entry that begins with `header` (the type, the bracket and the message line).
std::string EntryStartingWith(const std::string& log, const std::string& header) {
  // The result includes the empty line that closes the entry, hence the + 2. It is empty when the
  // header does not occur, and runs to the end of the text when no empty line follows.
  const auto start = log.find(header);
  if (start == std::string::npos) return {};
  const auto end = log.find("\n\n", start);
  return log.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
}

// The type name is cut off first and the rest compared with the two bracket forms.
// "Warning[00:03:07|5]: x" leaves "[00:03:07|5]: x", which fits the second; an entry from a worker
// thread fits the first.
bool IsHeaderLine(std::string_view line) {
  for (const char* type : {"Error", "Assert", "Warning", "Log", "Exception"}) {
    const std::string_view name(type);
    if (line.substr(0, name.size()) != name) continue;
    const std::string_view rest = line.substr(name.size());
    if (MatchesShape(rest, "[THREAD]: *") || MatchesShape(rest, "[##:##:##|+]: *")) return true;
  }
  return false;
}

bool IsStackLine(std::string_view line) { return MatchesShape(line, "  at *"); }

using DebugTest = FoundationFixture;

}  // namespace

TEST_F(DebugTest, EntriesCarryTypeTimeSinceStartFrameMessageAndStack) {
  // An earlier test of the same process may have left its upload running;
  // this test asks whether it starts one itself.
  FinishUploads();
  Clock::AdvanceManual(3 * 60 + 7);  // 00:03:07 since start
  // Frames of zero length move the frame number on but not the clock, so the entries below are
  // expected at exactly 00:03:07 and frame 5.
  Frames(5, 0.0);
  Debug::LogWarning("Sample.Operation: A warning.");
  Platform::Engine::Log::Write(Platform::Engine::Log::Type::Log, "with its own stack", "  at Given.Frame\n");
  // Joining at once means the worker's entry has been made before the log is read. Its header has
  // THREAD in place of time and frame.
  std::thread([] { Debug::LogError("Worker.Step: An error off the main thread."); }).join();
  // Work the worker may have left for the main thread runs here, so the last check of this test
  // also covers an upload requested that way.
  MainThreadDispatcher::RunPending();

  const std::string log = LogText();
  ASSERT_GE(log.size(), 3u);
  // The log opens with the three bytes of the UTF-8 byte order mark. The search from offset 3
  // shows that later entries do not write it again.
  EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(log.find("\xEF\xBB\xBF", 3), std::string::npos);

  const std::string warning = EntryStartingWith(log, "Warning[00:03:07|5]: Sample.Operation: A warning.\n");
  ASSERT_FALSE(warning.empty());
  // A captured stack: lines "  at ...", then a line break, then the entry's own.
  const auto lines = Lines(warning);
  ASSERT_GE(lines.size(), 3u);
  // Index 0 is the header and the last line is the empty one, so both are left out. The size check
  // above makes sure at least one stack line is compared.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_TRUE(IsStackLine(lines[i])) << lines[i];
  EXPECT_EQ(warning.substr(warning.size() - 2), "\n\n");

  EXPECT_EQ(EntryStartingWith(log, "Log[00:03:07|5]: with its own stack\n"),
            "Log[00:03:07|5]: with its own stack\n  at Given.Frame\n\n");
  EXPECT_NE(log.find("Error[THREAD]: Worker.Step: An error off the main thread.\n  at "), std::string::npos);
  // An error off the main thread starts no upload; a warning never does.
  EXPECT_FALSE(Debug::IsUploading());
}

TEST_F(DebugTest, EightThreadsLoggingAThousandEntriesEachLoseAndInterleaveNone) {
  constexpr int threads = 8;
  constexpr int entries = 1000;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < entries; ++i) Debug::Log("worker " + std::to_string(t) + " entry " + std::to_string(i));
    });
  }
  for (auto& worker : workers) worker.join();

  // The byte order mark has to go first, or the first line would not begin with a type name and
  // would fail as a header.
  const auto lines = Lines(LogText().substr(3));
  // A missing key reads as 0, so the first entry expected from each worker is number 0.
  std::map<int, int> nextEntry;
  int found = 0;
  // Every entry is a header, its stack lines and an empty line, whole.
  enum { Header, Stack } expect = Header;
  // Two states follow the text: a header, then stack lines until an empty line, then a header
  // again. If two threads mixed their output, some line would turn up in the wrong state and stop
  // the test.
  for (const auto& line : lines) {
    if (expect == Header) {
      ASSERT_TRUE(IsHeaderLine(line)) << line;
      int t = 0;
      int entry = 0;
      // Headers of other entries are passed over without counting. The shape is compared as well
      // because sscanf ignores whatever follows the last number.
      if (MatchesShape(line, "Log[THREAD]: worker # entry +") &&
          std::sscanf(line.c_str(), "Log[THREAD]: worker %d entry %d", &t, &entry) == 2) {
        EXPECT_EQ(entry, nextEntry[t]) << "thread " << t << " out of order";
        nextEntry[t] = entry + 1;
        ++found;
      }
      expect = Stack;
    } else if (line.empty()) {
      expect = Header;
    } else {
      ASSERT_TRUE(IsStackLine(line)) << line;
    }
  }
  // 8 workers with 1000 entries make 8000. Together with the final number of each worker this
  // rules out both lost and repeated entries.
  EXPECT_EQ(found, threads * entries);
  for (int t = 0; t < threads; ++t) EXPECT_EQ(nextEntry[t], entries);
}

TEST_F(DebugTest, AnErrorOnTheMainThreadUploadsTheGzippedLogUnderTheIdentityAndCounts) {
  // The count goes on through the whole run, so file names and checks below are built from this
  // starting value.
  const int firstCount = Debug::LogUploadCount();
  Debug::LogError("Sample.Load: Something failed.");
  ASSERT_TRUE(Debug::IsUploading());
  // Nothing is compressed before 0.2 s of game time.
  Frames(9, 0.02);
  // Nine frames of 0.02 s make 0.18 s, still short of the delay, so the count has not moved.
  EXPECT_EQ(Debug::LogUploadCount(), firstCount);
  FinishUploads();
  ASSERT_EQ(Debug::LogUploadCount(), firstCount + 1);

  const std::string identity = TambleEngine::OnlineServices::Current().IdentityId();
  const auto folder = Platform::Cloud::LocalCloud::StorageRoot() / "logs" / identity;
  std::vector<std::filesystem::path> stored;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The underscores on both sides keep count 1 from matching a file with count 11.
    if (entry.path().filename().string().find("_" + std::to_string(firstCount) + "_Error") != std::string::npos) {
      stored.push_back(entry.path());
    }
  }
  ASSERT_EQ(stored.size(), 1u);
  const std::string name = stored[0].filename().string();
  EXPECT_TRUE(MatchesShape(name, "log_##-##-##_##-##-##_" + std::to_string(firstCount) + "_Error.txt.gz")) << name;
  EXPECT_FALSE(std::filesystem::exists(Application::PersistentDataPath() / name));  // the local copy is gone

  // The upload holds the log as it was when compressed: everything up to the
  // front door's own note about the upload.
  const auto bytes = AtomicFile::Read(stored[0]).value();
  const std::string uploaded = Gunzip(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  const std::string log = LogText();
  ASSERT_LE(uploaded.size(), log.size());
  EXPECT_EQ(log.substr(0, uploaded.size()), uploaded);
  EXPECT_NE(uploaded.find("]: Sample.Load: Something failed.\n"), std::string::npos);
  // The next entry begins exactly where the uploaded text ends, so the upload stops on an entry
  // boundary and not inside an entry.
  EXPECT_EQ(log.find("Log[", uploaded.size()), uploaded.size());
  EXPECT_NE(log.find("UploadLogFile: Uploading (" + name + ").", uploaded.size()), std::string::npos);

  // The next upload of the run carries the next count.
  Debug::LogError("Sample.Load: Failed again.");
  FinishUploads();
  int withNextCount = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find("_" + std::to_string(firstCount + 1) + "_Error.txt.gz") != std::string::npos) {
      ++withNextCount;
    }
  }
  EXPECT_EQ(withNextCount, 1);
  const auto events = AtomicFile::Read(Application::PersistentDataPath() / TambleEngine::LocalOnlineServices::eventsFileName);
  ASSERT_TRUE(events.has_value());
  // With the local services the event goes to a file, and the address it reports is that of a
  // stored file.
  EXPECT_NE(events->find("\"event\":\"log_uploaded\",\"properties\":{\"log_url\":\"file://"), std::string::npos);
}

TEST_F(DebugTest, RequestsDuringAnUploadJoinItAndEveryCallbackHearsTheOutcomeOnce) {
  FakeOnlineServices& online = InstallFake();
  std::vector<std::string> heard;
  std::vector<float> progress;
  Debug::UploadLogFile(Debug::LogType::Exception, [&](bool ok) { heard.push_back(ok ? "first ok" : "first failed"); },
                       [&](float p) { progress.push_back(p); });
  // This request comes while the first is still running, so it adds its callback to that upload.
  // The file keeps the type of the first request, Exception.
  Debug::UploadLogFile(Debug::LogType::Error, [&](bool ok) { heard.push_back(ok ? "second ok" : "second failed"); });
  Debug::LogError("Sample.Step: An error while the upload runs.");
  // The callbacks hold references to locals of this test, so the upload has to end before the test
  // returns.
  FinishUploads();
  EXPECT_EQ(heard, (std::vector<std::string>{"first ok", "second ok"}));
  // Progress is passed on once, at the half-way value; the end is told through the outcome
  // callback instead.
  EXPECT_EQ(progress, (std::vector<float>{0.5f}));
  ASSERT_EQ(online.uploads.size(), 1u);
  EXPECT_NE(online.uploads[0].fileName.find("_Exception.txt.gz"), std::string::npos);
  ASSERT_FALSE(online.events.empty());
  EXPECT_EQ(online.events.back().first, "log_uploaded");
  EXPECT_EQ(online.events.back().second["log_url"], "https://storage.test/logs/test-identity/" + online.uploads[0].fileName);
}

TEST_F(DebugTest, AFailedUploadIsAWarningRetriedWithGrowingWaitsAndNeverStartsAnotherByItself) {
  FakeOnlineServices& online = InstallFake();
  online.otherwise = FakeOnlineServices::Answer::Fail;
  std::vector<bool> heard;
  // Only text after this offset is searched, so errors logged earlier cannot spoil the checks that
  // none appear.
  const std::size_t logBefore = LogText().size();
  const int firstCount = Debug::LogUploadCount();
  Debug::UploadLogFile(Debug::LogType::Error, [&](bool ok) { heard.push_back(ok); });
  FinishUploads();
  Frames(100, 0.1);  // and nothing more happens afterwards

  EXPECT_EQ(heard, (std::vector<bool>{false}));
  // The count rises once for the request, however many attempts it takes, and the attempts share
  // one file name.
  EXPECT_EQ(Debug::LogUploadCount(), firstCount + 1);
  ASSERT_EQ(online.uploads.size(), static_cast<std::size_t>(Debug::uploadAttempts));
  // The wait doubles from 2 s to 4 s. The tolerance of 0.25 s leaves room for time advancing in
  // whole frames.
  EXPECT_NEAR(online.uploads[1].realTime - online.uploads[0].realTime, 2.0, 0.25);
  EXPECT_NEAR(online.uploads[2].realTime - online.uploads[1].realTime, 4.0, 0.25);
  for (const auto& upload : online.uploads) EXPECT_EQ(upload.fileName, online.uploads[0].fileName);

  const std::string log = LogText().substr(logBefore);
  EXPECT_NE(log.find("Warning["), std::string::npos);
  EXPECT_NE(log.find("]: TambleEngine.Debug.UploadLogFile: Something went wrong uploading log! (" +
                     online.uploads[0].fileName + "): offline\n"),
            std::string::npos);
  // The failure must stay a warning: an error logged on the main thread starts an upload, so
  // reporting it as one would begin the next round.
  EXPECT_EQ(log.find("Error["), std::string::npos);
  EXPECT_EQ(log.find("Exception["), std::string::npos);
  ASSERT_FALSE(online.events.empty());
  EXPECT_TRUE(online.events.back().second.contains("log_line"));
}

TEST_F(DebugTest, AnUploadThatNeverAnswersEndsAfterItsTimeLimits) {
  FakeOnlineServices& online = InstallFake();
  // No attempt gets an answer here, so only the time limits can end them and bring the callback
  // its false.
  online.otherwise = FakeOnlineServices::Answer::Never;
  std::vector<bool> heard;
  Debug::UploadLogFile(Debug::LogType::Error, [&](bool ok) { heard.push_back(ok); });
  FinishUploads();
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  EXPECT_EQ(online.uploads.size(), static_cast<std::size_t>(Debug::uploadAttempts));
}

TEST_F(DebugTest, WithoutTheFrontDoorTheRequestIsReportedAndStillAnsweredOnce) {
  FakeOnlineServices& online = InstallFake();
  online.initialized = false;
  online.otherwise = FakeOnlineServices::Answer::Fail;
  std::vector<bool> heard;
  Debug::UploadLogFile(Debug::LogType::Error, [&](bool ok) { heard.push_back(ok); });
  EXPECT_TRUE(heard.empty());  // not told false first and the outcome later
  // The event is there before any frame has run, while the callback has to wait for the end of the
  // upload.
  ASSERT_FALSE(online.events.empty());
  EXPECT_EQ(online.events[0].first, "log_uploaded");
  EXPECT_TRUE(online.events[0].second.contains("log_line"));
  EXPECT_NE(LogText().find("]: TambleEngine.Debug.UploadLogFile: Network manager is not available!\n"),
            std::string::npos);
  FinishUploads();
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(DebugTest, EveryFrontReachesListenersWithItsType) {
  std::vector<std::pair<std::string, Debug::LogType>> seen;
  // Listeners get the bare message without header or stack, which is why "a" is compared directly
  // below.
  const int id = Debug::AddListener([&](std::string_view message, std::string_view, Debug::LogType type) {
    seen.emplace_back(std::string(message), type);
  });
  Debug::Log("a");
  Debug::LogWarning("b");
  Debug::LogError("c");
  // The listener writes to a local, so it must be gone before the test ends. The entry logged next
  // shows that removal works, as the size stays 3.
  Debug::RemoveListener(id);
  Debug::Log("after removal");

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("a"), Debug::LogType::Log));
  EXPECT_EQ(seen[1], std::make_pair(std::string("b"), Debug::LogType::Warning));
  EXPECT_EQ(seen[2], std::make_pair(std::string("c"), Debug::LogType::Error));
  EXPECT_STREQ(Debug::TypeName(Debug::LogType::Exception), "Exception");
}
