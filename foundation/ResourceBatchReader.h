// Reads the resource lists of a level document (one array per resource type
// identifier) a few resources per call, so that a large level loads over
// several frames behind a loading screen.
#pragma once

#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"

namespace TambleEngine {
class IProjectResources;
}

namespace TambleEngine::Utility {

class ResourceBatchReader {
public:
  // Reads at most amount resources, going on where the previous call stopped;
  // true once every list has been read. A list whose type identifier names no
  // resource class is skipped (with the lookup's log lines).
  bool Read(const Json& resources, IProjectResources& project, BinaryCollection& collection, int amount,
            SerializeAttribute::Flag flag);

  int TypeIndex() const { return deserializeIndexType; }
  int ResourceIndex() const { return deserializeIndexResource; }

private:
  int deserializeIndexType = 0;
  int deserializeIndexResource = 0;
};

}  // namespace TambleEngine::Utility
