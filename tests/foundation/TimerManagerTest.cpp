#include "foundation/ThreadTimerScheduler.h"
#include "foundation/TimerManager.h"

#include "platform/engine/MainThreadDispatcher.h"
#include "support/CapturedLog.h"
#include "support/ManualTimerScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using Platform::Engine::MainThreadDispatcher;
using TambleEngine::Utility::ThreadTimerScheduler;
using TambleEngine::Utility::TimerManager;
using Type = TambleEngine::Utility::TimerManager::TimerType;

namespace {

class TimerManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    MainThreadDispatcher::RunPending();
    TimerManager::UseScheduler(scheduler);
  }
  void TearDown() override {
    TimerManager::UseScheduler(nullptr);
    MainThreadDispatcher::RunPending();
  }
  // Lets time pass on the timer thread's side, then runs what reached the main thread.
  void Pass(double ms) {
    scheduler->AdvanceMilliseconds(ms);
    MainThreadDispatcher::RunPending();
  }
  std::function<void()> Note(const char* what) {
    return [this, what] { fired.emplace_back(what); };
  }

  std::shared_ptr<TestSupport::ManualTimerScheduler> scheduler = std::make_shared<TestSupport::ManualTimerScheduler>();
  std::vector<std::string> fired;
};

}  // namespace

TEST_F(TimerManagerTest, StartedTimerFiresOnceOnTheMainThreadWhenDue) {
  TimerManager::StartTimer("DayReset", 1000, Type::REALTIME, Note("DayReset"));
  Pass(400);
  EXPECT_DOUBLE_EQ(TimerManager::GetTimeRemaining("DayReset", Type::REALTIME), 600);
  EXPECT_TRUE(fired.empty());

  // Firing only hands the callback on; it runs when the main thread drains.
  scheduler->AdvanceMilliseconds(600);
  EXPECT_TRUE(fired.empty());
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(fired, std::vector<std::string>{"DayReset"});
  Pass(5000);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerManagerTest, UnknownTimerWarnsAndGivesMinusOne) {
  TestSupport::CapturedLog log;
  TimerManager::StartTimer("DayReset", 1000, Type::GAMETIME, Note("x"));
  EXPECT_EQ(TimerManager::GetTimeRemaining("DayReset", Type::REALTIME), -1);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Failed fetching timer by name: DayReset"});
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TimerManagerTest, DestroyedTimerNeverFires) {
  TimerManager::StartTimer("a", 100, Type::REALTIME, Note("a"));
  TimerManager::StartTimer("b", 100, Type::REALTIME, Note("b"));
  TimerManager::StartTimer("kept", 100, Type::REALTIME, Note("kept"));
  TimerManager::DestroyTimer("a", Type::REALTIME, true);
  TimerManager::DestroyTimer("b", Type::REALTIME, false);
  Pass(1000);
  // The timer left alone shows that the time passed was enough to fire.
  EXPECT_EQ(fired, std::vector<std::string>{"kept"});
  EXPECT_DOUBLE_EQ(TimerManager::GetTimeRemaining("b", Type::REALTIME), -900);
  TestSupport::CapturedLog log;
  EXPECT_EQ(TimerManager::GetTimeRemaining("a", Type::REALTIME), -1);
}

TEST_F(TimerManagerTest, ATimerDestroyedAfterFiringButBeforeTheMainThreadRanItStaysSilent) {
  TimerManager::StartTimer("a", 100, Type::REALTIME, Note("a"));
  TimerManager::StartTimer("kept", 100, Type::REALTIME, Note("kept"));
  scheduler->AdvanceMilliseconds(100);
  TimerManager::DestroyTimer("a", Type::REALTIME, true);
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(fired, std::vector<std::string>{"kept"});
}

TEST_F(TimerManagerTest, ResumeArmsWaitingTimersForTheirTimeLeftAndFiresDueOnesAtOnce) {
  TimerManager::StartTimer("long", 10000, Type::REALTIME, Note("long"));
  TimerManager::StartTimer("short", 1000, Type::REALTIME, Note("short"));
  TimerManager::StartTimer("done", 100, Type::REALTIME, Note("done"));
  Pass(500);
  ASSERT_EQ(fired, std::vector<std::string>{"done"});

  TimerManager::AppPaused();
  scheduler->SleepMilliseconds(2000);
  TimerManager::ReinitializeRealtimeTimers();
  Pass(0);
  // "short" was due during the pause; "done" had fired and stays quiet.
  EXPECT_EQ(fired, (std::vector<std::string>{"done", "short"}));
  // The pause counts once: 10 s less the 0.5 s before and the 2 s during it.
  EXPECT_DOUBLE_EQ(TimerManager::GetTimeRemaining("long", Type::REALTIME), 7500);
  Pass(7499);
  EXPECT_EQ(fired.size(), 2u);
  Pass(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"done", "short", "long"}));
}

