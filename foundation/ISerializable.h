// What every stored object of the system implements: it writes itself as a
// JSON object plus raw bytes appended to a shared byte collection, and reads
// itself back from the same pair.
#pragma once

#include <nlohmann/json.hpp>

#include "foundation/SerializeAttribute.h"

namespace TambleEngine {

// Stored documents keep their key order, so every stored JSON is ordered.
using Json = nlohmann::ordered_json;

class BinaryCollection;

class ISerializable {
public:
  virtual ~ISerializable() = default;

  virtual Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) = 0;
  virtual void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) = 0;
};

}  // namespace TambleEngine
