// Conversions of script numbers (doubles) to the host's number types,
// defined for every input a script can produce (NaN, infinities, huge).
#pragma once

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

namespace Platform::Lua::detail::Numbers {

// Inline: every number a script writes into a float field passes here.
inline float ToFloat(double value) {
  // Out-of-range double-to-float conversion is undefined; saturate to infinity instead.
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}
// NaN gives 0; other values are clamped to 64 bits, then wrapped to 32 bits
// the way a two's-complement cast does (so -1 reads as 0xFFFFFFFF).
std::int32_t ToInt32(double value);
std::uint32_t ToUInt32(double value);
std::int64_t ToInt64(double value);
// The interpreter's text form of a number ("%.14g").
std::string Format(double value);
// Same text into a caller's buffer; returns the length.
int Format(double value, char* buffer, int size);

}  // namespace Platform::Lua::detail::Numbers
