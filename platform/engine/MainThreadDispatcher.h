// Work posted from any thread, run on the main thread when the frame driver
// drains the queue.
#pragma once

#include <functional>

namespace Platform::Engine {

class MainThreadDispatcher {
public:
  static void Post(std::function<void()> work);
  // Runs everything posted so far, in posting order; returns how many ran.
  // An item that throws is logged as an exception; the others still run.
  static int RunPending();
};

}  // namespace Platform::Engine
