// Standard Base64 (RFC 4648, with padding) for the binary half of files the
// player exchanges. Decoding is strict: the text must be exactly what Encode
// writes for some bytes, so a damaged or padded-out text is refused instead
// of read as other bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TambleEngine::Utility::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
// None for a text that is not canonical standard Base64.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace TambleEngine::Utility::Base64
