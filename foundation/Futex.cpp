/*
 * Puts threads to sleep and wakes them through the raw Linux futex system call. The public methods
 * share Call and drop its result, so a return from a wait does not tell a wake-up from a changed
 * word, a signal or a timeout.
 */
#include "foundation/Futex.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TambleEngine::Utility {
namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

std::uint32_t* Address(const std::atomic<std::uint32_t>& word) {
  return reinterpret_cast<std::uint32_t*>(const_cast<std::atomic<std::uint32_t>*>(&word));
}

long Call(const std::atomic<std::uint32_t>& word, int operation, std::uint32_t value, const timespec* timeout) {
  // The private flag limits the word to threads of one process, so waits and wakes must both carry
  // it.
  return syscall(SYS_futex, Address(word), operation | FUTEX_PRIVATE_FLAG, value, timeout, nullptr, 0);
}

}  // namespace

void Futex::Wait(const std::atomic<std::uint32_t>& word, std::uint32_t expected) {
  Call(word, FUTEX_WAIT, expected, nullptr);
}

void Futex::WaitUntil(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                      std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return;
  // timespec needs nanoseconds below one billion: 2.5 s left becomes 2 seconds and 500000000
  // nanoseconds.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
  const timespec timeout{static_cast<time_t>(seconds.count()), static_cast<long>(nanos.count())};
  // FUTEX_WAIT takes a relative time limit on the monotonic clock.
  Call(word, FUTEX_WAIT, expected, &timeout);
}

void Futex::Wake(std::atomic<std::uint32_t>& word, int count) {
  Call(word, FUTEX_WAKE, static_cast<std::uint32_t>(count), nullptr);
}

void Futex::WakeAll(std::atomic<std::uint32_t>& word) { Call(word, FUTEX_WAKE, INT_MAX, nullptr); }

}  // namespace TambleEngine::Utility
