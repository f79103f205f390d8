// JSON helpers through which every stored object reads and writes its JSON
// half: typed member reads, array and list conversions, blob references
// {"index", "length"} into a byte collection, and resource lists.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"

namespace TambleEngine {
class IProjectResources;
}

namespace TambleEngine::Utility {

class JUtility {
public:
  // The member of that name, or a shared null token when the token has none
  // (or is no object): the "absent token" the readers below accept.
  static const Json& Member(const Json& token, std::string_view name);

  // Appends the bytes and returns {"index": start offset, "length": count}.
  static Json BinaryToJson(std::span<const std::uint8_t> bytes, BinaryCollection& collection);
  // Reads the blob a reference names; false (with the collection's logged
  // error) on a bad range, a negative value included.
  static bool JsonToBinary(const Json& token, BinaryCollection& collection, std::vector<std::uint8_t>& bytes);
  // The same for readers of stored documents, to whom a reference that is
  // not one, or that the collection cannot serve, is a damaged document:
  // that throws std::invalid_argument quoting the reference.
  static void RequireBinary(const Json& token, BinaryCollection& collection, std::vector<std::uint8_t>& bytes);

  // When the token has the member: converts it, stores it and gives true; a
  // member that cannot be converted throws the library's error (type_error,
  // or out_of_range for a number the value's type cannot hold), naming the
  // member. A missing member leaves value untouched and gives false.
  // Floating-point values read a JSON null (what a NaN is written as) back as
  // NaN.
  template <class T>
  static bool Get(const Json& token, std::string_view name, T& value) {
    const Json& member = Member(token, name);
    if (&member == &Absent()) return false;
    try {
      value = Convert<T>(member);
    } catch (const Json::exception&) {
      RethrowNamed(name, member);
    }
    return true;
  }

  // When the member exists the object reads it with the flag Edit.
  static void Get(const Json& token, std::string_view name, ISerializable& value, BinaryCollection& collection);

  // The member when the token has it, else none. A member of another kind
  // (null included) throws the library's type_error naming the member and
  // the kind found, as Get does: stored documents come from other players,
  // and a member read as its default would be data lost without a word.
  static const Json* OptionalObject(const Json& token, std::string_view name);
  static const Json* OptionalArray(const Json& token, std::string_view name);

  // Plain values as JSON values, in order.
  template <std::ranges::input_range R>
  static Json ArrayToToken(const R& values) {
    Json array = Json::array();
    for (const auto& value : values) array.push_back(value);
    return array;
  }

  // Serialisable items (held directly or through a pointer) through their own
  // Serialize, in order; a null item throws std::invalid_argument. Items of any
  // other type are plain values.
  template <std::ranges::input_range R>
  static Json ArrayToToken(R&& items, BinaryCollection& collection, SerializeAttribute::Flag flag) {
    Json array = Json::array();
    for (auto& item : items) array.push_back(ItemToToken(item, collection, flag));
    return array;
  }

  template <std::ranges::input_range R>
  static Json ListToToken(R&& items, BinaryCollection& collection, SerializeAttribute::Flag flag) {
    return ArrayToToken(std::forward<R>(items), collection, flag);
  }

  // An absent (null) token changes nothing; otherwise it must be an array,
  // whose element i is converted into array[i]. The array is not resized:
  // elements beyond its end are left out with a warning.
  template <std::ranges::random_access_range R>
  static void TokenToArray(const Json& token, R&& array) {
    using T = std::ranges::range_value_t<R>;
    if (token.is_null()) return;
    RequireArray(token);
    const std::size_t room = std::ranges::size(array);
    const std::size_t count = token.size() < room ? token.size() : room;
    auto out = std::ranges::begin(array);
    for (std::size_t i = 0; i < count; ++i) out[i] = Convert<T>(token[i]);
    if (token.size() > room) WarnArrayTooShort(token.size(), room);
  }

  // An absent (null) token changes nothing; otherwise every element of the
  // array is converted and appended.
  template <class T>
  static void TokenToList(const Json& token, std::vector<T>& list) {
    if (token.is_null()) return;
    RequireArray(token);
    for (const Json& element : token) list.push_back(Convert<T>(element));
  }

