// A plain HTTP GET whose only answer is whether it got through: started on
// a thread of its own, polled from the main thread, never cancelled (a
// request nobody waits for any more ends on its own, within its time-out).
#pragma once

#include <memory>
#include <string>

namespace Platform::Cloud {

class HttpProbe {
public:
  static constexpr long timeoutSeconds = 30;

  // Starts the request at once.
  static std::shared_ptr<HttpProbe> Start(const std::string& url);

  bool IsDone() const;
  // True when the request ended without a transport error or an HTTP error status.
  bool Succeeded() const;

  struct State;
  explicit HttpProbe(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
  std::shared_ptr<State> state_;
};

}  // namespace Platform::Cloud
