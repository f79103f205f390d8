/*
 * Turns bytes into lower-case hexadecimal text. The digests come from OpenSSL's one-shot EVP call
 * and the random bytes from the kernel, and both go through the same hex conversion.
 */
#include "platform/cloud/local/Digests.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Platform::Cloud::Local {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // The high half goes first, so the byte 0x4F becomes "4f".
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

std::string Digest(const EVP_MD* kind, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &length, kind, nullptr) != 1)
    throw std::runtime_error("digest failed");
  return Hex(out, length);
}

}  // namespace

std::string Md5Hex(std::string_view bytes) { return Digest(EVP_md5(), bytes); }
std::string Sha256Hex(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }

std::string RandomHex(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  std::size_t filled = 0;
  while (filled < count) {
    // getrandom may deliver fewer bytes than asked, or stop with EINTR on a signal; the loop keeps
    // what it has and asks for the rest. A count of zero skips the loop and gives an empty string.
    const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the system's random source failed");
    }
    filled += static_cast<std::size_t>(got);
  }
  return Hex(bytes.data(), count);
}

}  // namespace Platform::Cloud::Local
