/*
 * Hands a flow's stored result to its receiver, and turns exact, case-sensitive state names into
 * states, with none for other text.
 */
#include "shell/pages/ReportCallback.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {

bool ReportCallback::Invoke() {
  if (!callback) return false;
  // Emptied before the call, so a receiver that invokes again gets false instead of recursing.
  const Receiver receiver = std::exchange(callback, nullptr);
  receiver(reportCallbackState);
  return true;
}

std::optional<ReportCallback::ReportCallbackState> ReportCallback::Parse(std::string_view name) {
  if (name == "SUCCESS") return ReportCallbackState::SUCCESS;
  if (name == "FAILED") return ReportCallbackState::FAILED;
  if (name == "ABORT") return ReportCallbackState::ABORT;
  return std::nullopt;
}

}  // namespace TambleEngine::GraphicalInterface
