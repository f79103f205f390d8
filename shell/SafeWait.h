// Waits that resume their routine when a routine of their own ends, not
// from the engine's frame pass. The frame pass keeps a reference into its
// list of routines while it resumes one, so a step it resumes must not start
// routines; the UI core's steps after a wait do (the next page move, a
// section's start, a delayed action that moves pages).
#pragma once

#include "platform/engine/Routine.h"

namespace TambleEngine::GraphicalInterface {

// The same wait, kept by a routine of its own; co_await the result.
Platform::Engine::Wait SafeWait(Platform::Engine::Wait wait);

}  // namespace TambleEngine::GraphicalInterface
