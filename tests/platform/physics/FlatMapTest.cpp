#include "platform/physics/internal/FlatMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

using Platform::Physics::Internal::FlatMap;

// Random adds and removes over a small key range make long probe runs that
// wrap around the table: every entry must stay findable after each erase.
TEST(FlatMap, AgreesWithAnOrderedMapUnderChurn) {
  FlatMap<std::uint64_t, int> map;
  std::map<std::uint64_t, int> expected;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint64_t> keys(1, 300);
  for (int round = 0; round < 20000; ++round) {
    const std::uint64_t key = keys(random);
    if (random() % 3 == 0) {
      EXPECT_EQ(map.Erase(key), expected.erase(key) > 0);
    } else {
      const auto [value, made] = map.Emplace(key);
      EXPECT_EQ(made, expected.count(key) == 0);
      *value += 1;
      expected[key] += 1;
    }
    if (round % 997 == 0) {
      ASSERT_EQ(map.Size(), expected.size());
      for (std::uint64_t k = 1; k <= 300; ++k) {
        const int* found = map.Find(k);
        const auto it = expected.find(k);
        ASSERT_EQ(found != nullptr, it != expected.end()) << k;
        if (found != nullptr) {
          EXPECT_EQ(*found, it->second) << k;
        }
      }
    }
  }
}

TEST(FlatMap, PointerKeysAndClearing) {
  FlatMap<const int*, float> map;
  int items[200] = {};
  for (int& item : items) *map.Emplace(&item).first = 2.0f;
  EXPECT_EQ(map.Size(), 200u);
  EXPECT_EQ(*map.Find(&items[123]), 2.0f);
  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Find(&items[123]), nullptr);
  EXPECT_FALSE(map.Erase(&items[0]));
  const auto [value, made] = map.Emplace(&items[5]);
  EXPECT_TRUE(made);
  EXPECT_EQ(*value, 0.0f);  // made anew, not left over from before the clear
}

}  // namespace
