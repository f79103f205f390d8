#include "level/ScriptData.h"

#include <array>
#include <string_view>

#include "foundation/JUtility.h"
#include "level/LevelDocument.h"

namespace TambleEngine::Play {
using Utility::JUtility;

bool ScriptData::IsVariableType(const std::string& identifier) {
  static constexpr std::array<std::string_view, 5> types = {"boolvariable", "numbervariable", "pointvariable",
                                                            "referencevariable", "textvariable"};
  for (std::string_view type : types) {
    if (identifier == type) return true;
  }
  return false;
}

Json ScriptData::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  object["code"] = code->code;
  object["variableDict"] = variableDict;
  object["usesCollisionData"] = usesCollisionData;
  object["collisionFunction"] = collisionFunction;
  object["onlyPlayerCollision"] = onlyPlayerCollision;
  return object;
}

void ScriptData::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  JUtility::Get(token, "code", code->code);
  const std::string where = Context("Deserialize");
  if (const Json* variables = LevelDocument::OptionalObject(token, "variableDict", where)) {
    for (const auto& [type, list] : variables->items()) {
      if (!IsVariableType(type)) continue;
      LevelDocument::RequireArray(list, where, "\"" + type + "\"");
      Json& held = variableDict[type];
      if (held.is_null()) held = Json::array();
      for (const Json& variable : list) {
        LevelDocument::RequireObject(variable, where, "A variable of \"" + type + "\"");
        held.push_back(variable);
      }
    }
  }
  if (!JUtility::Get(token, "usesCollisionData", usesCollisionData)) {
    JUtility::Get(token, "usesNormal", usesCollisionData);
  }
  JUtility::Get(token, "collisionFunction", collisionFunction);
  JUtility::Get(token, "onlyPlayerCollision", onlyPlayerCollision);
}

}  // namespace TambleEngine::Play
