// Stands in for a media data type (texture, geometry, mesh, clip, particle
// effect) that has no engine-backed class yet: it keeps the stored object it
// read, together with the blobs that object references, and writes both back
// unchanged, so a level passes through load and save intact. Every
// {"index", "length"} pair inside the object is taken for a blob reference;
// one that does not fit the binary half makes the read fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::Play {

class StoredDataType : public DataType::SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  // An empty item of the named class, written as {"none": ""} until it reads.
  explicit StoredDataType(std::string_view fullClassName) : className(fullClassName) {}

  // The stored object with its blob references renumbered into the collection.
  Json Serialize(BinaryCollection& collection) override;
  // Keeps the object and copies out every blob it references; a reference
  // outside the collection throws LevelFormatError.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override { Clear(); }
  void Clear() override;
  std::string_view FullClassName() const override { return className; }

  const Json& GetStored() const { return stored; }
  std::size_t BlobCount() const { return blobs.size(); }

private:
  std::string_view className;
  Json stored = Json{{"none", ""}};
  // In the order their references appear in the stored object.
  std::vector<std::vector<std::uint8_t>> blobs;
};

}  // namespace TambleEngine::Play
