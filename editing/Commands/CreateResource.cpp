/*
 * Copies a resource into JSON and bytes on construction, so that Execute can rebuild it after the
 * original is gone. Revert finds it by index and type, not by pointer, since each Execute makes a
 * new object.
 */
#include "editing/Commands/CreateResource.h"

#include <string>

#include "foundation/Debug.h"
#include "level/Project.h"
#include "level/Resource.h"

namespace TambleEngine::Edit::Commands {

// Serialize fills `bc` while `jNode` is initialised, so `bc` must stay declared before `jNode` in
// the class.
CreateResource::CreateResource(Play::Resource& resource)
    : resourceIndex(resource.GetResourceIndex()),
      jNode(resource.Serialize(bc, SerializeAttribute::Flag::Edit)),
      resourceType(typeid(resource)) {}

void CreateResource::Execute() {
  if (project == nullptr) return;
  Play::Resource* made = Play::Resource::CreateResource(*project, resourceType);
  if (made == nullptr) {
    Debug::LogError(std::string(fullClassName) + ": The resource could not be made.");
    return;
  }
  made->Deserialize(jNode, bc, SerializeAttribute::Flag::Edit);
}

void CreateResource::Revert() {
  Play::Resource* resource = project != nullptr ? project->GetResource(resourceIndex, resourceType) : nullptr;
  if (resource == nullptr) {
    Debug::LogError(std::string(fullClassName) + ": The resource " + std::to_string(resourceIndex) + " is not there.");
    return;
  }
  resource->Remove(false);
}

}  // namespace TambleEngine::Edit::Commands
