/*
 * Splits UTF-8 text into characters and builds the length count, the trimming and the name filters
 * on that one walk. ForEachCharacter hands each character's bytes to a callback, and
 * KeepCharacters, Utf16Length and Trim differ only in what their callback does. No state is kept
 * between calls, and the input is only read.
 */
#include "widgets/InputText.h"

#include <array>
#include <string_view>

namespace TambleEngine::GraphicalInterface::InputText {
namespace {

// The byte length of the sequence that starts with `lead`; 1 for a byte
// that starts none.
std::size_t SequenceLength(unsigned char lead) {
  // The high bits of the lead byte give the length: 0xC3 masked with 0xE0 is 0xC0, so two bytes.
  // ASCII and stray continuation bytes fall through to 1.
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Calls `each` with every character's bytes; a sequence cut short or with a
// bad continuation byte is handed over one byte at a time.
template <class Each>
void ForEachCharacter(std::string_view text, Each&& each) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
    // A sequence that runs past the end is cut to one byte, which also keeps the loop below from
    // reading beyond the text.
    if (i + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k) {
      // Setting length to 1 also ends this loop. The walk then moves on by one byte only, so a
      // valid character right after a broken one is still found.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
    }
    each(text.substr(i, length));
    i += length;
  }
}

constexpr std::array<std::string_view, 17> unicodeSpaces{
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE3\x80\x80"};

bool IsWhiteSpace(std::string_view character) {
  // One-byte characters are compared with the ASCII blanks only; longer ones must equal a table
  // entry in full.
  if (character.size() == 1) return std::string_view(" \t\n\v\f\r").find(character[0]) != std::string_view::npos;
  for (std::string_view space : unicodeSpaces) {
    if (character == space) return true;
  }
  return false;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

template <class Keep>
std::string KeepCharacters(std::string_view text, Keep&& keep) {
  std::string kept;
  ForEachCharacter(text, [&](std::string_view character) {
    if (keep(character)) kept += character;
  });
  return kept;
}

}  // namespace

int Utf16Length(std::string_view text) {
  int length = 0;
  // Only four-byte sequences lie outside the basic plane and need a surrogate pair, so "a£" counts
  // 2 and a single emoji also counts 2.
  ForEachCharacter(text, [&](std::string_view character) { length += character.size() == 4 ? 2 : 1; });
  return length;
}

// Notes the byte offsets of the first and the last non-blank character in one pass. For "  a b "
// begin is 2 and end is 5, giving "a b"; text of blanks only leaves begin at npos and gives an
// empty string.
std::string Trim(std::string_view text) {
  std::size_t begin = std::string_view::npos;
  std::size_t end = 0;
  std::size_t at = 0;
  ForEachCharacter(text, [&](std::string_view character) {
    if (!IsWhiteSpace(character)) {
      if (begin == std::string_view::npos) begin = at;
      end = at + character.size();
    }
    at += character.size();
  });
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, end - begin));
}

std::string KeepLevelNameCharacters(std::string_view text) {
  return KeepCharacters(text, [](std::string_view character) {
    if (character == "\xC2\xA3" || character == "\xE2\x82\xAC") return true;  // £ €
    // Apart from the two signs above, anything longer than one byte is dropped. A stray byte of a
    // broken sequence does get past this line but matches nothing in the ASCII tests.
    if (character.size() != 1) return false;
    const char c = character[0];
    return IsAsciiLetterOrDigit(c) || std::string_view(" \"_/()!.-,:+=&#?@${[]}").find(c) != std::string_view::npos;
  });
}

std::string KeepUserNameCharacters(std::string_view text) {
  return KeepCharacters(text, [](std::string_view character) {
    return character.size() == 1 && (IsAsciiLetterOrDigit(character[0]) || character[0] == '_' || character[0] == '-');
  });
}

}  // namespace TambleEngine::GraphicalInterface::InputText
