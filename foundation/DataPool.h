// A free-list pool of reusable records: records handed out since the last
// Reset all come back together. The pool never clears a record; whoever
// takes one overwrites it.
//
// Records live in fixed chunks that never move, so a record's address holds
// for the pool's life, and a steady step (the same number of GetItem calls
// between Resets) allocates nothing: the two lists only move pointers.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace TambleEngine::Utility {

template <class T>
class DataPool {
public:
  explicit DataPool(int capacity) {
    const auto count = static_cast<std::size_t>(capacity > 0 ? capacity : 0);
    freePool.reserve(count);
    allocPool.reserve(count);
    for (std::size_t i = 0; i < count; ++i) freePool.push_back(&Make());
  }
  ~DataPool() { DestroyAll(); }
  DataPool(const DataPool&) = delete;
  DataPool& operator=(const DataPool&) = delete;
  DataPool(DataPool&& other) noexcept { Take(other); }
  DataPool& operator=(DataPool&& other) noexcept {
    if (this != &other) {
      DestroyAll();
      Take(other);
    }
    return *this;
  }

  // The most recently freed record, or a new one when none is free.
  T& GetItem() {
    T* item = nullptr;
    if (freePool.empty()) {
      item = &Make();
    } else {
      item = freePool.back();
      freePool.pop_back();
    }
    allocPool.push_back(item);
    return *item;
  }

  // Every record handed out becomes free again, the last handed out on top.
  void Reset() {
    freePool.insert(freePool.end(), allocPool.begin(), allocPool.end());
    allocPool.clear();
  }

  int FreeCount() const { return static_cast<int>(freePool.size()); }
  int AllocatedCount() const { return static_cast<int>(allocPool.size()); }

private:
  static constexpr std::size_t chunkSize = 32;
  struct Chunk {
    alignas(T) std::array<std::byte, sizeof(T) * chunkSize> storage;
    T* At(std::size_t index) { return std::launder(reinterpret_cast<T*>(storage.data() + index * sizeof(T))); }
  };

  // A new default record in the next free place of the chunks.
  T& Make() {
    const std::size_t slot = made % chunkSize;
    if (slot == 0 && made / chunkSize == chunks.size()) chunks.push_back(std::make_unique<Chunk>());
    T* record = ::new (static_cast<void*>(chunks[made / chunkSize]->storage.data() + slot * sizeof(T))) T();
    ++made;
    return *record;
  }

  void DestroyAll() {
    for (std::size_t i = made; i-- > 0;) chunks[i / chunkSize]->At(i % chunkSize)->~T();
    made = 0;
    chunks.clear();
    freePool.clear();
    allocPool.clear();
  }

  void Take(DataPool& other) {
    chunks = std::move(other.chunks);
    freePool = std::move(other.freePool);
    allocPool = std::move(other.allocPool);
    made = std::exchange(other.made, 0);
    other.chunks.clear();
    other.freePool.clear();
    other.allocPool.clear();
  }

  std::vector<std::unique_ptr<Chunk>> chunks;
  std::size_t made = 0;
  std::vector<T*> freePool;
  std::vector<T*> allocPool;
};

}  // namespace TambleEngine::Utility
