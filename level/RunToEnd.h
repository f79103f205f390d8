// Runs a step routine of the level model to its end inside the call: every
// step, those of the routines it waits on included, one after the other,
// without waiting for what a step waits for. After a fatal error it does
// nothing. What a step throws reaches the caller, so that a level that
// cannot be initialised is reported by whoever loads it.
#pragma once

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Play {

inline void RunToEnd(Platform::Engine::Routine routine) {
  if (ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred()) return;
  while (routine.Step()) {
  }
}

}  // namespace TambleEngine::Play
