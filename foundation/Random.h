// The one shared source of pseudo-random numbers, seeded from the time at start.
#pragma once

#include <cstdint>

namespace TambleEngine::Utility {

class Random {
public:
  // A number from 0 up to (not including) 1.
  static float Value();
  // Makes the sequence repeatable (tests).
  static void Seed(std::uint32_t seed);
};

}  // namespace TambleEngine::Utility
