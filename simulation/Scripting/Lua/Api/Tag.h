// "Tag": the bits of the level's tags, for testing the tag field of records
// (Tag.Contains(contact.tag, Tag.player)).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace TambleEngine::Play::Systems::Api {

class Tag {
public:
  static constexpr std::array<std::pair<const char*, std::int32_t>, 19> fields{{
      {"contentObject", 1},
      {"mapObject", 2},
      {"instantiable", 4},
      {"editable", 8},
      {"hidden", 16},
      {"transformable", 32},
      {"destructable", 64},
      {"environment", 512},
      {"platform", 1024},
      {"creature", 2048},
      {"trap", 4096},
      {"decoration", 8192},
      {"objective", 16384},
      {"collectable", 32768},
      {"player", 65536},
      {"lockTranslation", 0x10000000},
      {"lockRotation", 0x20000000},
      {"lockScale", 0x40000000},
      {"ground", INT32_MIN},
  }};

  static bool Contains(std::int32_t t1, std::int32_t t2) { return (t1 & t2) == t2; }
};

}  // namespace TambleEngine::Play::Systems::Api
