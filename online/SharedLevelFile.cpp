/*
 * Builds the storage keys and metadata of a level file and turns its JSON text into plain ASCII,
 * while LevelFileCodec does the packing, compressing and unpacking. AsciiJson copies ASCII bytes
 * as they are and has NextCodePoint decode the rest, which AppendEscape writes out. A file is
 * written through AsciiJson, Pack and Compress in that order, and Unpack takes the stored bytes
 * apart again.
 */
#include "online/SharedLevelFile.h"

#include <cstdio>

#include "level/LevelDocument.h"
#include "online/NetworkManager.h"
#include "platform/engine/UriData.h"

namespace TambleEngine::Network {
namespace {

using Platform::Cloud::LevelFileCodec;

// The code point of the UTF-8 sequence at `at`, which it steps past; throws
// for a malformed, overlong or surrogate sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t point = 0;
  // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they are
  // refused with the stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    throw LevelFileCodec::Error("the level's JSON text is not UTF-8 at byte " + std::to_string(at));
  }
  if (at + static_cast<std::size_t>(length) > text.size())
    throw LevelFileCodec::Error("the level's JSON text ends inside a UTF-8 sequence");
  // Each continuation byte adds six bits: C3 A9 starts with 0x03, and (0x03 << 6) | 0x29 gives
  // 0xE9.
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80)
      throw LevelFileCodec::Error("the level's JSON text is not UTF-8 at byte " + std::to_string(at));
    point = (point << 6) | (next & 0x3F);
  }
  // E0 80 AF would decode to 0x2F, a plain slash in three bytes, and is refused as below 0x800.
  // Two-byte forms need no test here, as the lead byte already ruled them out.
  const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
  if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    throw LevelFileCodec::Error("the level's JSON text is not UTF-8 at byte " + std::to_string(at));
  at += static_cast<std::size_t>(length);
  return point;
}

// unit must fit in 16 bits: the backslash, the u, four digits and the closing zero then take 7 of
// the 8 bytes.
void AppendEscape(std::string& out, unsigned unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04X", unit);
  out += buffer;
}

}  // namespace

std::string SharedLevelFile::LevelKey(const std::string& identityId, const std::string& referenceName) {
  return "levels/" + identityId + "/" + referenceName + ".lvl";
}

std::string SharedLevelFile::ThumbnailKey(const std::string& identityId, const std::string& referenceName) {
  return "thumbnails/" + identityId + "/" + referenceName + ".jpg";
}

std::string SharedLevelFile::TypeName(Play::ProjectType type) {
  return type == Play::ProjectType::ADVANCED ? "Platform_ADVANCED" : "Platform_CLASSIC";
}

// Fields that are not free text go in as the caller gives them; only the qualifier is taken from
// NetworkManager, at the time of the call.
SharedLevelFile::Metadata SharedLevelFile::MakeMetadata(const Fields& fields) {
  using Platform::Engine::UriData::Escape;
  return {
      {"name", Escape(fields.name)},
      {"uuid", fields.levelKey},
      {"kqversion", fields.appVersion},
      {"creator", fields.creator},
      // Typed by the player like the name, and read back by the cloud decoded.
      {"username", Escape(fields.username)},
      {"type", TypeName(fields.projectType)},
      {"md5", fields.md5},
      {"description", Escape(fields.description)},
      {"event", std::to_string(fields.eventID)},
      {"qualifier", NetworkManager::VersionQualifier},
  };
}

std::string SharedLevelFile::AsciiJson(std::string_view utf8Json) {
  std::string ascii;
  ascii.reserve(utf8Json.size());
  std::size_t at = 0;
  while (at < utf8Json.size()) {
    const auto byte = static_cast<unsigned char>(utf8Json[at]);
    if (byte < 0x80) {
      ascii += static_cast<char>(byte);
      ++at;
      continue;
    }
    // Outside ASCII only string contents can stand, where an escape means the same.
    const char32_t point = NextCodePoint(utf8Json, at);
    if (point < 0x10000) {
      AppendEscape(ascii, static_cast<unsigned>(point));
    } else {
      // Above U+FFFF an escape needs a surrogate pair: U+1F600 has offset 0xF600, whose upper bits
      // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
      const char32_t offset = point - 0x10000;
      AppendEscape(ascii, 0xD800 + static_cast<unsigned>(offset >> 10));
      AppendEscape(ascii, 0xDC00 + static_cast<unsigned>(offset & 0x3FF));
    }
  }
  return ascii;
}

SharedLevelFile::Bytes SharedLevelFile::Pack(std::string_view json, std::span<const std::uint8_t> binary) {
  return LevelFileCodec::Pack(json, binary);
}

SharedLevelFile::Bytes SharedLevelFile::Compress(std::span<const std::uint8_t> packed) {
  return LevelFileCodec::Compress(packed);
}

SharedLevelFile::Unpacked SharedLevelFile::Unpack(std::span<const std::uint8_t> stored) {
  return LevelFileCodec::Unpack(stored);
}

// Only the JSON is examined; the binary part is ignored. The parsed document is dropped, and the
// text of a thrown exception becomes the reason.
std::optional<std::string> SharedLevelFile::CheckDocument(std::string_view json, std::span<const std::uint8_t>) {
  try {
    Play::LevelDocument::Parse(json);
    return std::nullopt;
  } catch (const std::exception& refused) {
    return refused.what();
  }
}

}  // namespace TambleEngine::Network
