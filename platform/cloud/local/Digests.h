// Digests and randomness the embedded cloud needs: MD5 entity tags,
// SHA-256 of tokens, and bytes from the system's random source.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform::Cloud::Local {

std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
// Lower-case hexadecimal of `count` random bytes; throws when the source fails.
std::string RandomHex(std::size_t count);

}  // namespace Platform::Cloud::Local
