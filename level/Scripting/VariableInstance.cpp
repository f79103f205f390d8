#include "level/Scripting/VariableInstance.h"

#include "foundation/JUtility.h"
#include "level/LevelDocument.h"

namespace TambleEngine::DataType::Scripting {

Json VariableInstance::List::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  Json list = Json::array();
  for (const Json& entry : overrides) list.push_back(entry);
  return Json{{"variableList", std::move(list)}};
}

void VariableInstance::List::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  constexpr std::string_view where = "TambleEngine.DataType.Scripting.VariableInstance+List.Deserialize";
  Play::LevelDocument::RequireObject(token, where, "The variable list");
  const Json* list = Play::LevelDocument::OptionalArray(token, "variableList", where);
  if (list == nullptr) return;
  for (const Json& entry : *list) {
    Play::LevelDocument::RequireObject(entry, where, "A variable instance");
    bool shared = true;
    Utility::JUtility::Get(entry, "shared", shared);
    if (!shared) overrides.push_back(entry);
  }
}

}  // namespace TambleEngine::DataType::Scripting
