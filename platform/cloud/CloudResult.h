// The answer of one cloud request: a value, or the service's error. Every
// request returns at once; its answer is posted to the main-thread
// dispatcher and never runs inside the call.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform::Cloud {

struct CloudError {
  std::string code;  // the service's error name, e.g. "ConditionalCheckFailedException"
  std::string message;
};

template <class Value>
struct CloudResult {
  std::optional<Value> value;
  CloudError error;

  bool Ok() const { return value.has_value(); }
  static CloudResult Success(Value result) { return {std::move(result), {}}; }
  static CloudResult Failure(std::string code, std::string message) {
    return {std::nullopt, {std::move(code), std::move(message)}};
  }
};

struct Nothing {};

template <class Value>
using CloudReply = std::function<void(const CloudResult<Value>&)>;

}  // namespace Platform::Cloud
