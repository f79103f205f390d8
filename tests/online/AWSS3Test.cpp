// The storage transfer queue over a storage double: at most three at once,
// prioritised requests first, retries through the queue, downloads reused
// while their MD5 matches and fetched again when the file is not what its
// MD5 says, and the final failure through the callback or the dialog.
#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/MD5.h"
#include "foundation/support/FoundationFixture.h"
#include "foundation/support/TempFolder.h"
#include "online/AWSS3.h"
#include "online/support/FakeStorage.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

using TambleEngine::Network::AWSS3;
using TambleEngine::Network::FailureText;
using TambleEngine::Utility::FUtility;
using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Runs the transfer queue on a storage double and a temporary data folder, with dialogs recorded
// instead of shown. Both the folder path and the MD5 table are global state, so they are switched
// in SetUp and put back in TearDown.
class AWSS3Test : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    original = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder.Path("data"));
    std::filesystem::create_directories(folder.Path("data"));
    // Loaded after the data path has moved, so that the table in memory belongs to the test's
    // folder; TearDown does the same once the path is restored.
    FUtility::MD5::Load();
    auto recording = std::make_unique<TestSupport::RecordingDialogs>();
    // Keeps a plain pointer before ownership passes to the error interface, so the tests can read
    // the recorded dialogs.
    dialogs = recording.get();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(recording));
  }
  void TearDown() override {
    // Runs what is still queued while the members that its callbacks refer to exist.
    Pump();
    Platform::Engine::Application::SetPersistentDataPath(original);
    FUtility::MD5::Load();
    FoundationFixture::TearDown();
  }

  static void Pump() {
    // Repeats until a round finds nothing, because delivering one answer can post more work, such
    // as a retry.
    while (Platform::Engine::MainThreadDispatcher::RunPending() > 0) {
    }
  }

  std::string Local(const std::string& name) const { return folder.Path("data") + "/levels/" + name; }

  struct Outcome {
    int delivered = 0;
    int failed = 0;
    Bytes bytes;
    std::vector<std::string> failures;
  };

  // The callbacks hold the outcome by reference, so it must outlive the request. Passing no MD5
  // means that the caller does not announce one. The last argument turns the failure dialog off,
  // which leaves the failure callback as the only sign of a final failure.
  std::shared_ptr<AWSS3::DownloadRequest> Download(const std::string& key, const std::string& path, Outcome& outcome,
                                                   std::optional<std::string> md5, bool verify = true) {
    auto request = std::make_shared<AWSS3::DownloadRequest>(
        "bucket", key, path,
        [&outcome](const Bytes& bytes, const std::string&) {
          ++outcome.delivered;
          outcome.bytes = bytes;
        },
        std::move(md5), false, nullptr,
        [&outcome](const std::exception& failure) {
          ++outcome.failed;
          outcome.failures.push_back(failure.what());
        },
        false);
    request->VerifyContent = verify;
    return request;
  }

  // Appends the key when the upload completes, so the vector shows the order of completion and not
  // the order of starting.
  std::shared_ptr<AWSS3::UploadRequest> Upload(const std::string& key, std::vector<std::string>& ended,
                                               bool prioritize = false) {
    return std::make_shared<AWSS3::UploadRequest>(
        "bucket", key, BytesOf("bytes of " + key), std::nullopt,
        [&ended, key](const std::string&) { ended.push_back(key); }, prioritize);
  }

  static std::string Md5Of(const std::string& text) { return FUtility::MD5::GenerateMD5Value(BytesOf(text)); }

  TestSupport::TempFolder folder;
  TestSupport::FakeStorage storage;
  // Declared after the storage it refers to, so the queue is destroyed first.
  AWSS3 s3{storage, "bucket"};
  TestSupport::RecordingDialogs* dialogs = nullptr;

private:
  std::filesystem::path original;
};

