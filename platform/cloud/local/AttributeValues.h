// Typed attribute values ({"S": text}, {"N": "12.5"}, {"BOOL": b},
// {"NULL": true}, {"M": {...}}, {"L": [...]}) and the document paths into
// them: reading, writing and removing at a path, number arithmetic on the
// decimal text, and comparison.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cloud/TableService.h"

namespace Platform::Cloud::Local {

using Value = TableService::AttributeValue;
using Item = TableService::Item;

// A request the service cannot take as it stands ("ValidationException").
class ValidationError : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// The service's limit on how deep documents and paths nest.
inline constexpr std::size_t maxDocumentDepth = 32;

// One step of a document path: a member name, or a list index when `name` is empty.
struct PathStep {
  std::string name;
  int index = -1;
  bool operator==(const PathStep&) const = default;
};
using Path = std::vector<PathStep>;

std::string PathText(const Path& path);

// The value's type tag ("S", "N", ...); throws when it is not a typed value.
std::string TypeOf(const Value& value);
void CheckValue(const Value& value);
void CheckItem(const Item& item);

Value NumberValue(long long number);
Value TextValue(const std::string& text);
// The integer of an "N" value; none when it is not a whole number in range.
std::optional<long long> WholeNumber(const Value& value);
// The sum of two "N" values as decimal text.
Value AddNumbers(const Value& a, const Value& b);
Value SubtractNumbers(const Value& a, const Value& b);

// <0, 0, >0 for values of one comparable type (N or S); none otherwise.
std::optional<int> Compare(const Value& a, const Value& b);

const Value* Find(const Item& item, const Path& path);
// Writes the value at the path, making missing maps on the way.
void Assign(Item& item, const Path& path, Value value);
void Erase(Item& item, const Path& path);

}  // namespace Platform::Cloud::Local
