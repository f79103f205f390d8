// Blocking on a 32-bit atomic word through the kernel's futex, so that
// threads that wait for each other sleep instead of polling. A waiter
// always re-checks its condition after waking: wake-ups may be spurious.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace TambleEngine::Utility {

class Futex {
public:
  // Sleeps while word still holds expected, at most until deadline (none:
  // no limit). Returns at once when the word already differs.
  static void Wait(const std::atomic<std::uint32_t>& word, std::uint32_t expected);
  static void WaitUntil(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                        std::chrono::steady_clock::time_point deadline);
  // Wakes at most count of the threads asleep on word.
  static void Wake(std::atomic<std::uint32_t>& word, int count);
  static void WakeAll(std::atomic<std::uint32_t>& word);
};

}  // namespace TambleEngine::Utility
