// The shared level file as the game writes and reads it: its storage keys,
// its object metadata, and its bytes (the packed JSON text and binary
// collection, compressed). The JSON text is written 7-bit, every character
// outside ASCII as a \uXXXX escape, so names and script texts survive any
// reader; it is read back as UTF-8 JSON. A file read back came from another
// player: unpacking caps its size and checks its length, and the level
// loader checks the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/ProjectType.h"
#include "platform/cloud/LevelFileCodec.h"

namespace TambleEngine::Network {

class SharedLevelFile {
public:
  using Bytes = std::vector<std::uint8_t>;
  // The metadata entries in their stored order.
  using Metadata = std::vector<std::pair<std::string, std::string>>;
  using Unpacked = Platform::Cloud::LevelFileCodec::Unpacked;
  using Error = Platform::Cloud::LevelFileCodec::Error;

  struct Fields {
    std::string name = {};
    std::string levelKey = {};
    std::string appVersion = {};
    std::string creator = {};
    std::string username = {};
    Play::ProjectType projectType = Play::ProjectType::CLASSIC;
    std::string md5 = {};
    std::string description = {};
    int eventID = 1;
  };

  static std::string LevelKey(const std::string& identityId, const std::string& referenceName);
  static std::string ThumbnailKey(const std::string& identityId, const std::string& referenceName);
  // "Platform_CLASSIC" or "Platform_ADVANCED".
  static std::string TypeName(Play::ProjectType type);
  // "name", "uuid", "kqversion", "creator", "username", "type", "md5",
  // "description", "event", "qualifier"; the texts players typed are
  // percent-encoded.
  static Metadata MakeMetadata(const Fields& fields);

  // The UTF-8 JSON text with every character outside ASCII escaped; throws
  // Error for text that is not UTF-8.
  static std::string AsciiJson(std::string_view utf8Json);
  static Bytes Pack(std::string_view json, std::span<const std::uint8_t> binary);
  static Bytes Compress(std::span<const std::uint8_t> packed);
  // Throws Error naming what is wrong.
  static Unpacked Unpack(std::span<const std::uint8_t> stored);
  // The cloud's check of an uploaded level's JSON: the level reader's own
  // parse (nesting, size, repeated keys), which builds no engine object and
  // so may run on the cloud's thread. The reason it is refused, or none.
  static std::optional<std::string> CheckDocument(std::string_view json, std::span<const std::uint8_t> binary);
};

}  // namespace TambleEngine::Network
