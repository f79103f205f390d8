// Names of scripts and objects come from level files, made by other
// players: in a log line each becomes one short line, whatever it holds.
#pragma once

#include <string>
#include <string_view>

namespace TambleEngine::DataType::Scripting::Lua {

// At most 64 characters (then "..."), control characters as '?'.
inline std::string Printable(std::string_view text) {
  constexpr std::size_t maxLength = 64;
  std::string out;
  for (const char c : text.substr(0, maxLength)) {
    out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
  }
  if (text.size() > maxLength) out += "...";
  return out;
}

}  // namespace TambleEngine::DataType::Scripting::Lua
