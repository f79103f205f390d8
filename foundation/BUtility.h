// Conversion between plain values (fixed in-memory layout) and their raw
// bytes, in the devices' native little-endian layout.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace TambleEngine::Utility {

static_assert(std::endian::native == std::endian::little, "stored bytes are little-endian");

class BUtility {
public:
  template <class T>
    requires std::is_trivially_copyable_v<T>
  static std::vector<std::uint8_t> StructToBinary(const T& value) {
    std::vector<std::uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
  }

  // The values' bytes one after another, in order (any contiguous range).
  template <std::ranges::contiguous_range R>
    requires std::is_trivially_copyable_v<std::ranges::range_value_t<R>>
  static std::vector<std::uint8_t> StructArrayToBinary(const R& values) {
    const std::size_t size = std::ranges::size(values) * sizeof(std::ranges::range_value_t<R>);
    std::vector<std::uint8_t> bytes(size);
    if (size != 0) std::memcpy(bytes.data(), std::ranges::data(values), size);
    return bytes;
  }

  // Fails with std::out_of_range on fewer bytes than the type's size.
  template <class T>
    requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
  static T BinaryToStruct(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(T)) throw std::out_of_range("TambleEngine.Utility.BUtility.BinaryToStruct: Too few bytes.");
    T value{};
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }

  // count = byte length / size; a remainder is ignored.
  template <class T>
    requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
  static std::vector<T> BinaryToStructArray(std::span<const std::uint8_t> bytes) {
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
  }
};

}  // namespace TambleEngine::Utility
