#include "platform/lua/detail/Text.h"

namespace Platform::Lua::detail {

std::string OneLine(std::string_view text) {
  constexpr std::size_t kMaxBytes = 1024;
  std::size_t length = text.size();
  const bool cut = length > kMaxBytes;
  if (cut) {
    length = kMaxBytes;
    // Do not end inside a UTF-8 sequence: back off over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::string line(text.substr(0, length));
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  if (cut) line += "...";
  return line;
}

}  // namespace Platform::Lua::detail
