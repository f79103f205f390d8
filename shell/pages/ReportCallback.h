// The result of a page flow, handed back once to whoever opened the flow.
// Pages share one object along a chain of go-tos, so the last page of a flow
// reports to the opener of the first.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace TambleEngine::GraphicalInterface {

class ReportCallback {
public:
  enum class ReportCallbackState { SUCCESS = 0, FAILED = 1, ABORT = 2 };
  using Receiver = std::function<void(ReportCallbackState)>;

  ReportCallback() = default;
  explicit ReportCallback(Receiver initialCallback) : callback(std::move(initialCallback)) {}

  void SetReportCallbackState(ReportCallbackState state) { reportCallbackState = state; }
  ReportCallbackState GetReportCallbackState() const { return reportCallbackState; }
  // Clears the receiver, then calls it once with the stored state; false
  // when there was none. So a receiver fires at most once.
  bool Invoke();

  // The state by its exact enumerator name.
  static std::optional<ReportCallbackState> Parse(std::string_view name);

  bool success = true;
  Receiver callback;

private:
  ReportCallbackState reportCallbackState = ReportCallbackState::SUCCESS;
};

}  // namespace TambleEngine::GraphicalInterface
