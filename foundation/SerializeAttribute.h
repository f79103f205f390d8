// The bit set passed through every serialisation: what a writer includes and
// what a reader expects.
#pragma once

#include <cstdint>

namespace SerializeAttribute {

enum class Flag : std::uint16_t {
  Play = 1,
  Edit = 3,  // play data plus edit-time data, so it contains Play
  OnlyUsed = 4,
  NoStandardAssets = 8,
  NoDeveloperAssets = 16,
};

constexpr Flag operator|(Flag a, Flag b) {
  return static_cast<Flag>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}

constexpr Flag operator&(Flag a, Flag b) {
  return static_cast<Flag>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}

// True when every bit of flag2 is set in flag1: Contains(Edit, Play) holds,
// Contains(Play, Edit) does not.
constexpr bool Contains(Flag flag1, Flag flag2) { return (flag1 & flag2) == flag2; }

}  // namespace SerializeAttribute
