// The owner of resource handles: told when the resource a handle of its own
// points at is being removed from the project, so that it can drop the handle.
#pragma once

#include <string_view>

namespace TambleEngine {

namespace Play {
class ResourceHandle;
}

class IResourceReferencer {
public:
  virtual ~IResourceReferencer() = default;

  virtual void OnRemove(Play::ResourceHandle& handle) = 0;
  // The referencer's full dotted class name, for the handle's messages.
  virtual std::string_view ReferencerClassName() const = 0;
};

}  // namespace TambleEngine