TEST_F(AWSS3Test, ThreeTransfersRunAtOnceAndAPrioritisedOneGoesBeforeTheWaitingOnes) {
  // Answers are held until released, which keeps the slots occupied and makes the order of starts
  // visible.
  storage.hold = true;
  std::vector<std::string> ended;
  for (const char* key : {"a", "b", "c", "d"}) s3.QueueTransfer(Upload(key, ended));
  s3.QueueTransfer(Upload("urgent", ended, true));
  // Uploads a, b and c take the three slots at once. The prioritised one arrives after d but does
  // not push out a running transfer; it only moves ahead of d in the queue.
  EXPECT_EQ(storage.started, (std::vector<std::string>{"put a", "put b", "put c"}));
  EXPECT_EQ(s3.CurrentTransfers(), 3);
  EXPECT_EQ(s3.WaitingTransfers(), 2u);

  // Ends a and so frees one slot, which must go to the prioritised upload and not to d, although d
  // has waited longer.
  storage.ReleaseFirst();
  EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
  EXPECT_EQ(storage.started.back(), "put urgent");
  storage.ReleaseFirst();
  EXPECT_EQ(storage.started.back(), "put d");
  while (!storage.heldAnswers.empty()) storage.ReleaseFirst();
  EXPECT_EQ(ended, (std::vector<std::string>{"a", "b", "c", "urgent", "d"}));
  EXPECT_EQ(s3.CurrentTransfers(), 0);
}

// The prioritised upload starts with a and b, while c and d wait. Its first attempt fails on
// release and goes back through the queue, where it must keep its priority and start again before
// c.
TEST_F(AWSS3Test, APrioritisedRetryGoesBeforeTheWaitingOnes) {
  storage.hold = true;
  storage.failPuts = 1;
  std::vector<std::string> ended;
  s3.QueueTransfer(Upload("urgent", ended, true));
  for (const char* key : {"a", "b", "c", "d"}) s3.QueueTransfer(Upload(key, ended));
  storage.ReleaseFirst();
  EXPECT_EQ(storage.started, (std::vector<std::string>{"put urgent", "put a", "put b", "put urgent"}));
  while (!storage.heldAnswers.empty()) storage.ReleaseFirst();
  // While the retry was started, a and b had been running for longer, so they end before it; c and
  // d follow in their normal order.
  EXPECT_EQ(ended, (std::vector<std::string>{"a", "b", "urgent", "c", "d"}));
}

// The key has a colon, a space and a letter outside ASCII. In the address they become %3A, %20 and
// the two UTF-8 bytes %C3%BC, while the slashes between the segments stay.
TEST_F(AWSS3Test, AnUploadIsPublicWithItsMetadataAndItsAddressEscapesEachSegment) {
  std::string address;
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>("bucket", "levels/id:1/My Level ü.lvl", BytesOf("x"),
                                                          AWSS3::Metadata{{"name", "My%20Level"}},
                                                          [&address](const std::string& made) { address = made; }));
  Pump();
  EXPECT_EQ(address, "https://bucket.storage.test/levels/id%3A1/My%20Level%20%C3%BC.lvl");
  // The object is stored under the plain key; only the address is escaped. The metadata value was
  // escaped by the caller and must not be escaped a second time.
  const auto& put = storage.stored.at("levels/id:1/My Level ü.lvl");
  EXPECT_EQ(put.access, Platform::Cloud::StorageService::Access::PublicRead);
  EXPECT_EQ(put.metadata.at("name"), "My%20Level");
}

TEST_F(AWSS3Test, DownloadsAreReusedWhileTheRecordedMd5MatchesInAnyLetterCase) {
  storage.objects["levels/x.lvl"] = "level bytes";
  const std::string md5 = Md5Of("level bytes");
  Outcome first;
  s3.QueueTransfer(Download("levels/x.lvl", Local("x"), first, md5));
  Pump();
  Outcome second;
  std::string lower = md5;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s3.QueueTransfer(Download("levels/x.lvl", Local("x"), second, lower));
  Pump();
  // Still one fetch after two downloads, so the second was served from the local file even though
  // its MD5 was in lower case.
  EXPECT_EQ(storage.gets, 1);
  EXPECT_EQ(second.delivered, 1);
  EXPECT_EQ(second.bytes, BytesOf("level bytes"));
  std::string recorded;
  ASSERT_TRUE(FUtility::MD5::TryGetValue(Local("x"), recorded));
  // The table keeps the spelling of the first download; the lower-case request did not replace it.
  EXPECT_EQ(recorded, md5);
}

