/*
 * Fills a blueprint's resource slot and empties it again on revert. The command keeps indices and
 * a type instead of pointers, so each run looks both objects up in the project anew. Both
 * directions go through FindBlueprint first and stop when it gives none.
 */
#include "editing/Commands/SetResource.h"

#include <string>

#include "editing/Blueprint.h"
#include "foundation/Debug.h"
#include "level/Project.h"

namespace TambleEngine::Edit::Commands {

// typeid on the reference gives the resource's concrete class, which later picks both the table
// and the slot.
SetResource::SetResource(const Edit::Blueprint& blueprint, const Play::Resource& resource)
    : blueprintIndex(blueprint.GetResourceIndex()),
      resourceIndex(resource.GetResourceIndex()),
      resourceType(typeid(resource)) {}

Edit::Blueprint* SetResource::FindBlueprint() const {
  auto* blueprint = project != nullptr
                        ? dynamic_cast<Edit::Blueprint*>(project->GetResource<Play::Blueprint>(blueprintIndex))
                        : nullptr;
  if (blueprint == nullptr) {
    Debug::LogError(std::string(fullClassName) + ": The blueprint " + std::to_string(blueprintIndex) +
                    " is not there.");
  }
  return blueprint;
}

void SetResource::Execute() {
  Edit::Blueprint* blueprint = FindBlueprint();
  if (blueprint == nullptr) return;
  // project is not null here, because FindBlueprint gives none without one.
  Play::Resource* resource = project->GetResource(resourceIndex, resourceType);
  if (resource == nullptr) {
    Debug::LogError(std::string(fullClassName) + ": The resource " + std::to_string(resourceIndex) + " is not there.");
    return;
  }
  blueprint->SetResource(resource, resourceType);
}

void SetResource::Revert() {
  // Needs only the type, so the slot empties even when the resource is gone.
  if (Edit::Blueprint* blueprint = FindBlueprint()) blueprint->SetResource(nullptr, resourceType);
}

}  // namespace TambleEngine::Edit::Commands
