/*
 * Copies well-formed UTF-8 sequences unchanged and puts a replacement character for each byte that
 * starts none.
 */
#include "foundation/SafeText.h"

#include <cstdint>

namespace TambleEngine::Utility {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at the start of text, 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t SequenceLength(std::string_view text) {
  // Plain char may be signed, so bytes are compared as unsigned values.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  // Leads 0xC0 and 0xC1 could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte's range is narrowed for four leads: after 0xE0 and 0xF0 lower values would
    // be overlong, after 0xED higher ones are surrogates, and after 0xF4 they pass U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string SafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      safe += replacement;
      // Only one byte is dropped, so valid text right after it survives: E2 82 41 gives two
      // replacements and then "A".
      text.remove_prefix(1);
    } else {
      safe += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return safe;
}

}  // namespace TambleEngine::Utility
