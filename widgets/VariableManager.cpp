/*
 * Turns a channel number into its letter and colour, after bringing the number itself into range
 * and rounding it.
 */
#include "widgets/VariableManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

// Indexed by the channel value, so there must be an entry for each number from 0 to 9.
constexpr std::array<Platform::Render::Color, 10> channelColors{{
    {0, 1, 1, 1},
    {1, 0, 1, 1},
    {1, 0, 0, 1},
    {1, 0.92156863f, 0.015686275f, 1},
    {0.3f, 0.4f, 1, 1},
    {0.4f, 1, 1, 1},
    {0.8f, 0.3f, 1, 1},
    {0.1f, 0.8f, 0.3f, 1},
    {0.8f, 0.3f, 0.6f, 1},
    {0.2f, 0.8f, 0.8f, 1},
}};

}  // namespace

// Only exact halves need the even check: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
float VariableManager::RoundHalfEven(float v) {
  const float whole = std::trunc(v);
  const float fraction = v - whole;
  if (fraction == 0.5f || fraction == -0.5f) {
    const bool even = std::fmod(whole, 2.0f) == 0.0f;
    return even ? whole : whole + (v > 0 ? 1.0f : -1.0f);
  }
  return v >= 0 ? std::floor(v + 0.5f) : std::ceil(v - 0.5f);
}

void VariableManager::HandleChannelABC(float& value, std::string& displayText, Platform::Render::Color& displayColor) {
  // This comes before the rounding, so 9.4 wraps to 0 (A), while 8.6 rounds up to 9 (J).
  if (value > 9) value = 0;
  value = RoundHalfEven(std::clamp(value, 0.0f, 9.0f));
  displayColor = Platform::Render::Color::White();
  // Only NaN gets here, as it passes through the clamp and the rounding unchanged; it must not
  // reach the integer cast below.
  if (!(value >= 0 && value <= 9)) {
    displayText.clear();
    ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error("Invalid value on variable."), false);
    return;
  }
  const int n = static_cast<int>(value);
  displayText = std::string(1, static_cast<char>('A' + n));
  displayColor = channelColors[static_cast<std::size_t>(n)];
}

}  // namespace TambleEngine::GraphicalInterface::Editor
