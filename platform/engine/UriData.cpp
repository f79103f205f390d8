/*
 * Converts text to and from percent escapes one byte at a time, so a multi-byte UTF-8 character
 * becomes several escapes. Unescape gives back what Escape was given, and EscapePath escapes the
 * parts between slashes but keeps the slashes.
 */
#include "platform/engine/UriData.h"

namespace Platform::Engine::UriData {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Escape(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would index outside digits. As
    // unsigned, 0xE9 gives "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte)) {
      escaped += c;
    } else {
      escaped += '%';
      escaped += digits[byte >> 4];
      escaped += digits[byte & 0xF];
    }
  }
  return escaped;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    // Two characters must follow the percent sign: "%4" is refused, "%41" gives "A". A plus sign
    // stays a plus.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    plain += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return plain;
}

std::string EscapePath(std::string_view path) {
  std::string escaped;
  std::size_t start = 0;
  while (true) {
    const auto slash = path.find('/', start);
    escaped += Escape(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    // The last part is added even when empty, so "a/" keeps its slash.
    if (slash == std::string_view::npos) return escaped;
    escaped += '/';
    start = slash + 1;
  }
}

}  // namespace Platform::Engine::UriData
