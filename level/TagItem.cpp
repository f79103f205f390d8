/*
 * Writes the tag and the selection type as numbers and reads them back, with no use of the binary
 * collection or the flag.
 */
#include "level/TagItem.h"

#include "foundation/JUtility.h"

namespace TambleEngine::Play {

Json TagItem::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  Json object = Json::object();
  // The cast is signed, so a tag with its top bit set is stored as a negative number.
  object["tag"] = static_cast<std::int32_t>(tag);
  object["selectionType"] = static_cast<std::int32_t>(selectionType);
  return object;
}

void TagItem::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  Utility::JUtility::Get(token, "tag", tag);
  Utility::JUtility::Get(token, "selectionType", selectionType);
}

}  // namespace TambleEngine::Play
