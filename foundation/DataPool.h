// A free-list pool of reusable records: records handed out since the last
// Reset all come back together. The pool never clears a record; whoever
// takes one overwrites it.
#pragma once

#include <memory>
#include <vector>

namespace TambleEngine::Utility {

template <class T>
class DataPool {
public:
  explicit DataPool(int capacity) {
    freePool.reserve(static_cast<std::size_t>(capacity > 0 ? capacity : 0));
    for (int i = 0; i < capacity; ++i) freePool.push_back(std::make_unique<T>());
  }

  // The most recently freed record, or a new one when none is free.
  T& GetItem() {
    std::unique_ptr<T> item;
    if (freePool.empty()) {
      item = std::make_unique<T>();
    } else {
      item = std::move(freePool.back());
      freePool.pop_back();
    }
    allocPool.push_back(std::move(item));
    return *allocPool.back();
  }

  // Every record handed out becomes free again.
  void Reset() {
    for (auto& item : allocPool) freePool.push_back(std::move(item));
    allocPool.clear();
  }

  int FreeCount() const { return static_cast<int>(freePool.size()); }
  int AllocatedCount() const { return static_cast<int>(allocPool.size()); }

private:
  std::vector<std::unique_ptr<T>> freePool;
  std::vector<std::unique_ptr<T>> allocPool;
};

}  // namespace TambleEngine::Utility
