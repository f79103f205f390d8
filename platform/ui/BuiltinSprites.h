// Sprites made in code for the shared look: a rounded rectangle for panels
// and buttons (nine-sliced so any size keeps its corners), a circle, a ring
// (a spinner with a radial fill) and plain white. Made once and kept; the
// renderer uploads them to whichever graphics context draws them.
#pragma once

#include "platform/ui/Sprite.h"

#include <memory>

namespace Platform::UI {

class BuiltinSprites {
public:
  // Corner radius in its pixels; drawn with Image::Type::Sliced and a
  // pixels-per-unit multiplier of kRoundedRadius / radius for other radii.
  static constexpr int kRoundedRadius = 32;

  static std::shared_ptr<const Sprite> RoundedRect();
  static std::shared_ptr<const Sprite> Circle();
  static std::shared_ptr<const Sprite> Ring();
  static std::shared_ptr<const Sprite> White();
};

}  // namespace Platform::UI
