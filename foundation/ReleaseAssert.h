// Checks that stay on in release builds. A failed check throws an
// AssertionException with the given message; the check itself logs nothing.
// Where it propagates into a safely started routine or an engine stage
// wrapper, it becomes a fatal report.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class ReleaseAssert {
public:
  class AssertionException : public std::runtime_error {
  public:
    explicit AssertionException(const std::string& message, std::string userMessage = {})
        : std::runtime_error(message), userMessage_(std::move(userMessage)) {}
    const std::string& UserMessage() const { return userMessage_; }

  private:
    std::string userMessage_;
  };

  static void IsTrue(bool condition, std::string_view message) {
    if (!condition) Fail(message);
  }
  static void IsFalse(bool condition, std::string_view message) {
    if (condition) Fail(message);
  }
  // Plain reference tests (raw or smart pointers): an engine object that was
  // destroyed but is still referenced passes IsNotNull.
  template <class Pointer>
  static void IsNotNull(const Pointer& object, std::string_view message) {
    if (object == nullptr) Fail(message);
  }
  template <class Pointer>
  static void IsNull(const Pointer& object, std::string_view message) {
    if (object != nullptr) Fail(message);
  }

private:
  [[noreturn]] static void Fail(std::string_view message) { throw AssertionException(std::string(message)); }
};