  // One entry: an entry with "dummy" becomes a placeholder read with Edit;
  // any other becomes a new resource of the type read with the flag.
  static void JsonToResource(const Json& entry, IProjectResources& project, BinaryCollection& collection,
                             std::type_index type, SerializeAttribute::Flag flag);
  // A whole resource list (the array under a type identifier); false when
  // the identifier names no resource class.
  static bool JsonToResource(const Json& list, IProjectResources& project, BinaryCollection& collection,
                             const std::string& identifier, SerializeAttribute::Flag flag);
  // The same, but only entries whose "name" is in loadList are loaded; every
  // other entry becomes a placeholder.
  static bool JsonToResource(const Json& list, IProjectResources& project, BinaryCollection& collection,
                             const std::string& identifier, const std::vector<std::string>& loadList,
                             SerializeAttribute::Flag flag);
  // Loads at most amount entries from startIndex on and returns how many it
  // loaded; 0 when the identifier names no resource class.
  static int JsonToResources(const Json& list, IProjectResources& project, BinaryCollection& collection,
                             const std::string& identifier, int startIndex, int amount,
                             SerializeAttribute::Flag flag);

private:
  static const Json& Absent();
  static void RequireArray(const Json& token);
  static void WarnArrayTooShort(std::size_t tokenCount, std::size_t arrayCount);

  [[noreturn]] static void RethrowNamed(std::string_view name, const Json& member);
  [[noreturn]] static void ThrowOutOfRange(const Json& value);
  [[noreturn]] static void ThrowNotANumber(const Json& value);
  [[noreturn]] static void ThrowNamedKind(std::string_view name, const Json& member, std::string_view kind);

  // Stored documents come from other players: a number that the value's type
  // cannot hold is refused instead of being cast (which would wrap or be
  // undefined).
  template <class T>
  static T Convert(const Json& value) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(Convert<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      if (value.is_null()) return std::numeric_limits<T>::quiet_NaN();
      if (value.is_boolean()) ThrowNotANumber(value);
      if (value.is_number_float()) {
        const double d = value.template get<double>();
        if (std::isfinite(d) && (d > std::numeric_limits<T>::max() || d < std::numeric_limits<T>::lowest())) {
          ThrowOutOfRange(value);
        }
      }
      return value.template get<T>();
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      return ToIntegral<T>(value);
    } else {
      return value.template get<T>();
    }
  }

  template <class T>
  static T ToIntegral(const Json& value) {
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
      const auto u = value.template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(Limits::max())) ThrowOutOfRange(value);
      return static_cast<T>(u);
    }
    if (value.is_number_integer()) {
      const auto i = value.template get<std::int64_t>();
      if (i < 0 ? (!Limits::is_signed || i < static_cast<std::int64_t>(Limits::min()))
                : static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) {
        ThrowOutOfRange(value);
      }
      return static_cast<T>(i);
    }
    if (value.is_number_float()) {
      // [min, 2^digits) holds exactly the doubles whose integer part fits.
      const double d = value.template get<double>();
      const double upper = std::ldexp(1.0, Limits::digits);
      const double lower = Limits::is_signed ? -upper : 0.0;
      if (!(d >= lower && d < upper)) ThrowOutOfRange(value);
      return static_cast<T>(d);
    }
    // The library would turn a boolean into 0 or 1 (a guid of 1, say).
    if (value.is_boolean()) ThrowNotANumber(value);
    return value.template get<T>();  // other kinds throw type_error
  }

  template <class Item>
  static Json ItemToToken(Item& item, BinaryCollection& collection, SerializeAttribute::Flag flag) {
    if constexpr (std::is_base_of_v<ISerializable, std::remove_cv_t<Item>>) {
      return item.Serialize(collection, flag);
    } else if constexpr (requires { item == nullptr; item->Serialize(collection, flag); }) {
      if (item == nullptr) throw std::invalid_argument("TambleEngine.Utility.JUtility.ArrayToToken: Item is null.");
      return item->Serialize(collection, flag);
    } else {
      return Json(item);
    }
  }
};

}  // namespace TambleEngine::Utility
