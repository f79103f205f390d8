/*
 * Reads the text one UTF-8 sequence at a time, so a character is either kept whole, replaced by a
 * space or dropped.
 */
#include "simulation/Systems/ScriptText.h"

#include <algorithm>

namespace TambleEngine::Play::Systems {
namespace {

// The length of the well-formed UTF-8 sequence at the start, or 0; the
// code point goes to `code`.
std::size_t Sequence(std::string_view text, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses code points written longer than needed, surrogates and values past the Unicode range.
  // The bytes C0 AF decode to 0x2F, below the 0x80 that two bytes must reach.
  if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

}  // namespace

std::string ScriptText::Plain(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  out.reserve(std::min(text.size(), maxCharacters * 4));
  std::size_t characters = 0;
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = Sequence(text, code);
    if (length == 0) {
      // Dropping a single byte keeps a good character right after a broken one: E2 followed by A
      // leaves A.
      text.remove_prefix(1);
      continue;
    }
    // Tested only once a further valid character is found, so text of exactly the maximum length
    // gets no dots. The dots come on top of the limit.
    if (characters == maxCharacters) {
      out += "...";
      break;
    }
    if (IsControl(code)) {
      out += ' ';
    } else {
      out.append(text.substr(0, length));
    }
    ++characters;
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace TambleEngine::Play::Systems
