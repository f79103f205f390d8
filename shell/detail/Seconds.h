// Seconds read from a stopwatch (single precision) as the number they print
// as, so that an event carries 0.083 rather than 0.0829999968.
#pragma once

#include <charconv>

namespace TambleEngine::GraphicalInterface::detail {

inline double EventSeconds(float seconds) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, seconds);
  double value = 0.0;
  std::from_chars(text, written.ptr, value);
  return value;
}

}  // namespace TambleEngine::GraphicalInterface::detail
