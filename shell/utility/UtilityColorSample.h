// A colour sampled from a picture by the colour-sampling page: the colour,
// where in the image it was taken, and whether the player locked it.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::ColorSample {
public:
  ColorSample(Platform::UI::Vector2 sampleCoordinate, Platform::UI::Color samplePixel, bool isLocked)
      : locked(isLocked), pixel(samplePixel), coordinate(sampleCoordinate) {}

  // Samples are values: two with the same place, colour and lock are one.
  friend bool operator==(const ColorSample&, const ColorSample&) = default;

  bool locked = false;
  Platform::UI::Color pixel;
  // Normalised to the image (0..1 on each axis), from its bottom-left corner.
  Platform::UI::Vector2 coordinate;
};

}  // namespace TambleEngine::GraphicalInterface
