// Runs engine-driven work so that any exception it throws becomes one
// fatal report (quitting), wrapped in "Exception in " + where with the
// caught one inside.
#pragma once

#include <string>

#include "foundation/ErrorExceptionInterface.h"

namespace TambleEngine::GraphicalInterface::detail {

template <class Work>
void RunGuarded(const char* where, Work&& work) {
  try {
    work();
  } catch (...) {
    const ErrorHandler::WrappedException wrapped(std::string("Exception in ") + where);
    ErrorHandler::ErrorExceptionInterface::DoException(wrapped, true);
  }
}

}  // namespace TambleEngine::GraphicalInterface::detail
