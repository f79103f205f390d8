// The static list of live instances that each overlay class keeps, with
// the removal of them all. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/Object.h"

namespace TambleEngine::GraphicalInterface {

template <class Overlay>
class OverlayList {
public:
  using List = std::vector<Platform::Engine::Handle<Overlay>>;

  // The one list of the overlay class.
  static OverlayList& Live() {
    static OverlayList live;
    return live;
  }

  const List& Items() const { return items; }

  void Add(Overlay& overlay) {
    const Platform::Engine::Handle<Overlay> handle(&overlay);
    if (std::find(items.begin(), items.end(), handle) == items.end()) items.push_back(handle);
  }
  // Also forgets the entries whose overlay is gone.
  void Remove(const Overlay& overlay) {
    std::erase_if(
        items, [&overlay](const Platform::Engine::Handle<Overlay>& item) { return !item || item.Get() == &overlay; });
  }

  // Destroys the first entry through its DestroyInterface while it still
  // exists, else drops it, until none is left.
  void DestroyAll() {
    while (!items.empty()) {
      const Platform::Engine::Handle<Overlay> first = items.front();
      if (first && first->Exists()) first->DestroyInterface();
      if (!items.empty() && items.front() == first) items.erase(items.begin());
    }
    items.clear();
  }

private:
  List items;
};

}  // namespace TambleEngine::GraphicalInterface
