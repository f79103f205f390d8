// The system's callbacks and the combined actions built of them. A delegate
// keeps its identity through copies, so what was added to a combined action
// is taken out again with a copy of the same value:
//
//   const Utility::ActionDelegate tick = [] { ... };
//   Utility::Coroutine::RegisterUpdate(tick);
//   Utility::Coroutine::UnregisterUpdate(tick);
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace TambleEngine::GraphicalInterface {

template <class... Args>
class Delegate {
public:
  Delegate() = default;
  template <class Function>
    requires(!std::is_same_v<std::decay_t<Function>, Delegate> && std::is_invocable_v<Function&, Args...>)
  Delegate(Function function)  // NOLINT: implicit by design, as a lambda becomes an action
      : function_(std::make_shared<const std::function<void(Args...)>>(std::move(function))) {}

  explicit operator bool() const { return function_ && *function_; }
  // Nothing for an empty delegate.
  void operator()(Args... args) const {
    if (*this) (*function_)(args...);
  }
  friend bool operator==(const Delegate& a, const Delegate& b) { return a.function_ == b.function_; }

private:
  std::shared_ptr<const std::function<void(Args...)>> function_;
};

// Delegates run in the order they were added. Main thread only.
template <class... Args>
class CombinedAction {
public:
  void Add(Delegate<Args...> delegate) {
    if (delegate) delegates_.push_back(std::move(delegate));
  }
  // Takes out the last occurrence, as removing from a combined action does.
  void Remove(const Delegate<Args...>& delegate) {
    const auto last = std::find(delegates_.rbegin(), delegates_.rend(), delegate);
    if (last != delegates_.rend()) delegates_.erase(std::next(last).base());
  }
  bool Empty() const { return delegates_.empty(); }
  void Clear() { delegates_.clear(); }
  // Runs the delegates present now; one of them may add or remove others.
  void Invoke(Args... args) const {
    const auto current = delegates_;
    for (const auto& delegate : current) delegate(args...);
  }

private:
  std::vector<Delegate<Args...>> delegates_;
};

}  // namespace TambleEngine::GraphicalInterface
