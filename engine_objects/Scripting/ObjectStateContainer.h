// The state record in its stored form, for saved checkpoint states.
#pragma once

#include "engine_objects/Scripting/ObjectStateData.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::DataType::Scripting {

class ObjectStateContainer : public ObjectStateData, public ISerializable {
public:
  // Position, rotation, scale, "priorityVel", the two body flags, velocity
  // and angular velocity; nothing else is stored.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // A missing key leaves its field.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;
};

}  // namespace TambleEngine::DataType::Scripting
