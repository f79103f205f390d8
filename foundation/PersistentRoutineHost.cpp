/*
 * Sends each routine to the installed host or, failing that, to the engine's own routines.
 */
#include "foundation/PersistentRoutineHost.h"

namespace TambleEngine {
namespace {

PersistentRoutineHost::Host& Installed() {
  static PersistentRoutineHost::Host host;
  return host;
}

}  // namespace

void PersistentRoutineHost::Install(Host host) { Installed() = std::move(host); }

Platform::Engine::RoutineHandle PersistentRoutineHost::Start(Platform::Engine::Routine routine) {
  const Host& host = Installed();
  // Availability is asked anew at every start. Both functions are tested first, since calling an
  // empty std::function throws.
  if (host.start && host.available && host.available()) return host.start(std::move(routine));
  return Platform::Engine::Routines::Start(std::move(routine));
}

}  // namespace TambleEngine
