// Arithmetic expressions of the catalog that must come out as whole
// numbers (the project-slot price equation), evaluated by muparser with
// "x" bound as a variable, so function names that contain the letter
// ("max", "exp") keep working. The client's prices and the cloud's use this
// one evaluation.
#pragma once

#include <optional>
#include <string>

namespace Platform::Math {

struct IntegerResult {
  // None when the text does not evaluate to a whole number.
  std::optional<long long> value;
  // Why there is no value.
  std::string error;
};

// Evaluates the expression with x; a parse or evaluation error, a value
// that is not finite, not whole or out of the 64-bit range gives no value.
IntegerResult EvaluateInteger(const std::string& expression, double x);

}  // namespace Platform::Math
