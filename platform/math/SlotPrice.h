// The catalog's price of the next project slot, the one evaluation that the
// client's prices and the cloud's purchase rules share: the equation's
// value with x = owned - initial slots is the GOLD price, and the GEM price
// is that divided by 7.0, truncated toward zero.
#pragma once

#include <optional>
#include <string>

namespace Platform::Math {

struct SlotPrice {
  long long gold = 0;
  long long gem = 0;
};

struct SlotPriceResult {
  // None when the equation gives no whole, non-negative value.
  std::optional<SlotPrice> price;
  std::string error;
};

SlotPriceResult NextSlotPrice(const std::string& equation, long long owned, long long initial);

}  // namespace Platform::Math
