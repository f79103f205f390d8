/*
 * Turns service errors into exceptions that carry their cause, and reads such a chain back as
 * text. The wrappers are built inside a catch block, where a nested exception can capture the one
 * in flight.
 */
#include "online/CloudFailures.h"

namespace TambleEngine::Network {

std::runtime_error CloudErrorException(const Platform::Cloud::CloudError& error) {
  return std::runtime_error(error.code.empty() ? error.message : error.code + ": " + error.message);
}

ErrorHandler::WrappedException WrapFailure(const std::string& message, const std::exception& cause) {
  try {
    // Throwing a copy of `cause` would slice it to the base class, so its whole chain is flattened
    // to text first.
    throw std::runtime_error(FailureText(cause));
  } catch (const std::exception&) {
    return ErrorHandler::WrappedException(message);
  }
}

ErrorHandler::WrappedException WrapFailure(const std::string& message, const Platform::Cloud::CloudError& cause) {
  try {
    throw CloudErrorException(cause);
  } catch (const std::exception&) {
    return ErrorHandler::WrappedException(message);
  }
}

std::string FailureText(const std::exception& failure) {
  std::string text = failure.what();
  // A nested exception made outside a catch block holds nothing to rethrow.
  const auto* nested = dynamic_cast<const std::nested_exception*>(&failure);
  if (!nested || !nested->nested_ptr()) return text;
  try {
    nested->rethrow_nested();
  } catch (const std::exception& inner) {
    // The recursion puts the outermost message first and stops at a failure with nothing nested.
    text += "\n" + FailureText(inner);
  } catch (...) {
  }
  return text;
}

}  // namespace TambleEngine::Network
