/*
 * Converts a script's captured values to and from JSON and keeps them under unique names.
 * Serialize goes through ValuesToJson and ValueToJson; Deserialize comes back through
 * ValuesFromJson, which settles an entry's type, lets ReadValue fill the matching field and stores
 * the result with Add. Both directions use kTypeNames, so a type reads back as it was written.
 */
#include "level/Scripting/ScriptState.h"

#include <algorithm>

#include "foundation/JUtility.h"

namespace TambleEngine::DataType::Scripting {
namespace {

using Utility::JUtility;
using State = Script::ScriptState;

// These names are part of the stored format: after changing one, entries saved under the old name
// read as Unsupported and lose their values.
constexpr std::array<std::pair<State::Type, std::string_view>, 5> kTypeNames{{
    {State::Type::Number, "number"},
    {State::Type::Text, "string"},
    {State::Type::Boolean, "bool"},
    {State::Type::Vector, "vector"},
    {State::Type::Unsupported, "unsupported"},
}};

State::Type TypeFromName(const Json& token) {
  if (!token.is_string()) return State::Type::Unsupported;
  const std::string& name = token.get_ref<const std::string&>();
  for (const auto& [type, typeName] : kTypeNames) {
    if (typeName == name) return type;
  }
  return State::Type::Unsupported;
}

// Unsupported falls out of the switch to "", so its entry still has a "value" key, which ReadValue
// skips on the way back.
Json ValueToJson(const State::Value& value) {
  switch (value.type) {
    case State::Type::Number: return Json(value.number);
    case State::Type::Text: return Json(value.text);
    case State::Type::Boolean: return Json(value.boolean);
    case State::Type::Vector: return Json::array({value.vector[0], value.vector[1]});
    case State::Type::Unsupported: break;
  }
  return Json("");
}

void ReadValue(const Json& entry, State::Value& value) {
  switch (value.type) {
    case State::Type::Number: JUtility::Get(entry, "value", value.number); break;
    case State::Type::Text: JUtility::Get(entry, "value", value.text); break;
    case State::Type::Boolean: JUtility::Get(entry, "value", value.boolean); break;
    case State::Type::Vector: JUtility::TokenToArray(JUtility::Member(entry, "value"), value.vector); break;
    case State::Type::Unsupported: break;
  }
}

}  // namespace

bool State::Add(const std::string& name, Value value) {
  if (Find(name) != nullptr) return false;
  valueDict.emplace_back(name, std::move(value));
  return true;
}

// The pointer leads into valueDict, so an Add that makes the vector grow, or ClearValues, leaves
// it dangling.
const State::Value* State::Find(std::string_view name) const {
  const auto found = std::find_if(valueDict.begin(), valueDict.end(), [&](const auto& entry) { return entry.first == name; });
  return found == valueDict.end() ? nullptr : &found->second;
}

std::string_view State::TypeName(Type type) {
  for (const auto& [known, name] : kTypeNames) {
    if (known == type) return name;
  }
  return "unsupported";
}

Json State::ValuesToJson() const {
  Json values = Json::array();
  for (const auto& [name, value] : valueDict) {
    Json entry = Json::object();
    entry["index"] = value.index;
    entry["type"] = TypeName(value.type);
    entry["value"] = ValueToJson(value);
    entry["functionName"] = value.functionName;
    entry["name"] = name;
    values.push_back(std::move(entry));
  }
  return values;
}

// Adds to the values already held instead of replacing them; a token that is not an array changes
// nothing.
void State::ValuesFromJson(const Json& values) {
  if (!values.is_array()) return;
  for (const Json& entry : values) {
    Value value;
    JUtility::Get(entry, "index", value.index);
    // The type must be set before ReadValue, which chooses by it the field to fill; a new Value
    // starts as Unsupported and would be skipped.
    value.type = TypeFromName(JUtility::Member(entry, "type"));
    ReadValue(entry, value);
    JUtility::Get(entry, "functionName", value.functionName);
    std::string name;
    JUtility::Get(entry, "name", name);
    // The result is ignored, so repeats are dropped quietly: "hp" with 3 and then "hp" with 5
    // leaves 3. A name held before the call wins in the same way.
    Add(name, std::move(value));
  }
}

Json State::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  Json object = Json::object();
  object["values"] = ValuesToJson();
  object["scriptName"] = scriptName;
  return object;
}

void State::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  // Returns before any field is touched: a new state stays empty, while one already filled keeps
  // its values and scriptName.
  if (token.is_string() && token.get_ref<const std::string&>().empty()) return;
  JUtility::Get(token, "scriptName", scriptName);
  ValuesFromJson(JUtility::Member(token, "values"));
}

}  // namespace TambleEngine::DataType::Scripting
