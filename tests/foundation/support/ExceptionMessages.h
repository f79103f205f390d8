// The message of an exception and of the one nested in it, for checking
// failures that wrap their cause.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace TestSupport {

using Messages = std::pair<std::string, std::string>;

inline Messages MessagesOf(const std::exception& error) {
  std::string inner;
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& nested) {
    inner = nested.what();
  } catch (...) {
    inner = "?";
  }
  return {error.what(), inner};
}

// Runs action and gives the messages of what it threw, or two empty texts.
template <class Action>
Messages FailureOf(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return MessagesOf(error);
  }
  return {};
}

}  // namespace TestSupport
