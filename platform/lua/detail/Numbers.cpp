/*
 * Turns doubles into integers and text; both 32-bit conversions go through ToInt64, so clamping
 * comes before any bits are dropped.
 */
#include "platform/lua/detail/Numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Platform::Lua::detail::Numbers {

std::int64_t ToInt64(double value) {
  if (std::isnan(value)) return 0;
  // The literal rounds to 2^63, the first double too large for the type, so >= keeps it from the
  // undefined cast below.
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::int32_t ToInt32(double value) { return static_cast<std::int32_t>(ToInt64(value)); }

std::uint32_t ToUInt32(double value) { return static_cast<std::uint32_t>(ToInt64(value)); }

int Format(double value, char* buffer, int size) {
  const int length = std::snprintf(buffer, static_cast<std::size_t>(size), "%.14g", value);
  // snprintf reports the untruncated length, so a cut text counts as size - 1.
  return length < size ? length : size - 1;
}

std::string Format(double value) {
  char buffer[64];
  const int length = Format(value, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace Platform::Lua::detail::Numbers
