#include "foundation/ThreadPool.h"

#include "support/ExceptionMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using TambleEngine::Utility::ThreadPool;
using TestSupport::FailureOf;
using TestSupport::Messages;

namespace {

// A job that runs until the test lets it go.
struct Gate {
  std::atomic<bool> open{false};
  void Pass() const {
    while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

}  // namespace

TEST(ThreadPool, WaitWithNothingQueuedReturnsAtOnce) {
  ThreadPool::Wait(0);
  EXPECT_EQ(ThreadPool::PendingCount(), 0);
}

TEST(ThreadPool, FanOutRunsEveryJobBeforeWaitReturns) {
  std::vector<int> results(64, 0);
  for (int round = 1; round <= 3; ++round) {
    for (std::size_t i = 0; i < results.size(); ++i) {
      ThreadPool::QueueOperation([&results, i, round] { results[i] = static_cast<int>(i) * round; });
    }
    ThreadPool::Wait(30);
    for (std::size_t i = 0; i < results.size(); ++i) ASSERT_EQ(results[i], static_cast<int>(i) * round);
  }
  EXPECT_EQ(ThreadPool::PendingCount(), 0);
}

TEST(ThreadPool, AFailedJobFailsTheWaitOnceWithItsFailureNested) {
  ThreadPool::QueueOperation([] {});
  ThreadPool::QueueOperation([] { throw std::runtime_error("outline broke"); });
  EXPECT_EQ(FailureOf([] { ThreadPool::Wait(30); }), Messages("ThreadPool.Wait: Exception!", "outline broke"));

  // The next fan-out starts clean: the old failure is not reported again.
  std::atomic<int> ran{0};
  ThreadPool::QueueOperation([&ran] { ++ran; });
  ThreadPool::Wait(30);
  EXPECT_EQ(ran.load(), 1);
}

TEST(ThreadPool, AnOverrunningJobKeepsItsDataAndHandleUntilItEnds) {
  auto gate = std::make_shared<Gate>();
  auto data = std::make_shared<std::vector<int>>(1000, 7);
  std::atomic<long> sum{0};
  std::atomic<bool> ended{false};
  std::weak_ptr<std::vector<int>> watch = data;
  ThreadPool::QueueOperation([gate, data, &sum, &ended] {
    gate->Pass();
    long total = 0;
    for (int v : *data) total += v;
    sum.store(total);
    ended.store(true);
  });
  data.reset();

  EXPECT_EQ(FailureOf([] { ThreadPool::Wait(0.05f); }).first, "ThreadPool.Wait: Timeout!");
  EXPECT_EQ(ThreadPool::PendingCount(), 0);
  EXPECT_FALSE(watch.expired());

  // Later fan-outs run beside it on other handles.
  std::atomic<int> ran{0};
  for (int i = 0; i < 8; ++i) ThreadPool::QueueOperation([&ran] { ++ran; });
  ThreadPool::Wait(30);
  EXPECT_EQ(ran.load(), 8);
  EXPECT_FALSE(ended.load());

  gate->open.store(true);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!watch.expired() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(ended.load());
  EXPECT_EQ(sum.load(), 7000);
  EXPECT_TRUE(watch.expired());
}

// Fan-outs larger than one hand-out to the drainers, with every job's result
// checked, and one failing job among them still failing the wait.
TEST(ThreadPool, LargeFanOutsRunEveryJobAndReportAFailureAmongThem) {
  for (const std::size_t count : {std::size_t{4095}, std::size_t{4096}, std::size_t{10001}}) {
    std::vector<int> results(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
      ThreadPool::QueueOperation([&results, i] { results[i] = static_cast<int>(i) + 1; });
    }
    ThreadPool::Wait(30);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(results[i], static_cast<int>(i) + 1) << count;
    EXPECT_EQ(ThreadPool::PendingCount(), 0);
  }

  std::atomic<int> ran{0};
  for (int i = 0; i < 9000; ++i) {
    ThreadPool::QueueOperation([&ran, i] {
      ++ran;
      if (i == 4500) throw std::runtime_error("outline 4500 broke");
    });
  }
  EXPECT_EQ(FailureOf([] { ThreadPool::Wait(30); }), Messages("ThreadPool.Wait: Exception!", "outline 4500 broke"));
  // Every job still runs; the next fan-out starts clean.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ran.load() < 9000 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(ran.load(), 9000);
  std::atomic<int> next{0};
  ThreadPool::QueueOperation([&next] { ++next; });
  ThreadPool::Wait(30);
  EXPECT_EQ(next.load(), 1);
}

// Jobs handed to Reset without a wait still run, as queued jobs always did.
TEST(ThreadPool, JobsQueuedBeforeAResetStillRun) {
  auto ran = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < 100; ++i) ThreadPool::QueueOperation([ran] { ++*ran; });
  ThreadPool::Reset();
  EXPECT_EQ(ThreadPool::PendingCount(), 0);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ran->load() < 100 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(ran->load(), 100);
}

// Fan-outs of sizes around the first and later hand-outs and the handle
// blocks, back to back so that the drainers of one find the next, with a
// failed fan-out in between: every job runs exactly once, and the failure
// stays with its own fan-out.
TEST(ThreadPool, BackToBackFanOutsRunEachJobExactlyOnce) {
  const std::size_t sizes[] = {1, 31, 32, 33, 511, 512, 513, 545, 1024, 1537, 3000};
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::size_t count : sizes) {
      std::vector<std::atomic<int>> runs(count);
      for (std::size_t i = 0; i < count; ++i) ThreadPool::QueueOperation([&runs, i] { runs[i].fetch_add(1); });
      EXPECT_EQ(ThreadPool::PendingCount(), static_cast<int>(count));
      ThreadPool::Wait(30);
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
      EXPECT_EQ(ThreadPool::PendingCount(), 0);
    }
    auto ran = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 700; ++i) {
      ThreadPool::QueueOperation([ran, i] {
        ran->fetch_add(1);
        if (i == 650) throw std::runtime_error("outline 650 broke");
      });
    }
    EXPECT_EQ(FailureOf([] { ThreadPool::Wait(30); }), Messages("ThreadPool.Wait: Exception!", "outline 650 broke"));
    EXPECT_EQ(ThreadPool::PendingCount(), 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ran->load() < 700 && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ran->load(), 700);
  }
}
