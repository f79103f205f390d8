// A level document (or its binary half) that cannot be read. Levels come from
// other players, so a broken one fails only its own load: the error travels to
// whoever asked for the level, and nothing becomes a fatal error.
#pragma once

#include <stdexcept>

namespace TambleEngine::Play {

class LevelFormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace TambleEngine::Play
