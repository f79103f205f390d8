// A short busy wait shared by the pools: cheaper than sleeping when what is
// awaited usually comes within microseconds.
#pragma once

#include <chrono>
#include <thread>

namespace TambleEngine::Utility {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins until ready() or the spin time is over; true when ready. It yields
// the processor between rounds, so that on a busy machine the spinning
// thread does not keep the thread it waits for from running.
template <class Ready>
bool SpinFor(std::chrono::steady_clock::duration spin, const Ready& ready) {
  if (ready()) return true;
  if (spin <= std::chrono::steady_clock::duration::zero()) return false;
  const auto end = std::chrono::steady_clock::now() + spin;
  do {
    for (int i = 0; i < 64; ++i) {
      CpuRelax();
      if (ready()) return true;
    }
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < end);
  return ready();
}

}  // namespace TambleEngine::Utility
