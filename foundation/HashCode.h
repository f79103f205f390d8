// Combining hashes: start at InitialValue and Add each part in order.
#pragma once

#include <cstdint>
#include <functional>

namespace TambleEngine::Utility {

class HashCode {
public:
  static constexpr int InitialValue = 17;

  // value's hash + hash × 23, wrapping around in 32 bits.
  template <class T>
  static int Add(int hash, const T& value) {
    const auto part = static_cast<std::uint32_t>(std::hash<T>{}(value));
    return static_cast<int>(part + static_cast<std::uint32_t>(hash) * 23u);
  }
};

}  // namespace TambleEngine::Utility
