#include "foundation/ResourceBatchReader.h"

#include <iterator>
#include <string>

#include "foundation/JUtility.h"

namespace TambleEngine::Utility {

// Keeps its place as a list index and a resource index. With lists of 5 and 3 and an amount of 4,
// the first call reads 4; the second reads 1 and then 3 and returns false; the third reads none,
// sees the end and returns true. The place is by position, so each call needs the same document
// with its members in the same order.
bool ResourceBatchReader::Read(const Json& resources, IProjectResources& project, BinaryCollection& collection,
                               int amount, SerializeAttribute::Flag flag) {
  if (!resources.is_object()) {
    throw Json::type_error::create(302, std::string("type must be object, but is ") + resources.type_name(),
                                   &resources);
  }
  const int typeCount = static_cast<int>(resources.size());
  if (amount <= 0) return deserializeIndexType >= typeCount;
  int remaining = amount;
  while (true) {
    if (deserializeIndexType < typeCount) {
      const auto member = std::next(resources.begin(), deserializeIndexType);
      const int read = JUtility::JsonToResources(member.value(), project, collection, member.key(),
                                                 deserializeIndexResource, remaining, flag);
      remaining -= read;
      // A used-up amount does not show whether the list has ended; only a short count does.
      if (remaining == 0) {
        deserializeIndexResource += read;  // the same list goes on next time
      } else {
        ++deserializeIndexType;  // this list is finished
        deserializeIndexResource = 0;
      }
    }
    if (deserializeIndexType >= typeCount) return true;
    if (remaining <= 0) return false;
  }
}

}  // namespace TambleEngine::Utility
