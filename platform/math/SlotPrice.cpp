/*
 * Prices one slot by evaluating the equation and passing on its error.
 */
#include "platform/math/SlotPrice.h"

#include <cmath>

#include "platform/math/IntegerExpression.h"

namespace Platform::Math {

SlotPriceResult NextSlotPrice(const std::string& equation, long long owned, long long initial) {
  const auto gold = EvaluateInteger(equation, static_cast<double>(owned - initial));
  if (!gold.value) return {std::nullopt, gold.error};
  if (*gold.value < 0) return {std::nullopt, "the price " + std::to_string(*gold.value) + " is negative"};
  // With owned 5, initial 3 and the equation "100*x", x is 2, gold is 200 and gem is 28, from
  // 28.57.
  return {SlotPrice{*gold.value, static_cast<long long>(std::trunc(static_cast<double>(*gold.value) / 7.0))}, {}};
}

}  // namespace Platform::Math
