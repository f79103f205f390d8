// The colour channels of the editor's script variables: a number from 0 to
// 9 shown as a letter from A to J in its own colour.
#pragma once

#include <string>

#include "platform/render/Vector.h"

namespace TambleEngine::GraphicalInterface::Editor {

class VariableManager {
public:
  // Normalises the value in place (above 9 wraps to 0, then clamped to 0..9
  // and rounded, halves to even) and gives its letter and colour. A value
  // that is no number is reported and leaves the colour white.
  static void HandleChannelABC(float& value, std::string& displayText, Platform::Render::Color& displayColor);
  // To a whole number in single precision, halves to the even neighbour.
  static float RoundHalfEven(float value);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
