// Callbacks registered under an id, called in the order they were added.
#pragma once

#include <functional>
#include <map>
#include <utility>

namespace Platform::UI {

template <typename... Args>
class ListenerList {
public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    const int id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
  }
  void Remove(int id) { listeners_.erase(id); }

  // Calls the listeners present now; a listener may add or remove others.
  void Notify(Args... args) const {
    const auto current = listeners_;
    for (const auto& [id, listener] : current) listener(args...);
  }

private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace Platform::UI
