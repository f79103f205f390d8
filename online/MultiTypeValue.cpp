/*
 * Turns JSON into typed values and back, and gives checked reads, equality and hashing over them.
 * FromAnyJson picks a constructor by JSON kind and calls into the list and dictionary classes,
 * which call back for each child, so the tree is built recursively. A value carries its kind in
 * type and its content in the variant value_, and the two must agree: the typed readers check type
 * first, then unpack the variant. Equals and GetHashCode share ViewNumber so that equal numbers
 * hash alike.
 */
#include "online/MultiTypeValue.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "foundation/ReleaseAssert.h"
#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeList.h"

namespace {

constexpr std::uint32_t Add(std::uint32_t hash, std::uint32_t part) { return hash * 23u + part; }

// Folds the high half into the low half so that both affect the result: 0x100000005 gives 5 ^ 1 =
// 4.
std::uint32_t HashBits(std::uint64_t bits) { return static_cast<std::uint32_t>(bits ^ (bits >> 32)); }

// Saturating truncation toward zero; not-a-number reads as 0.
template <class Integer>
Integer Truncate(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  if (truncated <= static_cast<double>(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
  // For 64 bits the maximum rounds up to 2^63 as a double, so >= catches that value before the
  // cast, where it would be undefined. For 32 bits, 2147483648.0 gives 2147483647.
  if (truncated >= static_cast<double>(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
  return static_cast<Integer>(truncated);
}

// Reached when the variant holds something other than what type promised; it also ends the lambda
// branches that have no value to return.
[[noreturn]] void InvalidState() { throw std::logic_error("MultiTypeValue is in an invalid state."); }

std::string DateTimeText(MultiTypeValue::DateTimeValue time) {
  // Floor instead of truncation matters before 1970: -1 ms becomes -1 s, which is 23:59:59 of the
  // previous day.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

// A held number as an exact integer when it is one, else as a double.
struct NumberView {
  bool integral = false;
  std::int64_t integer = 0;
  double real = 0.0;
};

}  // namespace

const MultiTypeValue MultiTypeValue::Null{};

// An absent text still has type String: IsNull is false, AsString gives an empty string and
// Serialise gives null. This overload also keeps a string literal from converting to bool.
MultiTypeValue::MultiTypeValue(const char* value) : type(Type::String) {
  value_ = value ? Text{std::string(value)} : Text{};
}

// Copies the list once into shared const storage, which copies of the value then share. Defined
// here because the header only forward-declares the container types.
MultiTypeValue::MultiTypeValue(const MultiTypeList& value)
    : type(Type::List), value_(std::make_shared<const MultiTypeList>(value)) {}

MultiTypeValue::MultiTypeValue(MultiTypeList&& value)
    : type(Type::List), value_(std::make_shared<const MultiTypeList>(std::move(value))) {}

MultiTypeValue::MultiTypeValue(MultiTypeDictionary&& value)
    : type(Type::Dictionary), value_(std::make_shared<const MultiTypeDictionary>(std::move(value))) {}

MultiTypeValue::MultiTypeValue(const MultiTypeDictionary& value)
    : type(Type::Dictionary), value_(std::make_shared<const MultiTypeDictionary>(value)) {}

template <class Json>
MultiTypeValue MultiTypeValue::FromAnyJson(const Json& json) {
  using Kind = nlohmann::json::value_t;
  switch (json.type()) {
    case Kind::null:
    case Kind::discarded: return {};
    case Kind::boolean: return json.template get<bool>();
    case Kind::number_integer: return json.template get<std::int64_t>();
    case Kind::number_unsigned: {
      const auto value = json.template get<std::uint64_t>();
      if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value);
      // Above 9223372036854775807 an integer has no signed 64-bit form, so it becomes a double and
      // may lose low digits.
      return static_cast<double>(value);
    }
    case Kind::number_float: return json.template get<double>();
    case Kind::string: {
      std::string text = json.template get<std::string>();
      // A string of this shape turns into a DateTime, so IsString is false for it. The original
      // text is kept beside the parsed time so that its fraction and zone survive writing back.
      if (const auto time = ParseDateTime(text)) {
        MultiTypeValue value(*time);
        value.dateText_ = std::make_shared<const std::string>(std::move(text));
        return value;
      }
      return text;
    }
    case Kind::array: return MultiTypeList::FromJson(json);
    case Kind::object: return MultiTypeDictionary::FromJson(json);
    case Kind::binary: break;
  }
  throw std::invalid_argument(std::string("Supplied parameter is not of a valid Json type. It's a ") +
                              json.type_name());
}

// Reads left to right with at as the cursor; digits and expect move it only on success, so an
// optional part can be tried without losing the place.
std::optional<MultiTypeValue::DateTimeValue> MultiTypeValue::ParseDateTime(std::string_view text) {
  std::size_t at = 0;
  const auto digits = [&](std::size_t count) -> std::optional<int> {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text[at + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    at += count;
    return value;
  };
  const auto expect = [&](char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  };
  const auto year = digits(4);
  if (!year || !expect('-')) return std::nullopt;
  const auto month = digits(2);
  if (!month || !expect('-')) return std::nullopt;
  const auto day = digits(2);
  if (!day || !expect('T')) return std::nullopt;
  const auto hour = digits(2);
  if (!hour || !expect(':')) return std::nullopt;
  const auto minute = digits(2);
  if (!minute || !expect(':')) return std::nullopt;
  const auto second = digits(2);
  if (!second) return std::nullopt;
  std::chrono::milliseconds fraction{0};
  if (expect('.')) {
    const std::size_t start = at;
    long long scale = 100;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      fraction += std::chrono::milliseconds((text[at] - '0') * scale);
      // Milliseconds are kept and further digits dropped, since scale reaches 0 after the third:
      // .2345 gives 200 + 30 + 4 + 0 = 234.
      scale /= 10;
      ++at;
    }
    if (at == start) return std::nullopt;
  }
  std::chrono::minutes offset{0};
  if (at < text.size()) {
    if (expect('Z')) {
    } else if (text[at] == '+' || text[at] == '-') {
      const int sign = text[at] == '-' ? -1 : 1;
      ++at;
      const auto hours = digits(2);
      if (!hours) return std::nullopt;
      // The result is ignored because the colon is optional: +02:30 and +0230 both give 150
      // minutes.
      expect(':');
      const auto minutes = digits(2);
      if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
      offset = sign * (std::chrono::hours(*hours) + std::chrono::minutes(*minutes));
    } else {
      return std::nullopt;
    }
  }
  if (at != text.size()) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                            std::chrono::day(static_cast<unsigned>(*day))};
  // date.ok() turns away days such as 30 February. A second of 60 is let through and carries over:
  // 23:59:60 becomes 00:00:00 of the next day.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  // The offset is subtracted to reach UTC: 12:00:00+02:00 becomes 10:00:00.
  return time_point_cast<milliseconds>(sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second)) + fraction -
         offset;
}

MultiTypeValue MultiTypeValue::FromJson(const nlohmann::ordered_json& json) { return FromAnyJson(json); }
MultiTypeValue MultiTypeValue::FromJson(const nlohmann::json& json) { return FromAnyJson(json); }

void MultiTypeValue::RequireNumber() const { ReleaseAssert::IsTrue(type == Type::Number, "Value is not a number."); }

bool MultiTypeValue::AsBool() const {
  RequireNumber();
  return std::visit(
      [](const auto& held) -> bool {
        using Held = std::decay_t<decltype(held)>;
        // Tests the number without truncating it, so 0.5 is true although AsInt gives 0.
        if constexpr (std::is_arithmetic_v<Held>) return held != 0;
        InvalidState();
      },
      value_);
}

template <class Integer>
Integer MultiTypeValue::ReadInteger() const {
  RequireNumber();
  return std::visit(
      [](const auto& held) -> Integer {
        using Held = std::decay_t<decltype(held)>;
        // Integers wrap to the width asked for (a 64-bit int gives its low 32 bits as an int).
        if constexpr (std::is_integral_v<Held>)
          return static_cast<Integer>(static_cast<std::make_unsigned_t<Integer>>(held));
        // Reals saturate where integers wrap: as an int, 4294967297.0 gives 2147483647 but the
        // integer 4294967297 gives 1.
        if constexpr (std::is_floating_point_v<Held>) return Truncate<Integer>(held);
        InvalidState();
      },
      value_);
}

std::int64_t MultiTypeValue::AsLong() const { return ReadInteger<std::int64_t>(); }
std::int32_t MultiTypeValue::AsInt() const { return ReadInteger<std::int32_t>(); }

double MultiTypeValue::AsDouble() const {
  RequireNumber();
  return std::visit(
      [](const auto& held) -> double {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_arithmetic_v<Held>) return static_cast<double>(held);
        InvalidState();
      },
      value_);
}

float MultiTypeValue::AsFloat() const {
  RequireNumber();
  if (const auto* held = std::get_if<float>(&value_)) return *held;
  return static_cast<float>(AsDouble());
}

std::string MultiTypeValue::AsString() const {
  ReleaseAssert::IsTrue(type == Type::String || type == Type::DateTime, "Value is not a string.");
  // Text kept from JSON wins; a DateTime built from a time point has none and is formatted without
  // its milliseconds.
  if (const auto* time = std::get_if<DateTimeValue>(&value_)) return dateText_ ? *dateText_ : DateTimeText(*time);
  return std::get<Text>(value_).text.value_or(std::string());
}

const MultiTypeList& MultiTypeValue::AsList() const {
  ReleaseAssert::IsTrue(type == Type::List, "Value is not a list.");
  // The reference stays good only while some value still holds this container.
  return *std::get<std::shared_ptr<const MultiTypeList>>(value_);
}

const MultiTypeDictionary& MultiTypeValue::AsDictionary() const {
  ReleaseAssert::IsTrue(type == Type::Dictionary, "Value is not a dictionary.");
  return *std::get<std::shared_ptr<const MultiTypeDictionary>>(value_);
}

MultiTypeValue::DateTimeValue MultiTypeValue::AsDateTime() const {
  ReleaseAssert::IsTrue(type == Type::DateTime, "Value is not a System.DateTime");
  return std::get<DateTimeValue>(value_);
}

const MultiTypeValue& MultiTypeValue::Item(int index) const { return AsList().Item(index); }
const MultiTypeValue& MultiTypeValue::Item(const std::string& key) const { return AsDictionary().Item(key); }

nlohmann::ordered_json MultiTypeValue::Serialise() const {
  // Set only on date-times read from JSON, which therefore write back exactly the text they came
  // from.
  if (dateText_) return *dateText_;
  return std::visit(
      [](const auto& held) -> nlohmann::ordered_json {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>)
          return nullptr;
        else if constexpr (std::is_arithmetic_v<Held>)
          return held;
        else if constexpr (std::is_same_v<Held, Text>) {
          // An absent text is written as null, so reading it back gives a Null and not a String.
          if (held.text) return *held.text;
          return nullptr;
        } else if constexpr (std::is_same_v<Held, DateTimeValue>)
          return DateTimeText(held);
        else
          return held->Serialise();
      },
      value_);
}

