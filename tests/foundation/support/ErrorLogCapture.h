// Collects the errors logged through TambleEngine::Debug while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Debug.h"

namespace FoundationTest {

// Registers a listener that points back at this object, hence no copying, and keeps error messages
// in the order they arrive. No lock guards the list, so log and read on one thread.
class ErrorLogCapture {
public:
  ErrorLogCapture() {
    id_ = TambleEngine::Debug::AddListener([this](std::string_view message, std::string_view, auto type) {
      if (type == TambleEngine::Debug::LogType::Error) errors.emplace_back(message);
    });
  }
  ~ErrorLogCapture() { TambleEngine::Debug::RemoveListener(id_); }
  ErrorLogCapture(const ErrorLogCapture&) = delete;
  ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

  std::vector<std::string> errors;

private:
  int id_ = 0;
};

}  // namespace FoundationTest
