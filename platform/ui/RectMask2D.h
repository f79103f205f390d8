// Clips the graphics below it (drawing and pointer hits) to its own
// rectangle on screen, the scissor of scroll views and text fields. Masks
// inside masks clip to their common part. Rotated masks clip to the box
// around them.
#pragma once

#include "platform/engine/Component.h"

namespace Platform::UI {

class RectMask2D : public Engine::Component {};

}  // namespace Platform::UI
