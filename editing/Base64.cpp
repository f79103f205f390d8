/*
 * Converts bytes to Base64 text and back by passing each group of three bytes, or four characters,
 * through one 24-bit number. Encode reads the alphabet directly, while Decode uses a reverse table
 * built from it at compile time. Decode gives up at the first irregularity and returns no partial
 * result.
 */
#include "editing/Base64.h"

#include <array>

namespace TambleEngine::Utility::Base64 {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Digit values run from 0 to 63, so this marker cannot be mistaken for one.
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> DecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(invalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
  return table;
}

constexpr std::array<std::uint8_t, 256> decodeTable = DecodeTable();

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The bytes 1, 2, 3 form 0x010203, whose six-bit pieces 0, 16, 8, 3 give "AQID".
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text.push_back(alphabet[(group >> shift) & 0x3F]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Absent bytes count as zero bits: a lone 0xFF yields the pieces 63 and 48, hence "/w==".
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    text.push_back(alphabet[(group >> 18) & 0x3F]);
    text.push_back(alphabet[(group >> 12) & 0x3F]);
    text.push_back(rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=');
    text.push_back('=');
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // The length is a multiple of four here, so non-empty text has a second-to-last character.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be short; an "=" anywhere earlier is looked up as a digit and
    // refused.
    const std::size_t digits = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      std::uint8_t value = 0;
      if (j < digits) {
        value = decodeTable[static_cast<unsigned char>(text[i + j])];
        if (value == invalid) return std::nullopt;
      } else if (text[i + j] != '=') {
        return std::nullopt;
      }
      // Padding shifts in zeros, so bytes sit at fixed places in the group. "/w==" gives 0xFF0000,
      // but "/x==" gives 0xFF1000, whose leftover bit is refused next.
      group = (group << 6) | value;
    }
    // Bits below the last whole byte must be zero, or two texts would name
    // the same bytes.
    if ((digits == 2 && (group & 0xFFFF) != 0) || (digits == 3 && (group & 0xFF) != 0)) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (digits >= 3) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (digits == 4) bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return bytes;
}

}  // namespace TambleEngine::Utility::Base64
