// Where a script's random numbers start: a seed made from what places the
// script in its level, the same in every run and on any number of workers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace TambleEngine::DataType::Scripting::Lua {

struct RandomSeed {
  static std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return hash ^ (value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2));
  }
  static std::uint64_t Mix(std::uint64_t hash, std::string_view text) {
    std::uint64_t fnv = 0xCBF29CE484222325ull;
    for (const char c : text) fnv = (fnv ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return Mix(hash, fnv);
  }

  // base: the level's seed setting; level: its name; then the object's
  // guid, the script's layer, its name and its place among the object's
  // scripts.
  static std::uint64_t For(std::uint64_t base, std::string_view level, std::uint32_t guid, int layer,
                           std::string_view scriptName, std::size_t place) {
    std::uint64_t seed = Mix(Mix(base, level), static_cast<std::uint64_t>(guid));
    seed = Mix(seed, static_cast<std::uint64_t>(static_cast<std::uint32_t>(layer)));
    return Mix(Mix(seed, scriptName), static_cast<std::uint64_t>(place));
  }
};

}  // namespace TambleEngine::DataType::Scripting::Lua
