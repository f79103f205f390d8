#include "editing/ScriptData.h"

#include "level/LevelDocument.h"

namespace TambleEngine::Edit {

Json ScriptData::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::ScriptData::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit) && scriptMetaData) object["scriptMetaData"] = *scriptMetaData;
  return object;
}

void ScriptData::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::ScriptData::Deserialize(token, collection, flag);
  if (!SerializeAttribute::Contains(flag, Flag::Edit)) return;
  if (const Json* stored = Play::LevelDocument::OptionalObject(token, "scriptMetaData", Context("Deserialize"))) {
    scriptMetaData = *stored;
  }
}

}  // namespace TambleEngine::Edit
