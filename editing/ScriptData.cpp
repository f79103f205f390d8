#include "editing/ScriptData.h"

#include <algorithm>

#include "level/LevelDocument.h"

namespace TambleEngine::Edit {

Json ScriptData::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::ScriptData::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) object["scriptMetaData"] = scriptMetaData.Serialize();
  return object;
}

void ScriptData::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::ScriptData::Deserialize(token, collection, flag);
  if (!SerializeAttribute::Contains(flag, Flag::Edit)) return;
  if (const Json* stored = Play::LevelDocument::OptionalObject(token, "scriptMetaData", Context("Deserialize"))) {
    scriptMetaData = ScriptMetaData(*stored);
  }
}

void ScriptData::SetCode(const ScriptMetaData& metadata) {
  scriptMetaData = metadata;
  code = std::make_shared<SourceCode>(SourceCode{metadata.GetCode()});
  LoadVariables(metadata);
  usesCollisionData = metadata.UsesCollisionData();
  collisionFunction = metadata.UsesCollisionFunction();
  OnChange();
}

bool ScriptData::SetCode(const std::string& scriptName) {
  ScriptMetaData scanned;
  if (!scanned.LoadFromFile(scriptName)) return false;
  SetCode(scanned);
  return true;
}

void ScriptData::LoadVariables(const ScriptMetaData& metadata) {
  VariableDict previous = std::move(variableDict);
  variableDict.clear();
  for (const auto& [variableName, variable] : metadata.GetVariables()) {
    const auto type = ScriptVariable::IdentifierToType(variable->GetVariableIdentifier());
    if (!type) continue;
    if (auto made = ScriptVariable::Create(variableName, *type)) AddVariable(std::move(made));
  }
  // A variable that keeps its name and type keeps its value.
  for (auto& [type, list] : variableDict) {
    const auto& wanted = type;  // clang 14 cannot capture a structured binding
    const auto old =
        std::find_if(previous.begin(), previous.end(), [&wanted](const auto& entry) { return entry.first == wanted; });
    if (old == previous.end()) continue;
    for (auto& entry : list) {
      for (const auto& kept : old->second) {
        if (kept->GetVariable().GetName() == entry->GetVariable().GetName()) {
          entry->GetVariable().SetValue(kept->GetVariable().GetValue());
        }
      }
    }
  }
}

}  // namespace TambleEngine::Edit
