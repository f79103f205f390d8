// A growable array with an explicit element count, emptied and refilled
// every physics step without giving its storage back. Storage grows by the
// golden ratio (1, 2, 3, 5, 8, 13, ...) and never shrinks.
#pragma once

#include "foundation/Debug.h"
#include "foundation/TypeName.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace TambleEngine::Utility {

template <class T>
class DynamicContainer {
public:
  explicit DynamicContainer(int capacity) : array(static_cast<std::size_t>(capacity > 0 ? capacity : 0)) {}

  int Count() const { return count; }
  int Capacity() const { return static_cast<int>(array.size()); }
  // The storage itself; positions 0 to Count() − 1 are in use.
  std::span<T> Array() { return array; }
  std::span<const T> Array() const { return array; }

  void Append(T element) {
    Grow(count + 1);
    array[static_cast<std::size_t>(count)] = std::move(element);
    ++count;
  }

  // Appends source[start, start + length).
  void Append(std::span<const T> source, int start, int length) {
    if (start < 0 || length < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > source.size()) {
      throw std::out_of_range(TypeName() + ".Append: The range lies outside the source.");
    }
    Grow(count + length);
    std::copy_n(source.begin() + start, length, array.begin() + count);
    count += length;
  }

  // The element, or T's default outside 0 to Count() − 1.
  T Get(int index) const { return index >= 0 && index < count ? array[static_cast<std::size_t>(index)] : T{}; }
  T operator[](int index) const { return Get(index); }

  // Stores inside the count, appends at it, logs an error beyond.
  void Set(int index, T element) {
    if (index >= 0 && index < count) {
      array[static_cast<std::size_t>(index)] = std::move(element);
    } else if (index == count) {
      Append(std::move(element));
    } else {
      Debug::LogError(TypeName() + ": Unable to set element at index: " + std::to_string(index));
    }
  }

  bool Contains(const T& element) const {
    return std::find(array.begin(), array.begin() + count, element) != array.begin() + count;
  }

  // Forgets the elements and keeps the storage.
  void Clear() { count = 0; }

  // The capacity storage of `capacity` grows to so that it holds `needed`.
  static int GrownCapacity(int capacity, int needed) {
    int c = capacity;
    while (c < needed) {
      // Single precision, rounded half to even (the default rounding mode).
      const int golden = static_cast<int>(std::nearbyint(static_cast<float>(c) * 1.618f));
      c = std::max(c + 1, golden);
    }
    return c;
  }

private:
  static std::string TypeName() { return DottedTypeName(typeid(DynamicContainer<T>)); }

  void Grow(int needed) {
    if (Capacity() >= needed) return;
    std::vector<T> grown(static_cast<std::size_t>(GrownCapacity(Capacity(), needed)));
    std::move(array.begin(), array.begin() + count, grown.begin());
    array.swap(grown);
  }

  int count = 0;
  std::vector<T> array;
};

}  // namespace TambleEngine::Utility
