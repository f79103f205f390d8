/*
 * Exercises a thread pool that works in cycles: each worker gets arguments and an operation, the
 * pool is released, and the caller waits with a time limit before the next cycle or the join.
 * Arguments travel as untyped pointers, so what they point to must outlive the operation that uses
 * them. An exception thrown by an operation ends its worker's thread and reaches the caller
 * through Wait or Join. Thread counts taken before and after a pool's life show whether its
 * threads have really gone.
 */
#include "foundation/WorkerPool.h"

#include "support/ExceptionMessages.h"
#include "support/ThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using TambleEngine::Utility::WorkerPool;
using TestSupport::FailureOf;
using TestSupport::Messages;

namespace {

// hardware_concurrency may return 0 when the count is unknown, which would give -1 here, and a
// single core would give 0. The lower bound keeps one worker in both cases; 8 gives 7.
int CoresMinusOne() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1); }

void Throw(std::span<void* const>) { throw std::runtime_error("script broke"); }

// A failure is only reported once its thread has ended, so the tests wait
// for that rather than hoping it happens within a short time limit.
void AwaitExit(const WorkerPool::Worker& worker) {
  // Each sleep lasts at least 1 ms, so this allows ten seconds or more. A failed ASSERT_TRUE
  // leaves only this helper; the calling test carries on.
  for (int i = 0; i < 10000 && !worker.Exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(worker.Exited());
}

}  // namespace

TEST(WorkerPool, EmptyPoolIsAlwaysDone) {
  WorkerPool pool(0, 4);
  EXPECT_EQ(pool.GetWorkerCount(), 0);
  EXPECT_TRUE(pool.Done());
  pool.RunOperation();
  pool.Wait(0);
  pool.Join(1);
}

TEST(WorkerPool, ManyCyclesLoseNoReleaseAndSeeEachCyclesArguments) {
  constexpr int cycles = 10000;
  WorkerPool pool(CoresMinusOne(), 4);
  const int count = pool.GetWorkerCount();
  std::vector<long long> sums(static_cast<std::size_t>(count), 0);
  std::vector<int> runs(static_cast<std::size_t>(count), 0);
  // Slot 0 is the sum, slot 1 the run count and slot 2 the cycle number. None of them is atomic:
  // each worker has its own sum and count, and the test changes the cycle number only after Wait
  // has returned.
  const auto work = [](std::span<void* const> args) {
    *static_cast<long long*>(args[0]) += *static_cast<const int*>(args[2]);
    ++*static_cast<int*>(args[1]);
  };
  int cycle = 0;
  for (; cycle < cycles; ++cycle) {
    for (int i = 0; i < count; ++i) {
      WorkerPool::Worker& worker = pool.GetWorker(i);
      worker.SetArg(0, &sums[static_cast<std::size_t>(i)]);
      worker.SetArg(1, &runs[static_cast<std::size_t>(i)]);
      worker.SetArg(2, &cycle);
      worker.SetOperation(work);
    }
    // Giving out an operation already makes the pool not done, before any release.
    ASSERT_FALSE(pool.Done());
    pool.RunOperation();
    pool.Wait(5);
    ASSERT_TRUE(pool.Done());
  }
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(runs[static_cast<std::size_t>(i)], cycles) << "worker " << i;
    // Each worker adds up the cycle numbers 0 to 9999, so the sum must be 10000 * 9999 / 2 =
    // 49995000. A stale argument would change the sum even if the run count were right.
    EXPECT_EQ(sums[static_cast<std::size_t>(i)], static_cast<long long>(cycles) * (cycles - 1) / 2) << "worker " << i;
  }
  pool.Join(5);
}

TEST(WorkerPool, WorkersFindThemselvesByThreadId) {
  WorkerPool pool(3, 2);
  std::atomic<int> found{0};
  for (int i = 0; i < pool.GetWorkerCount(); ++i) {
    WorkerPool::Worker& worker = pool.GetWorker(i);
    worker.SetArg(0, &pool);
    worker.SetArg(1, &worker);
    worker.SetOperation([&found](std::span<void* const> args) {
      const auto* owner = static_cast<const WorkerPool*>(args[0]);
      // Several workers may add to the count at once, so it is atomic.
      if (owner->FindWorkerByThreadID(std::this_thread::get_id()) == args[1]) ++found;
    });
  }
  pool.RunOperation();
  pool.Wait(5);
  EXPECT_EQ(found.load(), 3);
  EXPECT_EQ(pool.FindWorkerByThreadID(std::this_thread::get_id()), nullptr);
}

