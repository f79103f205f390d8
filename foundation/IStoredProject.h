// What the file helpers need of a level to save it as a project file pair
// or to fill a new one from such a pair. The level model implements it.
#pragma once

#include <string>

#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"

namespace TambleEngine {

class IStoredProject {
public:
  virtual ~IStoredProject() = default;

  // Serialises the whole project with the flag into its JSON text, appending
  // every blob to the collection.
  virtual void Save(std::string& jsonText, BinaryCollection& collection, SerializeAttribute::Flag flag) = 0;
  // Fills the project from its document and the collection its blob
  // references point into.
  virtual void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) = 0;
};

}  // namespace TambleEngine
