/*
 * Keeps an editing script's metadata together with the code, variables and collision flags derived
 * from it. SetCode is the way in: it stores the metadata, rebuilds the variables through
 * LoadVariables and reports the change last. Saving and loading extend the playable script's own
 * with the metadata, under the Edit flag only.
 */
#include "editing/ScriptData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "level/LevelDocument.h"

namespace TambleEngine::Edit {
namespace {

// The value a declaration's literal gives a variable of that type: a
// number, a quoted text without escapes, true or false; none otherwise.
std::optional<ScriptData::ScriptVariable::HostValue> LiteralValue(std::string_view literal,
                                                                  ScriptData::VariableType type) {
  if (literal.empty()) return std::nullopt;
  if (type == typeid(float)) {
    float number = 0;
    // The whole literal must be consumed: "1.5" gives 1.5, while "1.5 + x" stops early and gives
    // none.
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
    // "inf" and "nan" name variables in Lua, not numbers.
    if (error != std::errc() || end != literal.data() + literal.size() || !std::isfinite(number)) return std::nullopt;
    return number;
  }
  if (type == typeid(bool)) {
    if (literal == "true") return true;
    if (literal == "false") return false;
    return std::nullopt;
  }
  if (type == typeid(std::string)) {
    const char quote = literal.front();
    // The size check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (literal.size() < 2 || (quote != '"' && quote != '\'') || literal.back() != quote) return std::nullopt;
    const std::string_view text = literal.substr(1, literal.size() - 2);
    if (text.find('\\') != std::string_view::npos) return std::nullopt;
    return std::string(text);
  }
  // Other types, references among them, get no default from a literal.
  return std::nullopt;
}

}  // namespace

Json ScriptData::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::ScriptData::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) object["scriptMetaData"] = scriptMetaData.Serialize();
  return object;
}

void ScriptData::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::ScriptData::Deserialize(token, collection, flag);
  if (!SerializeAttribute::Contains(flag, Flag::Edit)) return;
  // Without the member, the metadata held so far stays.
  if (const Json* stored = Play::LevelDocument::OptionalObject(token, "scriptMetaData", Context("Deserialize"))) {
    scriptMetaData = ScriptMetaData(*stored);
  }
}

void ScriptData::SetCode(const ScriptMetaData& metadata) {
  scriptMetaData = metadata;
  // A new object is made rather than the old one edited, so other holders of the former source
  // keep their text.
  code = std::make_shared<SourceCode>(SourceCode{metadata.GetCode()});
  LoadVariables(metadata);
  usesCollisionData = metadata.UsesCollisionData();
  collisionFunction = metadata.UsesCollisionFunction();
  // Reported last, so that listeners see code, variables and flags that belong together.
  OnChange();
}

bool ScriptData::SetCode(const std::string& scriptName) {
  // Scanned into a local object, so a failed scan leaves the script as it was.
  ScriptMetaData scanned;
  if (!scanned.LoadFromFile(scriptName)) return false;
  SetCode(scanned);
  return true;
}

void ScriptData::LoadVariables(const ScriptMetaData& metadata) {
  // The old variables are set aside for their values; clear() then gives the moved-from member a
  // defined empty state.
  VariableDict previous = std::move(variableDict);
  variableDict.clear();
  std::vector<const VariableData*> assigned;
  for (const auto& [variableName, variable] : metadata.GetVariables()) {
    const auto type = ScriptVariable::IdentifierToType(variable->GetVariableIdentifier());
    if (!type) continue;
    auto made = ScriptVariable::Create(variableName, *type);
    if (!made) continue;
    VariableData& added = AddVariable(std::move(made));
    // What the declaration assigns is the default; a variable whose
    // declaration assigns nothing it can read keeps its value below.
    if (const auto value = LiteralValue(variable->GetDefaultLiteral(), added.GetVariable().GetValueType())) {
      added.GetVariable().SetValue(*value);
      assigned.push_back(&added);
    }
  }
  // A variable that keeps its name and type keeps its value.
  for (auto& [type, list] : variableDict) {
    const auto& wanted = type;  // clang 14 cannot capture a structured binding
    const auto old =
        std::find_if(previous.begin(), previous.end(), [&wanted](const auto& entry) { return entry.first == wanted; });
    if (old == previous.end()) continue;
    for (auto& entry : list) {
      // A readable default wins over the old value. If speed was 5, a declaration assigning 3
      // gives 3, and one assigning an expression keeps 5. A variable whose type changed finds no
      // old value under its new type.
      if (std::find(assigned.begin(), assigned.end(), entry.get()) != assigned.end()) continue;
      for (const auto& kept : old->second) {
        if (kept->GetVariable().GetName() == entry->GetVariable().GetName()) {
          entry->GetVariable().SetValue(kept->GetVariable().GetValue());
        }
      }
    }
  }
}

}  // namespace TambleEngine::Edit