TEST(WorkerPool, FailedWorkerIsReportedWhenTheLimitRunsOut) {
  WorkerPool pool(3, 4);
  for (int i = 0; i < 3; ++i) pool.GetWorker(i).SetOperation([](std::span<void* const>) {});
  // Replaces the empty operation that the loop gave to worker 1.
  pool.GetWorker(1).SetOperation(Throw);
  pool.RunOperation();
  // Once the thread has ended, the short limit below cannot run out before the failure is there to
  // report.
  AwaitExit(pool.GetWorker(1));

  // The number in brackets is the index of the failed worker, not a count of failures: worker 1
  // gives (1) here, and worker 2 gives (2) in the join test below.
  EXPECT_EQ(FailureOf([&] { pool.Wait(0.05f); }), Messages("WorkerPool.Wait: Timeout (1) on script ", "script broke"));
  EXPECT_FALSE(pool.Done());
  // The failure is reported once; the pool stays not done.
  EXPECT_EQ(FailureOf([&] { pool.Wait(0.01f); }).first, "WorkerPool.Wait: Timeout!");
}

TEST(WorkerPool, TimeoutCallbackHearsOfEachFailedWorker) {
  WorkerPool pool(2, 1);
  pool.GetWorker(0).SetOperation(Throw);
  pool.GetWorker(1).SetOperation([](std::span<void* const>) {});
  pool.RunOperation();
  AwaitExit(pool.GetWorker(0));

  std::vector<std::thread::id> failed;
  std::string failure;
  const auto record = [&](std::thread::id id, std::exception_ptr error) {
    failed.push_back(id);
    // Rethrowing inside FailureOf is how the text is read out of the exception_ptr.
    failure = FailureOf([&] { std::rethrow_exception(error); }).first;
  };
  // With a callback, the script's error goes to the callback and Wait throws only the plain
  // timeout.
  EXPECT_EQ(FailureOf([&] { pool.Wait(0.05f, record); }).first, "WorkerPool.Wait: Timeout!");
  EXPECT_EQ(failed, std::vector<std::thread::id>{pool.GetWorker(0).GetID()});
  EXPECT_EQ(failure, "script broke");
}

TEST(WorkerPool, JoinLeavesNoWorkerThread) {
  const int before = TestSupport::ThreadCount();
  WorkerPool pool(4, 4);
  EXPECT_EQ(TestSupport::ThreadCount(), before + 4);
  pool.RunOperation();
  pool.Join(5);
  EXPECT_EQ(pool.GetWorkerCount(), 0);
  EXPECT_EQ(TestSupport::ThreadCountSettling(before), before);
}

TEST(WorkerPool, JoinAfterAFailedWorkerStillStopsEveryThreadThenReports) {
  const int before = TestSupport::ThreadCount();
  WorkerPool pool(3, 4);
  pool.GetWorker(2).SetOperation(Throw);
  pool.RunOperation();
  AwaitExit(pool.GetWorker(2));
  // Join passes on the failure that its wait ran into, yet the pool must be empty afterwards and
  // its threads gone.
  EXPECT_EQ(FailureOf([&] { pool.Join(0.05f); }), Messages("WorkerPool.Wait: Timeout (2) on script ", "script broke"));
  EXPECT_EQ(pool.GetWorkerCount(), 0);
  EXPECT_EQ(TestSupport::ThreadCountSettling(before), before);
}

