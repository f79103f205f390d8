/*
 * Checks typed values, does arithmetic and ordering on them, and walks document paths to read,
 * write or remove what they lead to. TypeOf is the gate for checking, adding and comparing: it
 * throws unless a value is an object with exactly one known tag. Numbers stay decimal text and are
 * handled as exact integers where WholeNumber can read them, with long double as the fallback.
 * Reading goes through Step, which answers null on any mismatch; Assign and Erase go through
 * MutableStep, which throws when a step meets the wrong kind of container.
 */
#include "platform/cloud/local/AttributeValues.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Platform::Cloud::Local {
namespace {

const char* const typeTags[] = {"S", "N", "BOOL", "NULL", "M", "L"};

bool IsWholeText(const std::string& text) { return text.find_first_of(".eE") == std::string::npos; }

// Takes the text only if strtold consumes all of it. The empty text needs its own test, since
// there the end pointer equals the start and would pass; the finite test turns away "inf" and
// "nan", which strtold accepts.
long double ParseNumber(const Value& value) {
  const std::string& text = value.at("N").get_ref<const std::string&>();
  char* end = nullptr;
  errno = 0;
  const long double number = std::strtold(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(number))
    throw ValidationError("a number attribute holds \"" + text + "\", which is not a number");
  return number;
}

// Writes at most 17 significant digits, so large results come out in exponent form, such as
// "9.2233720368547758e+18". WholeNumber does not read that form, and later arithmetic on it stays
// in long double.
Value FromLongDouble(long double number) {
  if (!std::isfinite(number)) throw ValidationError("number overflow");
  char text[64];
  std::snprintf(text, sizeof text, "%.17Lg", number);
  return Value{{"N", text}};
}

Value Combine(const Value& a, const Value& b, int sign) {
  if (TypeOf(a) != "N" || TypeOf(b) != "N") throw ValidationError("an operand of an addition is not a number");
  const auto x = WholeNumber(a);
  const auto y = WholeNumber(b);
  // Two whole operands are combined exactly. Only a fraction, an exponent or a result outside long
  // long goes on to the rounding path: "1.5" plus "2" gives "3.5" there.
  if (x && y) {
    long long sum = 0;
    const bool overflow = sign > 0 ? __builtin_add_overflow(*x, *y, &sum) : __builtin_sub_overflow(*x, *y, &sum);
    if (!overflow) return NumberValue(sum);
  }
  return FromLongDouble(sign > 0 ? ParseNumber(a) + ParseNumber(b) : ParseNumber(a) - ParseNumber(b));
}

// The child at one step, or null.
const Value* Step(const Value& parent, const PathStep& step) {
  if (step.name.empty()) {
    const auto list = parent.find("L");
    if (list == parent.end() || step.index < 0 || static_cast<std::size_t>(step.index) >= list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(step.index)];
  }
  const auto map = parent.find("M");
  if (map == parent.end()) return nullptr;
  const auto member = map->find(step.name);
  return member == map->end() ? nullptr : &*member;
}

// Finds the child for writing. With `create`, a missing member becomes an empty map and an index
// past the end adds one element, so index 7 on a list of two lands at index 2. Only maps are made
// on the way: a path that goes on below the appended NULL, or by index into a new member, throws.
Value* MutableStep(Value& parent, const PathStep& step, bool create) {
  if (step.name.empty()) {
    if (!parent.contains("L")) throw ValidationError("the document path does not lead to a list");
    Value& list = parent["L"];
    if (step.index < 0) return nullptr;
    const auto at = static_cast<std::size_t>(step.index);
    if (at < list.size()) return &list[at];
    if (!create) return nullptr;
    list.push_back(Value{{"NULL", true}});  // an index past the end appends, as the service does
    return &list.back();
  }
  if (!parent.contains("M")) throw ValidationError("the document path does not lead to a map");
  Value& map = parent["M"];
  if (!map.contains(step.name)) {
    if (!create) return nullptr;
    map[step.name] = Value{{"M", Value::object()}};
  }
  return &map[step.name];
}

}  // namespace

// A dot goes only between names, so the steps a, 2, b read "a[2].b".
std::string PathText(const Path& path) {
  std::string text;
  for (const auto& step : path) {
    if (step.name.empty()) {
      text += "[" + std::to_string(step.index) + "]";
    } else {
      if (!text.empty()) text += '.';
      text += step.name;
    }
  }
  return text;
}

std::string TypeOf(const Value& value) {
  if (value.is_object() && value.size() == 1) {
    const std::string& tag = value.begin().key();
    for (const char* known : typeTags)
      if (tag == known) return tag;
  }
  throw ValidationError("not a typed attribute value: " + value.dump());
}