TEST_F(TimerManagerTest, ResumeWithoutAPauseLogsAndChangesNothing) {
  TimerManager::StartTimer("a", 1000, Type::REALTIME, Note("a"));
  TestSupport::CapturedLog log;
  TimerManager::ReinitializeRealtimeTimers();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Tried to reinitialize timers without having a saved pause time. Ignoring."});
  EXPECT_DOUBLE_EQ(TimerManager::GetTimeRemaining("a", Type::REALTIME), 1000);
  Pass(1000);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

namespace {

// What the scheduler's thread ran, and a wait for it that needs no time limit.
class RunJournal {
public:
  std::function<void()> Note(int n) {
    return [this, n] {
      {
        std::lock_guard guard(lock);
        order.push_back(n);
        ranOn.push_back(std::this_thread::get_id());
      }
      changed.notify_all();
    };
  }
  std::vector<int> AwaitCount(std::size_t count) {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return order.size() >= count; });
    return order;
  }
  std::vector<std::thread::id> RanOn() {
    std::lock_guard guard(lock);
    return ranOn;
  }

private:
  std::mutex lock;
  std::condition_variable changed;
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
};

}  // namespace

TEST(ThreadTimerScheduler, RunsJobsOnItsOwnThreadInDueOrderAndSkipsCancelledOnes) {
  using Clock = ThreadTimerScheduler::Clock;
  // Declared before the scheduler, which joins its thread when it goes.
  RunJournal journal;
  std::atomic<Clock::rep> ticks{Clock::now().time_since_epoch().count()};
  ThreadTimerScheduler scheduler([&ticks] { return Clock::time_point(Clock::duration(ticks.load())); });
  const auto advance = [&](std::chrono::milliseconds by) {
    ticks += std::chrono::duration_cast<Clock::duration>(by).count();
    scheduler.TimeMoved();
  };
  const auto start = scheduler.Now();
  scheduler.Schedule(start + std::chrono::milliseconds(20), journal.Note(3));
  const auto cancelled = scheduler.Schedule(start + std::chrono::milliseconds(10), journal.Note(99));
  scheduler.Schedule(start + std::chrono::milliseconds(5), journal.Note(2));
  scheduler.Schedule(start - std::chrono::seconds(1), journal.Note(1));
  EXPECT_TRUE(scheduler.Cancel(cancelled));
  EXPECT_FALSE(scheduler.Cancel(cancelled));

  // Only the job already past its time runs before the clock moves.
  EXPECT_EQ(journal.AwaitCount(1), std::vector<int>{1});
  advance(std::chrono::milliseconds(5));
  EXPECT_EQ(journal.AwaitCount(2), (std::vector<int>{1, 2}));
  // A job due now runs ahead of the one not due yet; the cancelled one,
  // whose time has passed too, never does.
  advance(std::chrono::milliseconds(10));
  scheduler.Schedule(scheduler.Now(), journal.Note(4));
  EXPECT_EQ(journal.AwaitCount(3), (std::vector<int>{1, 2, 4}));
  advance(std::chrono::milliseconds(5));
  EXPECT_EQ(journal.AwaitCount(4), (std::vector<int>{1, 2, 4, 3}));
  for (const std::thread::id ranOn : journal.RanOn()) EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(ThreadTimerScheduler, OnTheSystemClockAJobRunsOnceItsTimeHasCome) {
  RunJournal journal;
  ThreadTimerScheduler scheduler;
  // The job already due is scheduled first, so the order holds however slow
  // the machine is between the two calls.
  scheduler.Schedule(scheduler.Now() - std::chrono::seconds(1), journal.Note(0));
  scheduler.Schedule(scheduler.Now() + std::chrono::milliseconds(1), journal.Note(1));
  EXPECT_EQ(journal.AwaitCount(2), (std::vector<int>{0, 1}));
}

TEST(TimerManagerSystemTimer, CallbackComesBackThroughTheDispatcher) {
  MainThreadDispatcher::RunPending();
  TimerManager::UseScheduler(nullptr);
  bool ran = false;
  TimerManager::StartTimer("soon", 1, Type::REALTIME, [&ran] { ran = true; });
  // Polls the dispatcher until the callback has come back, however long the
  // machine takes.
  while (!ran) {
    MainThreadDispatcher::RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(ran);
  TimerManager::UseScheduler(nullptr);
}