nlohmann::ordered_json MultiTypeValue::ToJson(const std::string& key) const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object[key] = Serialise();
  return object;
}

namespace {

template <class Content>
NumberView ViewNumber(const Content& content) {
  return std::visit(
      [](const auto& held) -> NumberView {
        using Held = std::decay_t<decltype(held)>;
        // Bools count as integers here, so true equals 1.
        if constexpr (std::is_integral_v<Held>) return {true, static_cast<std::int64_t>(held), 0.0};
        if constexpr (std::is_floating_point_v<Held>) {
          // A float widens exactly, so 0.5f equals 0.5 but 0.1f does not equal 0.1.
          const double real = held;
          // A real that is a whole number in range counts as that integer, so
          // 1 == 1.0 and their hashes agree.
          if (std::trunc(real) == real && real >= -9223372036854775808.0 && real < 9223372036854775808.0)
            return {true, static_cast<std::int64_t>(real), real};
          return {false, 0, real};
        }
        InvalidState();
      },
      content);
}

}  // namespace

bool MultiTypeValue::Equals(const MultiTypeValue& other) const {
  if (this == &other) return true;
  // Kinds never mix: a String built from date text differs from the DateTime that FromJson makes
  // of the same text.
  if (type != other.type) return false;
  switch (type) {
    case Type::Null: return true;
    case Type::Number: {
      const NumberView a = ViewNumber(value_), b = ViewNumber(other.value_);
      if (a.integral && b.integral) return a.integer == b.integer;
      if (a.integral || b.integral) return false;  // a whole number never equals a fraction
      return a.real == b.real;
    }
    case Type::String: return std::get<Text>(value_) == std::get<Text>(other.value_);
    case Type::List: return AsList().Equals(other.AsList());
    case Type::Dictionary: return AsDictionary().Equals(other.AsDictionary());
    // Compares the instants and not the kept texts, so 12:00:00Z equals 14:00:00+02:00 on the same
    // day.
    case Type::DateTime: return AsDateTime() == other.AsDateTime();
  }
  return false;
}

