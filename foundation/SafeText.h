// Text that came from outside (a level's names, a file's bytes quoted in a
// message) made safe to log, print and write as JSON: every byte that is not
// part of a well-formed UTF-8 sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace TambleEngine::Utility {

std::string SafeText(std::string_view text);

}  // namespace TambleEngine::Utility
