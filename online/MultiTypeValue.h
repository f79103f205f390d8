// One node of a typed payload tree: what cloud replies and attribute writes
// are read as. Values are immutable once made; containers are shared, so a
// copy is cheap. Equality and hashing go by content: numbers by value
// whatever type they were made from, dictionaries whatever their order.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class MultiTypeList;
class MultiTypeDictionary;

class MultiTypeValue {
public:
  enum class Type { Null = 0, Number = 1, String = 2, List = 3, Dictionary = 4, DateTime = 5 };
  using DateTimeValue = std::chrono::sys_time<std::chrono::milliseconds>;

  MultiTypeValue() = default;
  MultiTypeValue(bool value) : type(Type::Number), value_(value) {}
  MultiTypeValue(std::int32_t value) : type(Type::Number), value_(value) {}
  MultiTypeValue(std::int64_t value) : type(Type::Number), value_(value) {}
  MultiTypeValue(float value) : type(Type::Number), value_(value) {}
  MultiTypeValue(double value) : type(Type::Number), value_(value) {}
  // A null pointer is an absent text.
  MultiTypeValue(const char* value);
  MultiTypeValue(std::string value) : type(Type::String), value_(Text{std::move(value)}) {}
  MultiTypeValue(const MultiTypeList& value);
  MultiTypeValue(MultiTypeList&& value);
  MultiTypeValue(const MultiTypeDictionary& value);
  MultiTypeValue(MultiTypeDictionary&& value);
  MultiTypeValue(DateTimeValue value) : type(Type::DateTime), value_(value) {}

  // Integers become 64-bit ints, reals 64-bit floats, null Null; a string
  // in ISO 8601 date-time form becomes a DateTime that keeps its text for
  // AsString and Serialise, any other string a String.
  static MultiTypeValue FromJson(const nlohmann::ordered_json& json);
  static MultiTypeValue FromJson(const nlohmann::json& json);
  static const MultiTypeValue Null;
  // "yyyy-MM-ddTHH:mm:ss", with an optional fraction of a second and an
  // optional zone ("Z", "+hh:mm", "-hhmm"; none is UTC), as UTC; none for
  // any other text or an impossible date.
  static std::optional<DateTimeValue> ParseDateTime(std::string_view text);

  Type GetContainedType() const { return type; }
  bool IsNull() const { return type == Type::Null; }
  bool IsNumber() const { return type == Type::Number; }
  bool IsString() const { return type == Type::String; }
  bool IsList() const { return type == Type::List; }
  bool IsDictionary() const { return type == Type::Dictionary; }
  bool IsDateTime() const { return type == Type::DateTime; }

  // Reals are truncated toward zero (saturating at the type's limits).
  bool AsBool() const;
  std::int32_t AsInt() const;
  std::int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  // A DateTime reads as the text it was read from, else as
  // "yyyy-MM-ddTHH:mm:ss" (UTC); an absent text as "".
  std::string AsString() const;
  const MultiTypeList& AsList() const;
  const MultiTypeDictionary& AsDictionary() const;
  DateTimeValue AsDateTime() const;

  const MultiTypeValue& Item(int index) const;
  const MultiTypeValue& Item(const std::string& key) const;

  // The plain form: containers as JSON arrays and objects, numbers, texts
  // (an absent text is null) and date-times in their text form.
  nlohmann::ordered_json Serialise() const;
  // {key: plain form}.
  nlohmann::ordered_json ToJson(const std::string& key) const;

  bool Equals(const MultiTypeValue& other) const;
  std::uint32_t GetHashCode() const;
  friend bool operator==(const MultiTypeValue& a, const MultiTypeValue& b) { return a.Equals(b); }

  Type type = Type::Null;

private:
  struct Text {
    std::optional<std::string> text;
    bool operator==(const Text&) const = default;
  };
  using Content =
      std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, Text,
                   std::shared_ptr<const MultiTypeList>, std::shared_ptr<const MultiTypeDictionary>, DateTimeValue>;

  template <class Json>
  static MultiTypeValue FromAnyJson(const Json& json);
  void RequireNumber() const;
  template <class Integer>
  Integer ReadInteger() const;

  Content value_;
  // The text a DateTime was read from.
  std::shared_ptr<const std::string> dateText_;
};

template <>
struct std::hash<MultiTypeValue> {
  std::size_t operator()(const MultiTypeValue& value) const noexcept { return value.GetHashCode(); }
};
