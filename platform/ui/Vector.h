// The UI layer's values (anchors, offsets, scales) use the shared plain vectors.
#pragma once

#include "platform/engine/Vec.h"

namespace Platform::UI {

using Vector2 = Engine::Vec2;
using Vector3 = Engine::Vec3;

}  // namespace Platform::UI
