// The viewers' error with its inner cause, as the error dialog shows both.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "foundation/ErrorExceptionInterface.h"

namespace TambleEngine::GraphicalInterface::ViewerErrors {

inline void ReportNested(const std::string& outer, const std::string& inner, bool quit) {
  try {
    throw std::runtime_error(inner);
  } catch (...) {
    try {
      std::throw_with_nested(std::runtime_error(outer));
    } catch (const std::exception& error) {
      ErrorHandler::ErrorExceptionInterface::DoException(error, quit);
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface::ViewerErrors
