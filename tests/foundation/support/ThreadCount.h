// How many threads the test process runs now, from the kernel's task list.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

namespace TestSupport {

inline int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// A thread that ended is gone from the task list only once the kernel has
// reaped it; waits briefly for the count to come down to expected.
inline int ThreadCountSettling(int expected) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int count = ThreadCount();
  while (count > expected && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = ThreadCount();
  }
  return count;
}

}  // namespace TestSupport
