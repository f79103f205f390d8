// A level document (or its binary half) that cannot be read. Levels come from
// other players, so a broken one fails only its own load: the error travels to
// whoever asked for the level, and nothing becomes a fatal error. Messages
// quote the document's own text, so they are made safe to log, print and
// write as JSON here, once.
#pragma once

#include <stdexcept>
#include <string_view>

#include "foundation/SafeText.h"

namespace TambleEngine::Play {

class LevelFormatError : public std::runtime_error {
public:
  explicit LevelFormatError(std::string_view message) : std::runtime_error(Utility::SafeText(message)) {}
};

}  // namespace TambleEngine::Play
