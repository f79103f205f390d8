/*
 * Checks how the network front door starts up: how calls made too early are held back, and how
 * long start-up waits for an identity. A recording manager replaces the real services and writes
 * its steps into the same list as the queued actions, so one comparison shows the order of both.
 * The set-up releases the buffered actions, and from then on a call runs at once. The start-up
 * routine is driven by simulated frames, with a recording dialog factory taking the reports, so
 * the time-out is tested without real waiting.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/support/ExceptionMessages.h"
#include "foundation/support/FoundationFixture.h"
#include "online/NetworkManager.h"
#include "online/support/RecordingAWSManager.h"
#include "platform/engine/Clock.h"

namespace {

using Platform::Engine::Routines;
using TestSupport::RecordingAWSManager;

// Records the fatal reports shown, as the error dialog would receive them.
class RecordingDialogs final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()>) override {
    // The messages are copied out here because the exception is only borrowed for the duration of
    // the call.
    reports.push_back(TestSupport::MessagesOf(exception));
    quits.push_back(quit);
    return nullptr;
  }
  std::vector<TestSupport::Messages> reports;
  std::vector<bool> quits;
};

class NetworkManagerTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    NetworkManager::Reset();
    auto dialogs = std::make_unique<RecordingDialogs>();
    dialogs_ = dialogs.get();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(dialogs));
    // By default no identity is cached, so InitIE has to wait for one. The test of the short
    // start-up turns this on for itself.
    UseCachedIdentity(false);
  }
  void TearDown() override {
    // Running routines are stopped before the reset, so that an InitIE still waiting cannot go on
    // against a front door that has been cleared.
    Routines::StopAll();
    NetworkManager::Reset();
    FoundationFixture::TearDown();
  }
  // The factory may run long after this function returns, so cached is captured by value. The
  // managers it makes write into the fixture's calls list.
  void UseCachedIdentity(bool cached) {
    NetworkManager::SetFactories(
        [this, cached] {
          return std::make_unique<RecordingAWSManager>(calls,
                                                       cached ? std::optional<std::string>("eu:cached") : std::nullopt);
        },
        nullptr);
  }
  // Delivers an identity by hand, as if the login had just been answered.
  static void Ready() { NetworkManager::SetUpAWSServices({"eu:1", "secret"}); }

  std::vector<std::string> calls;
  RecordingDialogs* dialogs_ = nullptr;
};

TEST_F(NetworkManagerTest, BufferedOperationsRunInIssueOrderInsideTheSetUp) {
  NetworkManager::aws = std::make_unique<RecordingAWSManager>(calls, std::nullopt);
  for (const char* name : {"first", "second", "third"})
    NetworkManager::TriggerOrQueueCall([this, name] { calls.push_back(name); });
  EXPECT_TRUE(calls.empty());
  Ready();
  EXPECT_EQ(calls, (std::vector<std::string>{"setup eu:1", "first", "second", "third"}));
  EXPECT_TRUE(NetworkManager::IsInitialized);
  // The buffer itself is gone after the release, not merely emptied.
  EXPECT_FALSE(NetworkManager::preSetupCallBuffer);

  NetworkManager::TriggerOrQueueCall([this] { calls.push_back("now"); });
  EXPECT_EQ(calls.back(), "now");
  // A later login makes fresh services; the released buffer stays released.
  Ready();
  EXPECT_EQ(calls.back(), "setup eu:1");
}

// The inner call is issued while the buffer is being worked off. It has to appear between the two
// lines of outer, not behind next, so it is not put back into the queue.
TEST_F(NetworkManagerTest, AnOperationIssuedDuringTheReleaseRunsAtOnce) {
  NetworkManager::aws = std::make_unique<RecordingAWSManager>(calls, std::nullopt);
  NetworkManager::TriggerOrQueueCall([this] {
    calls.push_back("outer");
    NetworkManager::TriggerOrQueueCall([this] { calls.push_back("inner"); });
    calls.push_back("outer end");
  });
  NetworkManager::TriggerOrQueueCall([this] { calls.push_back("next"); });
  Ready();
  EXPECT_EQ(calls, (std::vector<std::string>{"setup eu:1", "outer", "inner", "outer end", "next"}));
}

TEST_F(NetworkManagerTest, AThrowingActionReachesTheCallerOfTheSetUp) {
  NetworkManager::aws = std::make_unique<RecordingAWSManager>(calls, std::nullopt);
  NetworkManager::TriggerOrQueueCall([] { throw std::runtime_error("write refused"); });
  // The exception leaves the set-up with its own message and is not swallowed by the release loop.
  EXPECT_EQ(TestSupport::FailureOf([] { Ready(); }).first, "write refused");
}

TEST_F(NetworkManagerTest, ACachedIdentityEndsTheStartUpInItsFirstStep) {
  UseCachedIdentity(true);
  auto routine = NetworkManager::InitIE();
  // Step returns false when the routine has ended, so nothing was left to wait for.
  EXPECT_FALSE(routine.Step());
  EXPECT_EQ(calls, (std::vector<std::string>{"login", "setup eu:cached"}));
  EXPECT_TRUE(NetworkManager::fb);
}

TEST_F(NetworkManagerTest, AnIdentityJustBeforeTheTimeOutGivesNoError) {
  const auto handle = Routines::Start(NetworkManager::InitIE());
  Frames(299, 0.1);  // 29.9 s
  EXPECT_TRUE(handle.IsRunning());
  Ready();
  Frames(1, 0.1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(dialogs_->reports.empty());
}

TEST_F(NetworkManagerTest, NoIdentityAfterThirtySecondsGivesOneFatalReport) {
  const auto handle = Routines::Start(NetworkManager::InitIE());
  Frames(299, 0.1);
  EXPECT_TRUE(dialogs_->reports.empty());
  // Together with the 299 frames above this makes 400 frames, or 40 seconds. That is well past the
  // limit of 30, which shows that the report is not repeated while the wait goes on.
  Frames(101, 0.1);
  ASSERT_EQ(dialogs_->reports.size(), 1u);
  EXPECT_EQ(dialogs_->reports[0],
            TestSupport::Messages("Something went wrong logging in!", "NetworkManager.InitIE: Timeout!"));
  EXPECT_TRUE(dialogs_->quits[0]);
  EXPECT_TRUE(handle.IsRunning());  // still waiting behind the dialog
  Ready();
  Frames(1, 0.1);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
