// Holds the implementation of a service the shell calls in a neighbouring
// subsystem: the default until that subsystem installs its own. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace TambleEngine::GraphicalInterface {

template <class Interface>
class ServiceSlot {
public:
  using Factory = std::function<std::unique_ptr<Interface>()>;

  explicit ServiceSlot(Factory makeDefault) : makeDefault_(std::move(makeDefault)), current_(makeDefault_()) {}

  Interface& Get() const { return *current_; }
  // None puts the default back.
  void Set(std::unique_ptr<Interface> service) { current_ = service ? std::move(service) : makeDefault_(); }

private:
  Factory makeDefault_;
  std::unique_ptr<Interface> current_;
};

}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface {

// The one slot of an interface whose default is `Default`; use it from the
// interface's own source file only.
template <class Interface, class Default>
ServiceSlot<Interface>& SlotWithDefault() {
  static ServiceSlot<Interface> slot([] { return std::make_unique<Default>(); });
  return slot;
}

}  // namespace TambleEngine::GraphicalInterface