namespace {

void CheckValueAt(const Value& value, std::size_t depth) {
  // The outermost value counts as level 1, so level 33 throws. Testing before descending also
  // bounds the recursion.
  if (depth > maxDocumentDepth) throw ValidationError("a value nests deeper than 32 levels");
  const std::string type = TypeOf(value);
  const Value& inner = value.begin().value();
  if (type == "S") {
    if (!inner.is_string()) throw ValidationError("an S value must be a text");
  } else if (type == "N") {
    if (!inner.is_string()) throw ValidationError("an N value must be decimal text");
    ParseNumber(value);
  } else if (type == "BOOL") {
    if (!inner.is_boolean()) throw ValidationError("a BOOL value must be true or false");
  } else if (type == "NULL") {
    if (inner != true) throw ValidationError("a NULL value must be true");
  } else if (type == "M") {
    if (!inner.is_object()) throw ValidationError("an M value must be an object");
    for (const auto& member : inner) CheckValueAt(member, depth + 1);
  } else {
    if (!inner.is_array()) throw ValidationError("an L value must be an array");
    for (const auto& element : inner) CheckValueAt(element, depth + 1);
  }
}

}  // namespace

void CheckValue(const Value& value) { CheckValueAt(value, 1); }

void CheckItem(const Item& item) {
  for (const auto& [name, value] : item) {
    if (name.empty()) throw ValidationError("an attribute name is empty");
    CheckValue(value);
  }
}

Value NumberValue(long long number) { return Value{{"N", std::to_string(number)}}; }
Value TextValue(const std::string& text) { return Value{{"S", text}}; }

// Judges by spelling, not by value: "5.0" and "1e3" give none, as do empty text, trailing
// characters and numbers beyond long long.
std::optional<long long> WholeNumber(const Value& value) {
  const auto found = value.find("N");
  if (found == value.end() || !found->is_string()) return std::nullopt;
  const std::string& text = found->get_ref<const std::string&>();
  if (!IsWholeText(text)) return std::nullopt;
  long long number = 0;
  // std::from_chars does not accept a leading plus, so it is stepped over.
  const char* begin = text.c_str() + (text.starts_with('+') ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), number);
  if (error != std::errc() || end != text.c_str() + text.size()) return std::nullopt;
  return number;
}

Value AddNumbers(const Value& a, const Value& b) { return Combine(a, b, 1); }
Value SubtractNumbers(const Value& a, const Value& b) { return Combine(a, b, -1); }

std::optional<int> Compare(const Value& a, const Value& b) {
  const std::string type = TypeOf(a);
  if (type != TypeOf(b)) return std::nullopt;
  if (type == "S") {
    const int order = a.at("S").get_ref<const std::string&>().compare(b.at("S").get_ref<const std::string&>());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  if (type == "N") {
    const auto x = WholeNumber(a);
    const auto y = WholeNumber(b);
    // Compared as integers first, because long double may not tell apart large neighbours on every
    // platform. "10" sorts after "9" here, but before it as S text.
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    const long double p = ParseNumber(a);
    const long double q = ParseNumber(b);
    return p < q ? -1 : (p > q ? 1 : 0);
  }
  return std::nullopt;
}

// The first step must be a name, since an item is a map of attributes. The pointer leads into the
// item and holds only while the item is left unchanged.
const Value* Find(const Item& item, const Path& path) {
  if (path.empty() || path.front().name.empty()) return nullptr;
  const auto top = item.find(path.front().name);
  if (top == item.end()) return nullptr;
  const Value* at = &top->second;
  for (std::size_t i = 1; i < path.size() && at; ++i) at = Step(*at, path[i]);
  return at;
}

void Assign(Item& item, const Path& path, Value value) {
  if (path.empty() || path.front().name.empty()) throw ValidationError("a document path must start with a name");
  if (path.size() == 1) {
    item[path.front().name] = std::move(value);
    return;
  }
  auto top = item.find(path.front().name);
  if (top == item.end()) top = item.emplace(path.front().name, Value{{"M", Value::object()}}).first;
  Value* at = &top->second;
  // Stops one step short of the end, at the parent of the target. Writing a.b.c to an empty item
  // makes maps for a and b; the last step then makes c as a map and overwrites it with the value.
  for (std::size_t i = 1; i + 1 < path.size(); ++i) at = MutableStep(*at, path[i], true);
  *MutableStep(*at, path.back(), true) = std::move(value);
}

void Erase(Item& item, const Path& path) {
  if (path.empty() || path.front().name.empty()) throw ValidationError("a document path must start with a name");
  if (path.size() == 1) {
    item.erase(path.front().name);
    return;
  }
  const auto top = item.find(path.front().name);
  if (top == item.end()) return;
  Value* at = &top->second;
  // A missing parent ends the removal quietly, whereas a parent of the wrong kind in mid-path
  // throws. At the last step a mismatch is ignored as well.
  for (std::size_t i = 1; i + 1 < path.size() && at; ++i) at = MutableStep(*at, path[i], false);
  if (!at) return;
  const PathStep& last = path.back();
  if (last.name.empty()) {
    // Later elements move down after a list removal, so removing several indexes one by one
    // depends on their order.
    if (at->contains("L") && last.index >= 0 && static_cast<std::size_t>(last.index) < (*at)["L"].size())
      (*at)["L"].erase(static_cast<std::size_t>(last.index));
  } else if (at->contains("M")) {
    (*at)["M"].erase(last.name);
  }
}

}  // namespace Platform::Cloud::Local
