// The tag flags and editor selection types of resources, placed instances
// and game objects, with the flag operations used on them. The level model's
// TagItem derives from this, so TagItem::TAG and TagItem::Contains name these.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace TambleEngine::Play {

class TagItemFlags {
public:
  enum class TAG : std::int32_t {
    ContentObject = 1,
    MapObject = 2,
    Instantiable = 4,
    Editable = 8,
    Hidden = 16,
    Transformable = 32,
    Destructable = 64,
    Environment = 512,
    Platform = 1024,
    Creature = 2048,
    Trap = 4096,
    Decoration = 8192,
    Objective = 16384,
    Collectable = 32768,
    Player = 65536,
    CliffHelp = 131072,
    Goal = 524288,
    DevExclusive = 0x08000000,
    LockTranslation = 0x10000000,
    LockRotation = 0x20000000,
    LockScale = 0x40000000,
    ALL = 0x7FFFFFFF,  // every bit except Ground: no particular tag
    Ground = -2147483647 - 1,
  };

  enum class SelectionType : std::int32_t {
    None = 0,
    Environment = 1,
    Platform = 2,
    Creature = 4,
    Trap = 8,
    Collectibles = 16,
    Decoration_Emoji = 32,
    Decoration_Entertainment = 64,
    Decoration_Food = 128,
    Decoration_Nature = 256,
    Decoration_Symbols = 512,
  };

  // Any enumeration over a signed 32-bit integer.
  template <class T>
  static constexpr bool isFlagEnum = std::is_enum_v<T> && std::same_as<std::underlying_type_t<T>, std::int32_t>;

  struct Member {
    std::int32_t value;
    std::string_view name;
  };

  // Every bit of t2 is in t1.
  template <class T>
    requires isFlagEnum<T>
  static constexpr bool Contains(T t1, T t2) {
    return (ToInt(t1) & ToInt(t2)) == ToInt(t2);
  }
  // True at the first element that t1 contains; false for none.
  template <class T>
    requires isFlagEnum<T>
  static constexpr bool ContainsAny(T t1, std::span<const T> t2) {
    for (const T e : t2) {
      if (Contains(t1, e)) return true;
    }
    return false;
  }
  template <class T>
    requires isFlagEnum<T>
  static constexpr bool Overlaps(T t1, T t2) {
    return (ToInt(t1) & ToInt(t2)) != 0;
  }
  template <class T>
    requires isFlagEnum<T>
  static constexpr T Combine(T t1, T t2) {
    return ToEnum<T>(ToInt(t1) | ToInt(t2));
  }
  template <class T>
    requires isFlagEnum<T>
  static constexpr T Separate(T t1, T t2) {
    return ToEnum<T>(ToInt(t1) & ~ToInt(t2));
  }
  // The names of the members the value contains, in ascending order of their
  // values read as unsigned, joined by " | "; "0" when none.
  template <class T>
    requires isFlagEnum<T>
  static std::string ToString(T tag) {
    std::string text;
    for (const Member& member : Members<T>()) {
      if (!Contains(tag, ToEnum<T>(member.value))) continue;
      if (!text.empty()) text += " | ";
      text += member.name;
    }
    return text.empty() ? "0" : text;
  }

  // The members of TAG and SelectionType in ToString's order.
  template <class T>
  static std::span<const Member> Members();

private:
  template <class T>
  static constexpr std::int32_t ToInt(T value) {
    return static_cast<std::int32_t>(value);
  }
  template <class T>
  static constexpr T ToEnum(std::int32_t value) {
    return static_cast<T>(value);
  }
};

template <>
std::span<const TagItemFlags::Member> TagItemFlags::Members<TagItemFlags::TAG>();
template <>
std::span<const TagItemFlags::Member> TagItemFlags::Members<TagItemFlags::SelectionType>();

constexpr TagItemFlags::TAG operator|(TagItemFlags::TAG a, TagItemFlags::TAG b) { return TagItemFlags::Combine(a, b); }
constexpr TagItemFlags::SelectionType operator|(TagItemFlags::SelectionType a, TagItemFlags::SelectionType b) {
  return TagItemFlags::Combine(a, b);
}

}  // namespace TambleEngine::Play