TEST_F(AWSS3Test, AFileWithoutItsMd5EntryIsFetchedAgainAndAnUnannouncedMd5IsComputed) {
  storage.objects["thumbnails/t.jpg"] = "picture";
  // Writes the file without an entry in the MD5 table, so nothing vouches for its content.
  TestSupport::TempFolder::WriteAll(Local("t"), "stale picture");
  Outcome outcome;
  s3.QueueTransfer(Download("thumbnails/t.jpg", Local("t"), outcome, std::nullopt, false));
  Pump();
  // With a local file but no MD5 from the caller, the storage is asked once for its metadata
  // before the object is fetched.
  EXPECT_EQ(storage.heads, 1);
  EXPECT_EQ(storage.gets, 1);
  EXPECT_EQ(outcome.bytes, BytesOf("picture"));
  std::string recorded;
  ASSERT_TRUE(FUtility::MD5::TryGetValue(Local("t"), recorded));
  // Compared without regard to case, as this entry need not have the spelling that the local
  // computation uses.
  EXPECT_TRUE(strcasecmp(recorded.c_str(), Md5Of("picture").c_str()) == 0) << recorded;

  // No local file and no MD5 from the caller: the MD5 of the bytes, in upper case.
  Outcome fresh;
  s3.QueueTransfer(Download("thumbnails/t.jpg", Local("u"), fresh, std::nullopt, false));
  Pump();
  ASSERT_TRUE(FUtility::MD5::TryGetValue(Local("u"), recorded));
  EXPECT_EQ(recorded, Md5Of("picture"));
  // The count has not moved: with no local file there is nothing to compare, so the metadata
  // request is left out.
  EXPECT_EQ(storage.heads, 1);
}

TEST_F(AWSS3Test, ACorruptedLocalLevelFileIsFetchedAgain) {
  storage.objects["levels/x.lvl"] = "level bytes";
  const std::string md5 = Md5Of("level bytes");
  TestSupport::TempFolder::WriteAll(Local("x"), "tampered bytes");
  // Records the correct MD5 for a file with other content, so the table alone would call the file
  // current. Only hashing the file itself, which the verify flag of the request asks for, reveals
  // the difference.
  FUtility::MD5::Update(Local("x"), md5);
  Outcome outcome;
  s3.QueueTransfer(Download("levels/x.lvl", Local("x"), outcome, md5));
  Pump();
  EXPECT_EQ(storage.gets, 1);
  EXPECT_EQ(outcome.delivered, 1);
  EXPECT_EQ(outcome.bytes, BytesOf("level bytes"));
}

TEST_F(AWSS3Test, ACorruptedDownloadIsTriedThreeTimesThenFailsWithNoFileLeft) {
  storage.objects["levels/x.lvl"] = "level bytes";
  // Spoils as many downloads as there are attempts, so none of them can succeed.
  storage.corruptGets = 3;
  Outcome outcome;
  s3.QueueTransfer(Download("levels/x.lvl", Local("x"), outcome, Md5Of("level bytes")));
  Pump();
  EXPECT_EQ(storage.gets, 3);
  EXPECT_EQ(outcome.delivered, 0);
  ASSERT_EQ(outcome.failed, 1);
  // The message names the local file, x, and not the key levels/x.lvl.
  EXPECT_EQ(outcome.failures[0], "AWSS3.DownloadObject: Failed download object (x).");
  EXPECT_FALSE(std::filesystem::exists(Local("x")));
  EXPECT_TRUE(dialogs->reports.empty());
  EXPECT_EQ(s3.CurrentTransfers(), 0);
}

TEST_F(AWSS3Test, PopupOffWithAFailureCallbackTriesThreeTimesAndShowsNoDialog) {
  // More failures than there are attempts, so the three puts below show the limit of the queue and
  // not the end of the faults.
  storage.failPuts = 5;
  int failures = 0;
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>(
      "bucket", "logs/me/log.txt", BytesOf("log"), std::nullopt, nullptr, false, nullptr,
      [&failures](const std::exception& failure) {
        ++failures;
        // An upload is named by the last segment of its key.
        EXPECT_EQ(std::string(failure.what()), "AWSS3.UploadObject: Failed upload (log.txt).");
      },
      false));
  Pump();
  EXPECT_EQ(storage.puts, 3);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(dialogs->reports.empty());
}

// Six failures cover two uploads of three attempts each. Both show the dialog, as neither turns it
// off, but the one with a failure callback leaves the decision to its caller, and only the one
// without makes the dialog quit. The quit flags are therefore false, then true.
TEST_F(AWSS3Test, TheLastFailureShowsTheDialogAndQuitsOnlyWithoutACallback) {
  storage.failPuts = 6;
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>("bucket", "b", BytesOf("b"), std::nullopt, nullptr, false,
                                                          nullptr, [](const std::exception&) {}));
  Pump();
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>("bucket", "a", BytesOf("a"), std::nullopt, nullptr));
  Pump();
  ASSERT_EQ(dialogs->reports.size(), 2u);
  EXPECT_EQ(dialogs->reports[0].first, AWSS3::transferFailedMessage);
  EXPECT_EQ(dialogs->quits, (std::vector<bool>{false, true}));
}

