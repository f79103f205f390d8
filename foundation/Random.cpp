#include "foundation/Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace TambleEngine::Utility {
namespace {

struct Generator {
  std::mutex lock;
  std::mt19937 random{static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())};
};

Generator& State() {
  static Generator generator;
  return generator;
}

}  // namespace

float Random::Value() {
  Generator& g = State();
  std::lock_guard guard(g.lock);
  // The top 24 bits fill a float's mantissa exactly, so 1 is never reached.
  return static_cast<float>(g.random() >> 8) * (1.0f / 16777216.0f);
}

void Random::Seed(std::uint32_t seed) {
  Generator& g = State();
  std::lock_guard guard(g.lock);
  g.random.seed(seed);
}

}  // namespace TambleEngine::Utility
