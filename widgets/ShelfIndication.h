// Which shelf items get attention marks: those whose resource carries every
// bit of the tag and, when a name is given, has exactly that name; at most
// maxNrIndications of them, the first in display order. A tutorial step
// hands one to a shelf.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface {

class Shelf::Indication {
public:
  Indication() = default;
  Indication(bool indicateOn, bool indicateDock, std::string resource, std::int32_t indicationTag,
             int maxContentIndicationAmount)
      : indicate(indicateOn),
        indicateDockButton(indicateDock),
        tag(indicationTag),
        resourceName(std::move(resource)),
        maxNrIndications(maxContentIndicationAmount) {}

  bool indicate = false;
  bool indicateDockButton = false;
  std::int32_t tag = Shelf::tagAll;
  std::string resourceName;
  int maxNrIndications = 1;
};

}  // namespace TambleEngine::GraphicalInterface
