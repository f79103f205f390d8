// The editor's check of a player's script source: it is compiled, not run,
// by a sandboxed interpreter like the one each running script gets (same
// limits, text chunks only), so that what the check accepts is what play
// compiles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TambleEngine::DataType::Scripting::Lua {

class SourceCheck {
public:
  struct Error {
    // 1-based; 0 when the message names no line (the memory limit, say).
    int line = 0;
    // Lua's message without the chunk name and line.
    std::string message;
  };

  // None when the source compiles; else its first error.
  static std::optional<Error> Check(std::string_view source);
};

}  // namespace TambleEngine::DataType::Scripting::Lua
