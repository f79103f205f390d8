#include "foundation/Asynchronous.h"

#include "support/ExceptionMessages.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>

using TambleEngine::Utility::Asynchronous;
using TestSupport::FailureOf;
using TestSupport::Messages;

TEST(Asynchronous, AwaitYieldsTheTasksResult) {
  std::promise<std::string> reply;
  auto awaited = Asynchronous::AwaitTaskCatchException(reply.get_future(), 5);
  std::thread answer([&reply] { reply.set_value("ok"); });
  EXPECT_EQ(awaited.get(), "ok");
  answer.join();
}

TEST(Asynchronous, AwaitPassesTheTasksFailureOn) {
  std::promise<int> reply;
  reply.set_exception(std::make_exception_ptr(std::runtime_error("no such object")));
  auto awaited = Asynchronous::AwaitTaskCatchException(reply.get_future(), 5);
  EXPECT_EQ(FailureOf([&] { awaited.get(); }).first, "no such object");
}

TEST(Asynchronous, AwaitOfATaskThatNeverEndsFailsAfterTheLimit) {
  std::promise<void> never;
  auto awaited = Asynchronous::AwaitTaskCatchException(never.get_future(), 0.1f);
  EXPECT_EQ(FailureOf([&] { awaited.get(); }), Messages("SafeStartTask", "Timeout"));
}
