/*
 * Checks how exceptions are turned into text, how log messages reach callbacks, and what a
 * captured stack trace looks like. Describe is given wrapped exceptions with and without an inner
 * one. A callback is registered, fed from two threads and removed again, and echoing to the
 * console is switched off meanwhile and must be switched back on.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/StackTrace.h"

using Platform::Engine::Log;
using Platform::Engine::StackTrace;

namespace {

// The std::nested_exception base stores the exception being handled at the moment of construction.
// Thrown inside a catch block it holds the inner error; built elsewhere it holds nothing.
struct WrappedError : std::runtime_error, std::nested_exception {
  using std::runtime_error::runtime_error;
};

}  // namespace

TEST(Log, DescribeNamesTheTypeAndEveryNestedException) {
  try {
    try {
      throw std::out_of_range("index 7");
    } catch (...) {
      throw WrappedError("Exception in Loader.Load");
    }
  } catch (const std::exception& e) {
    EXPECT_EQ(Log::Describe(e), "(anonymous namespace)::WrappedError: Exception in Loader.Load ---> "
                                "std::out_of_range: index 7");
  }
}

TEST(Log, AWrapperMadeOutsideAHandlerIsDescribedWithoutItsEmptyInside) {
  const WrappedError standalone("Failed calling function X");
  EXPECT_EQ(Log::Describe(standalone), "(anonymous namespace)::WrappedError: Failed calling function X");
}

TEST(Log, CallbacksSeeMessagesOfEveryThreadUntilRemoved) {
  std::vector<std::string> seen;
  std::mutex lock;
  const int id = Log::AddCallback([&](std::string_view message, std::string_view stack, Log::Type type) {
    // Callbacks run for messages from other threads too, so the shared list needs the lock.
    std::lock_guard guard(lock);
    seen.push_back(std::string(Log::TypeName(type)) + " " + std::string(message) + " " + std::string(stack));
  });
  Log::SetConsoleEcho(false);
  Log::Write(Log::Type::Warning, "main", "at here");
  std::thread([] { Log::Write(Log::Type::Assert, "worker"); }).join();
  Log::RemoveCallback(id);
  Log::Write(Log::Type::Log, "after removal");
  Log::SetConsoleEcho(true);
  // The worker gave no stack, which leaves the trailing space after "worker".
  EXPECT_EQ(seen, (std::vector<std::string>{"Warning main at here", "Assert worker "}));
}

TEST(StackTrace, CaptureGivesOneLinePerFrame) {
  const std::string trace = StackTrace::Capture();
  ASSERT_FALSE(trace.empty());
  // Finding the text at position 0 means that the trace starts with it.
  EXPECT_EQ(trace.rfind("  at ", 0), 0u);
  EXPECT_NE(trace.find("\n  at "), std::string::npos);
  EXPECT_NE(trace.back(), '\n');
}
