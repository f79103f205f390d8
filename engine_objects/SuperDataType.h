// The base of every engine-neutral data type: one contract for writing an
// object as a JSON object plus blobs, reading it back, and releasing it.
#pragma once

#include <string_view>

#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::DataType {

class SuperDataType : public ISerializable {
public:
  // Data types write the same JSON whatever flags their container passes.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag) final { return Serialize(collection); }
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag) final {
    Deserialize(token, collection);
  }

  // The object's state; bulky data goes into the collection as {"index", "length"}.
  virtual Json Serialize(BinaryCollection& collection) = 0;
  virtual void Deserialize(const Json& token, BinaryCollection& collection) = 0;
  // Releases what the object holds in the engine; the object is not used afterwards.
  virtual void Destroy() = 0;
  // Drops the references to engine objects without releasing them.
  virtual void Clear() = 0;

  // The class's full dotted name, the head of its log messages.
  virtual std::string_view FullClassName() const = 0;
};

}  // namespace TambleEngine::DataType
