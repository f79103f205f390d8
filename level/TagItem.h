// The base of project resources and placed instances: a tag flag set that
// says what the thing is and may do, and one editor selection type. Stored as
// {"tag", "selectionType"}; bits without a named flag survive unchanged.
#pragma once

#include "engine_objects/TagItemFlags.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::Play {

class TagItem : public TagItemFlags, public ISerializable {
public:
  TAG GetTag() const { return tag; }
  void SetTag(TAG value) { tag = value; }
  SelectionType GetSelectionType() const { return selectionType; }
  void SetSelectionType(SelectionType value) { selectionType = value; }

  // {"tag": integer (negative with Ground), "selectionType": integer}.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // Each key present replaces its field; a missing key keeps it.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

protected:
  TagItem() = default;

  TAG tag = TAG::ALL;
  SelectionType selectionType = SelectionType::None;
};

}  // namespace TambleEngine::Play
