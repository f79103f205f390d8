// The pointer arithmetic the input kinds of the selection share.
#pragma once

#include "platform/engine/Vec.h"

namespace TambleEngine::GraphicalInterface::Editor::Manipulation {

// The world point under this frame's pointer, at z 0.
Platform::Engine::Vec3 PointerInWorld();
// The start position moved by the pointer's travel; the depth is kept.
Platform::Engine::Vec3 Moved(Platform::Engine::Vec3 startPosition, Platform::Engine::Vec3 startWorld,
                             Platform::Engine::Vec3 nowWorld);
// The unit direction from one point to another in x and y; (1, 0) when they meet.
Platform::Engine::Vec3 Direction(Platform::Engine::Vec3 from, Platform::Engine::Vec3 to);
// Degrees from one direction to another, counter-clockwise positive.
float SignedAngle(Platform::Engine::Vec3 from, Platform::Engine::Vec3 to);

}  // namespace TambleEngine::GraphicalInterface::Editor::Manipulation
