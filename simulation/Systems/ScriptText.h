// Text that level scripts hand to the game (speech, log lines) comes from
// other players. Plain turns it into one safe line: every control
// character, line break and line or paragraph separator becomes a space,
// broken UTF-8 is dropped, and the result is cut to a number of characters
// (code points), marked with "..." when cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace TambleEngine::Play::Systems {

class ScriptText {
public:
  static std::string Plain(std::string_view text, std::size_t maxCharacters);
};

}  // namespace TambleEngine::Play::Systems
