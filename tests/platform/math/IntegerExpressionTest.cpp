/*
 * Checks the evaluation of integer formulas in x and the slot prices built on it. A formula gives
 * either a whole number or no value with a reason, and a price exists only where the formula gives
 * a usable one.
 */
#include "platform/math/IntegerExpression.h"

#include <gtest/gtest.h>

#include "platform/math/SlotPrice.h"

namespace {

using Platform::Math::EvaluateInteger;

TEST(IntegerExpression, WholeValuesWithXBound) {
  struct Case {
    const char* expression;
    double x;
    long long value;
  };
  for (const Case& c : {Case{"100 * x + 200", 2, 400}, Case{"100*x+200", 0, 200}, Case{"max(x,1)*100", 0, 100},
                        Case{"max(x,1)*100", 3, 300}, Case{"x/3", 3, 1}, Case{"-x", 4, -4}}) {
    const auto result = EvaluateInteger(c.expression, c.x);
    ASSERT_TRUE(result.value) << c.expression << ": " << result.error;
    EXPECT_EQ(*result.value, c.value) << c.expression;
  }
}

TEST(IntegerExpression, NoValueWithAReason) {
  struct Case {
    const char* expression;
    double x;
  };
  // Covers a fraction (1/3), empty and unfinished text, an unknown name, division by zero, a
  // product too large for a double, and 2^70, which is finite but beyond long long.
  for (const Case& c : {Case{"x/3", 1}, Case{"", 1}, Case{"100 *", 1}, Case{"y + 1", 1}, Case{"1/0", 1},
                        Case{"1e300*1e300", 1}, Case{"2^70", 1}}) {
    const auto result = EvaluateInteger(c.expression, c.x);
    EXPECT_FALSE(result.value) << c.expression;
    EXPECT_FALSE(result.error.empty()) << c.expression;
  }
}

TEST(NextSlotPrice, TheEquationWithXBoundAndGemsAtASeventh) {
  struct Case {
    const char* equation;
    long long owned;
    std::optional<long long> gold;
    long long gem;
  };
  // x is the number owned minus the 3 passed below: 5 owned gives x = 2 and 400 gold. Gems are a
  // seventh rounded down, 400 / 7 = 57. With 3 owned, "x - 5" is -5, and a negative price counts
  // as none.
  for (const Case& c : {Case{"100 * x + 200", 5, 400, 57}, Case{"max(x,1)*100", 3, 100, 14}, Case{"x/3", 6, 1, 0},
                        Case{"x/3", 4, std::nullopt, 0}, Case{"x - 5", 3, std::nullopt, 0},
                        Case{"", 3, std::nullopt, 0}, Case{"exp(", 3, std::nullopt, 0}}) {
    const auto price = Platform::Math::NextSlotPrice(c.equation, c.owned, 3).price;
    EXPECT_EQ(price.has_value(), c.gold.has_value()) << c.equation;
    if (!price || !c.gold) continue;
    EXPECT_EQ(price->gold, *c.gold) << c.equation;
    EXPECT_EQ(price->gem, c.gem) << c.equation;
  }
}

}  // namespace
