// Where the foundation's run-long routines (the log upload, the error
// dialog's confirm time limit) run: on the app shell's persistent routine
// host once the shell has put it in place, so that they survive scene
// loads and stop with nothing else; until then, and whenever that host is
// gone, as routines of no object, which survive scene loads as well.
// They are started without fatal-error protection: their failures are
// their own business. Main thread only.
#pragma once

#include <functional>

#include "platform/engine/Routine.h"

namespace TambleEngine {

class PersistentRoutineHost {
public:
  struct Host {
    // Whether the host can take a routine now.
    std::function<bool()> available;
    std::function<Platform::Engine::RoutineHandle(Platform::Engine::Routine)> start;
  };

  // The shell's host; an empty one goes back to routines of no object.
  static void Install(Host host);
  static Platform::Engine::RoutineHandle Start(Platform::Engine::Routine routine);
};

}  // namespace TambleEngine