TEST_F(AWSS3Test, AThrowingCompletionDeletesTheFileAndReleasesItsSlotOnce) {
  storage.objects["levels/x.lvl"] = "level bytes";
  int calls = 0;
  Outcome outcome;
  auto request = Download("levels/x.lvl", Local("x"), outcome, Md5Of("level bytes"));
  // Replaces the callback that the helper installed. An exception from it counts as a failed
  // attempt, which is why the same request calls it three times before the failure callback runs.
  request->Callback = [&calls](const Bytes&, const std::string&) {
    ++calls;
    throw std::runtime_error("the caller broke");
  };
  s3.QueueTransfer(request);
  Pump();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(outcome.failed, 1);
  // A slot released both by the exception and by the normal end of the transfer would take this
  // count below zero.
  EXPECT_EQ(s3.CurrentTransfers(), 0);
  EXPECT_FALSE(std::filesystem::exists(Local("x")));
  std::string recorded;
  // The table entry has to go along with the file, or it would describe a file that no longer
  // exists.
  EXPECT_FALSE(FUtility::MD5::TryGetValue(Local("x"), recorded));
}

TEST_F(AWSS3Test, MetadataIsAskedAtMostAttemptsPlusOneTimes) {
  // Far more failures than needed, so the number of requests depends only on the attempts
  // argument: 2 gives the first try and two more, 3 in all.
  storage.failHeads = 10;
  Outcome outcome;
  auto request = Download("levels/missing.lvl", Local("m"), outcome, std::nullopt);
  // Set by hand because this request does not go through QueueTransfer.
  request->Manager = &s3;
  std::string failure;
  s3.GetObjectMetaData(
      request, 2, [](const auto&) { FAIL(); }, [&failure](const std::exception& error) { failure = error.what(); });
  Pump();
  EXPECT_EQ(storage.heads, 3);
  EXPECT_EQ(failure, "AWSS3.GetObjectMetaData: Failed download object meta data (m)!");
}

TEST_F(AWSS3Test, AnswersAfterTheInstanceIsGoneAreDropped) {
  storage.hold = true;
  std::vector<std::string> ended;
  {
    // The inner scope destroys the queue while its upload is still held by the storage. The answer
    // released afterwards must find that its receiver is gone and do nothing, since the queue it
    // belonged to no longer exists.
    AWSS3 shortLived(storage, "bucket");
    shortLived.QueueTransfer(Upload("a", ended));
  }
  storage.ReleaseAll();
  EXPECT_TRUE(ended.empty());
}

TEST_F(AWSS3Test, ARequestWithoutAnAnswerTimesOutAndItsLateAnswerIsDropped) {
  storage.hold = true;
  std::vector<std::string> failures;
  std::vector<std::string> ended;
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>(
      "bucket", "logs/me/log.txt", BytesOf("log"), std::nullopt,
      [&ended](const std::string&) { ended.push_back("log"); }, false, nullptr,
      [&failures](const std::exception& failure) { failures.push_back(FailureText(failure)); }, false));
  // One frame of 19 seconds stays just below the limit of 20, so the first attempt is still
  // waiting.
  Frames(1, AWSS3::requestTimeoutSeconds - 1);
  EXPECT_EQ(storage.puts, 1);
  EXPECT_TRUE(failures.empty());
  // Two frames of 10.5 seconds make 21, so each round is long enough for one attempt to expire,
  // and three rounds use up the three attempts.
  for (int attempt = 0; attempt < 3; ++attempt) Frames(2, AWSS3::requestTimeoutSeconds / 2 + 0.5);
  EXPECT_EQ(storage.puts, 3);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("The storage did not answer within 20 seconds."), std::string::npos) << failures[0];
  EXPECT_EQ(s3.CurrentTransfers(), 0);
  // The storage now answers the expired attempts. These answers must neither complete the upload
  // nor release a slot again, so the count of transfers stays at zero.
  storage.ReleaseAll();
  Pump();
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(s3.CurrentTransfers(), 0);
}

TEST_F(AWSS3Test, ARequestWithoutAManagerTransfersNothing) {
  std::vector<std::string> ended;
  // Calls Transfer directly instead of queueing, so the request has no manager to run it; it must
  // return without reaching the storage.
  Upload("a", ended)->Transfer();
  Pump();
  EXPECT_EQ(storage.puts, 0);
}

}  // namespace
