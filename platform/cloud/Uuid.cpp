/*
 * Makes a UUID from 16 random bytes, with the version and variant bits overwritten.
 */
#include "platform/cloud/Uuid.h"

#include <array>
#include <cstdio>
#include <random>

namespace Platform::Cloud {

std::string NewUuid() {
  std::random_device device;
  std::array<unsigned char, 16> bytes{};
  // One draw for each byte, of which the low 8 bits are kept.
  for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string id;
  char hex[3];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 group the digits as 8-4-4-4-12.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    id += hex;
  }
  return id;
}

}  // namespace Platform::Cloud
