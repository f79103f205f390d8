// Failures of cloud requests as exceptions: the wrapper's own message with
// the service's error inside, so a log or a dialog shows both.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/cloud/CloudResult.h"

namespace TambleEngine::Network {

using FailureCallback = std::function<void(const std::exception&)>;

// The service's error as an exception of its own: "<code>: <message>".
std::runtime_error CloudErrorException(const Platform::Cloud::CloudError& error);
// An exception with `message` around `cause`.
ErrorHandler::WrappedException WrapFailure(const std::string& message, const std::exception& cause);
ErrorHandler::WrappedException WrapFailure(const std::string& message, const Platform::Cloud::CloudError& cause);
// The message and every nested cause's message, one per line.
std::string FailureText(const std::exception& failure);

}  // namespace TambleEngine::Network
