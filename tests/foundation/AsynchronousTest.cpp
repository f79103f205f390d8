/*
 * Checks how a wait on a std::future, driven by the engine's frames, hands on a result, a failure
 * or a time limit. Each test passes a promise's future to AwaitTaskCatchException with a limit in
 * seconds and gets a second future back. A task that has already ended settles that future during
 * the call; otherwise only a look made while Frames advances the engine can settle it.
 */
#include "foundation/Asynchronous.h"

#include "platform/engine/Clock.h"
#include "support/EngineFixture.h"
#include "support/ExceptionMessages.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>

using Platform::Engine::Clock;
using TambleEngine::Utility::Asynchronous;
using TestSupport::FailureOf;
using TestSupport::Messages;

namespace {

class AsynchronousTest : public EngineFixture {
protected:
  template <class T>
  static bool Ready(const std::future<T>& task) {
    // A wait of zero seconds only polls. Blocking here would hang, because the frames that settle
    // the future are advanced by this same thread.
    return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
};

}  // namespace

TEST_F(AsynchronousTest, AwaitYieldsTheTasksResultAtTheNextLookOnTheMainThread) {
  std::promise<std::string> reply;
  auto awaited = Asynchronous::AwaitTaskCatchException(reply.get_future(), 5);
  std::thread answer([&reply] { reply.set_value("ok"); });
  // Joining first makes sure the value is set before the check below, so that check tests the
  // missing frame and not a race between threads.
  answer.join();
  // The answer is there, but only a look during a frame passes it on.
  EXPECT_FALSE(Ready(awaited));
  Frames(1);
  ASSERT_TRUE(Ready(awaited));
  EXPECT_EQ(awaited.get(), "ok");
}

TEST_F(AsynchronousTest, ATaskThatHasEndedIsPassedOnAtOnce) {
  std::promise<void> done;
  done.set_value();
  auto awaited = Asynchronous::AwaitTaskCatchException(done.get_future(), 5);
  ASSERT_TRUE(Ready(awaited));
  EXPECT_NO_THROW(awaited.get());
}

TEST_F(AsynchronousTest, AwaitPassesTheTasksFailureOn) {
  std::promise<int> reply;
  // The failure is stored before the wait begins, so it is passed on without a frame, and get()
  // rethrows it.
  reply.set_exception(std::make_exception_ptr(std::runtime_error("no such object")));
  auto awaited = Asynchronous::AwaitTaskCatchException(reply.get_future(), 5);
  ASSERT_TRUE(Ready(awaited));
  EXPECT_EQ(FailureOf([&] { awaited.get(); }).first, "no such object");
}

TEST_F(AsynchronousTest, AwaitOfATaskThatNeverEndsFailsAtTheFirstLookAfterTheLimit) {
  // The promise has to live through the whole test: destroying it unfulfilled would end the task
  // with a broken-promise error instead of letting the limit run out.
  std::promise<void> never;
  auto awaited = Asynchronous::AwaitTaskCatchException(never.get_future(), 0.1f);
  // Frames of 0.03 s: looks at 0.03, 0.06 and 0.09 s find the limit not
  // yet passed; the one at 0.12 s fails.
  for (int frame = 1; frame <= 3; ++frame) {
    Frames(1, 0.03);
    ASSERT_FALSE(Ready(awaited)) << "failed early, at " << Clock::RealtimeSinceStartup() << " s";
  }
  Frames(1, 0.03);
  ASSERT_TRUE(Ready(awaited)) << "no failure at " << Clock::RealtimeSinceStartup() << " s";
  EXPECT_EQ(FailureOf([&] { awaited.get(); }), Messages("SafeStartTask", "Timeout"));
}

TEST_F(AsynchronousTest, TheWaitLooksEvery17MillisecondsNotEveryFrame) {
  std::promise<int> reply;
  auto awaited = Asynchronous::AwaitTaskCatchException(reply.get_future(), 5);
  // The value is set after the call, so the check made at the start has already missed it. At 10
  // ms the 17 ms interval is not over; at 20 ms it is.
  reply.set_value(7);
  // 10 ms frames: the look after the first comes with the frame at 20 ms.
  Frames(1, 0.01);
  EXPECT_FALSE(Ready(awaited));
  Frames(1, 0.01);
  ASSERT_TRUE(Ready(awaited));
  EXPECT_EQ(awaited.get(), 7);
}