// Has to follow Equals: whatever that treats as equal must give the same part here, or hashed
// containers would miss matches.
std::uint32_t MultiTypeValue::GetHashCode() const {
  std::uint32_t part = 0;
  switch (type) {
    case Type::Null: break;
    case Type::Number: {
      const NumberView number = ViewNumber(value_);
      if (number.integral) {
        part = HashBits(static_cast<std::uint64_t>(number.integer));
      } else {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof number.real);
        std::memcpy(&bits, &number.real, sizeof bits);
        // The XOR sets a real apart from an integer with the same bit pattern.
        part = HashBits(bits) ^ 0x9E3779B9u;
      }
      break;
    }
    case Type::String: {
      const auto& text = std::get<Text>(value_).text;
      part = text ? static_cast<std::uint32_t>(std::hash<std::string>{}(*text)) : 0xA5A5A5A5u;
      break;
    }
    case Type::List: part = AsList().GetHashCode(); break;
    case Type::Dictionary: part = AsDictionary().GetHashCode(); break;
    case Type::DateTime: part = HashBits(static_cast<std::uint64_t>(AsDateTime().time_since_epoch().count())); break;
  }
  // The kind is not mixed in, so values of different kinds may collide and Equals tells them
  // apart. Null gives 391, the integer 5 gives 396.
  return Add(17u, part);
}
