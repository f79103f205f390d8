// URI data escaping as the storage keys, addresses and level metadata use
// it: every byte of the UTF-8 text except ASCII letters, digits and
// - _ . ~ becomes "%" and two upper-case hexadecimal digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Engine::UriData {

std::string Escape(std::string_view text);
// None for a "%" not followed by two hexadecimal digits.
std::optional<std::string> Unescape(std::string_view text);
// Each "/"-separated segment escaped, the separators kept.
std::string EscapePath(std::string_view path);

}  // namespace Platform::Engine::UriData
