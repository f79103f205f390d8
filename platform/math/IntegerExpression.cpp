/*
 * Runs muParser in double precision and then narrows the result to a long long, turning parser
 * exceptions and unsuitable values into error texts.
 */
#include "platform/math/IntegerExpression.h"

#include <muParser.h>

#include <cmath>

namespace Platform::Math {

IntegerResult EvaluateInteger(const std::string& expression, double x) {
  if (expression.empty()) return {std::nullopt, "the expression is empty"};
  double value = 0;
  try {
    mu::Parser parser;
    double variable = x;
    // The parser stores this address and reads it during Eval, so the variable has to outlive that
    // call.
    parser.DefineVar("x", &variable);
    parser.SetExpr(expression);
    value = parser.Eval();
  } catch (const mu::Parser::exception_type& failure) {
    return {std::nullopt, failure.GetMsg()};
  }
  if (!std::isfinite(value)) return {std::nullopt, "the value is not finite"};
  if (value != std::trunc(value)) return {std::nullopt, "the value " + std::to_string(value) + " is not whole"};
  // 2^63 is the first double past the range.
  if (value >= 9223372036854775808.0 || value < -9223372036854775808.0)
    return {std::nullopt, "the value is out of range"};
  return {static_cast<long long>(value), {}};
}

}  // namespace Platform::Math
