// Texts that leave the interpreter for the host's log.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Lua::detail {

// One line of at most 1024 bytes: control characters become spaces and a
// longer text is cut at a character boundary and ends in "...". Scripts
// choose their error texts, so this keeps them from forging log lines.
std::string OneLine(std::string_view text);

}  // namespace Platform::Lua::detail