TEST(WorkerPool, JoinGivesUpOnAnOverrunningWorkerWithoutBreakingIt) {
  const int before = TestSupport::ThreadCount();
  // Both flags live outside the pool's block because the operation refers to them and is still
  // running after the pool has been destroyed.
  std::atomic<bool> finish{false};
  std::atomic<bool> finished{false};
  {
    WorkerPool pool(2, 1);
    pool.GetWorker(0).SetOperation([&](std::span<void* const>) {
      while (!finish.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      finished.store(true);
    });
    pool.RunOperation();
    EXPECT_EQ(FailureOf([&] { pool.Join(0.05f); }).first, "WorkerPool.Wait: Timeout!");
    EXPECT_EQ(pool.GetWorkerCount(), 0);
  }
  // The overrunning operation runs to its end on its own, then its thread goes.
  finish.store(true);
  EXPECT_EQ(TestSupport::ThreadCountSettling(before), before);
  EXPECT_TRUE(finished.load());
}

TEST(WorkerPool, DestroyingAPoolStopsItsWorkers) {
  const int before = TestSupport::ThreadCount();
  { WorkerPool pool(5, 4); }
  // These workers were never released, so the destructor itself has to end threads that are idle.
  EXPECT_EQ(TestSupport::ThreadCountSettling(before), before);
}

// Workers that sleep at once between cycles are woken for every release,
// and one released alone runs while the others stay idle.
TEST(WorkerPool, SleepingWorkersAndALoneReleaseLoseNoCycleAndRunNoExtraOne) {
  WorkerPool pool(3, 1);
  pool.SetSpinForRelease(false);
  const int count = pool.GetWorkerCount();
  // Atomics cannot be moved, so the vector is built at its full size and never grows. That also
  // keeps the pointers handed to the workers valid.
  std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
  const auto give = [&](int i) {
    WorkerPool::Worker& worker = pool.GetWorker(i);
    worker.SetArg(0, &runs[static_cast<std::size_t>(i)]);
    worker.SetOperation([](std::span<void* const> args) { static_cast<std::atomic<int>*>(args[0])->fetch_add(1); });
  };
  constexpr int cycles = 2000;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    for (int i = 0; i < count; ++i) give(i);
    pool.RunOperation();
    pool.Wait(5);
  }
  for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), cycles) << "worker " << i;

  // Worker 0 has work waiting too, but only worker 1 is released.
  give(0);
  give(1);
  pool.GetWorker(1).Run();
  // Asks worker 1 alone, because worker 0 still holds unreleased work and the pool as a whole is
  // not done.
  for (int i = 0; i < 10000 && !pool.GetWorker(1).Done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(pool.GetWorker(1).Done());
  EXPECT_FALSE(pool.Done());
  EXPECT_EQ(runs[0].load(), cycles);
  EXPECT_EQ(runs[1].load(), cycles + 1);

  // The next release of the whole pool runs the work that waited.
  give(2);
  pool.RunOperation();
  pool.Wait(5);
  for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), cycles + 1) << "worker " << i;
  pool.Join(5);
}

// A kept operation runs once per release of it, whether the workers spin
// or sleep between cycles, survives cycles given other work, and a worker
// that keeps none still finishes each of its cycles.
TEST(WorkerPool, KeptOperationsRunOncePerReleaseBesideGivenWork) {
  for (const bool spin : {true, false}) {
    SCOPED_TRACE(spin ? "spinning" : "sleeping");
    WorkerPool pool(3, 1);
    pool.SetSpinForRelease(spin);
    const int count = pool.GetWorkerCount();
    std::vector<std::atomic<int>> kept(static_cast<std::size_t>(count));
    std::vector<std::atomic<int>> given(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      WorkerPool::Worker& worker = pool.GetWorker(i);
      worker.SetArg(0, &given[static_cast<std::size_t>(i)]);
      // The last worker keeps no operation, so its kept count must stay 0 while Wait still
      // succeeds in every cycle.
      if (i == count - 1) continue;
      std::atomic<int>* mine = &kept[static_cast<std::size_t>(i)];
      // The kept operation counts through its captured pointer, while argument 0 points at the
      // other counter, so a mix-up of the two kinds shows in the totals. The pointer is captured
      // by value because the operation outlives this loop pass.
      worker.KeepOperation([mine](std::span<void* const>) { mine->fetch_add(1); });
    }
    constexpr int cycles = 1000;
    for (int cycle = 0; cycle < cycles; ++cycle) {
      // Cycles 9, 19, up to 999 run given work: 100 of the 1000. The other 900 run the kept
      // operations.
      if (cycle % 10 == 9) {
        for (int i = 0; i < count; ++i) {
          pool.GetWorker(i).SetOperation(
              [](std::span<void* const> args) { static_cast<std::atomic<int>*>(args[0])->fetch_add(1); });
        }
        pool.RunOperation();
      } else {
        pool.RunKeptOperation();
      }
      pool.Wait(5);
      ASSERT_TRUE(pool.Done());
    }
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(kept[static_cast<std::size_t>(i)].load(), i == count - 1 ? 0 : cycles * 9 / 10) << "worker " << i;
      EXPECT_EQ(given[static_cast<std::size_t>(i)].load(), cycles / 10) << "worker " << i;
    }
    pool.Join(5);
  }
}
