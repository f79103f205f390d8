/*
 * Stores a script resource as one JSON object: the base class handles the resource keys first,
 * then ScriptDataContent adds or reads its own.
 */
#include "level/ScriptData.h"

#include "level/LevelDocument.h"

namespace TambleEngine::Play {

Json ScriptData::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  WriteContent(object, collection);
  return object;
}

void ScriptData::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  ReadContent(token, collection);
}

}  // namespace TambleEngine::Play
