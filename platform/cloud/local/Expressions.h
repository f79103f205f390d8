// The table's expression language, parsed into trees with their names and
// values bound: update expressions (SET with if_not_exists, list_append and
// + / -, REMOVE, ADD, DELETE), condition and filter expressions
// (comparisons, BETWEEN, IN, attribute_exists, attribute_not_exists,
// begins_with, contains, attribute_type, size, AND, OR, NOT, parentheses)
// and projections. Nothing of a request's text ever reaches SQL.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/local/AttributeValues.h"

namespace Platform::Cloud::Local {

using Names = std::map<std::string, std::string>;
using Values = std::map<std::string, Value>;

struct Operand {
  enum class Kind { Attribute, Bound, IfNotExists, ListAppend, Plus, Minus, Size };
  Kind kind = Kind::Attribute;
  Path path;
  Value value;
  std::vector<Operand> arguments;
};

struct Condition {
  enum class Kind { And, Or, Not, Compare, Between, In, Function };
  Kind kind = Kind::Compare;
  std::string op;  // comparator or function name
  std::vector<Condition> children;
  std::vector<Operand> operands;
};

struct UpdateActions {
  std::vector<std::pair<Path, Operand>> set;
  std::vector<Path> remove;
  std::vector<std::pair<Path, Value>> add;
  std::vector<std::pair<Path, Value>> removeFromSet;
  // The top-level attributes the actions touch.
  std::vector<std::string> TopLevelNames() const;
};

UpdateActions ParseUpdate(const std::string& text, const Names& names, const Values& values);
Condition ParseCondition(const std::string& text, const Names& names, const Values& values);
std::vector<Path> ParseProjection(const std::string& text, const Names& names);

bool Evaluate(const Condition& condition, const Item& item);
// Applies the actions to the item; every operand reads the item as it was.
void Apply(const UpdateActions& actions, Item& item);
Item Project(const Item& item, const std::vector<Path>& paths);

}  // namespace Platform::Cloud::Local
