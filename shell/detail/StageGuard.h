// Runs engine-driven work so that any exception it throws becomes one
// report, wrapped in "Exception in " + where with the caught one inside:
// fatal (quitting) unless the game's recovery names a way back for it, which
// confirming the dialog then takes.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "foundation/ErrorExceptionInterface.h"

namespace TambleEngine::GraphicalInterface::detail {

template <class Work>
void RunGuarded(const char* where, Work&& work) {
  try {
    work();
  } catch (const std::exception& caught) {
    std::function<void()> back = ErrorHandler::ErrorExceptionInterface::RecoveryFor(caught);
    const ErrorHandler::WrappedException wrapped(std::string("Exception in ") + where);
    const bool fatal = !back;
    ErrorHandler::ErrorExceptionInterface::DoException(wrapped, fatal, std::move(back));
  } catch (...) {
    const ErrorHandler::WrappedException wrapped(std::string("Exception in ") + where);
    ErrorHandler::ErrorExceptionInterface::DoException(wrapped, true);
  }
}

}  // namespace TambleEngine::GraphicalInterface::detail
