/*
 * Connects hit records to the playing level through two callbacks, one finding an instance by guid
 * and one reading its tags.
 */
#include "level/QueryHitLookup.h"

#include "engine_objects/HitLookup.h"
#include "level/Behavior.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Project.h"

namespace TambleEngine::Play {

void QueryHitLookup::Register() {
  DataType::HitLookup::Register({
      [](std::uint32_t guid) -> Instance* {
        const Project* playing = Project::GetPlayingProject();
        return playing != nullptr ? playing->FindInstance(guid, false) : nullptr;
      },
      [](const Instance& instance) {
        DataType::HitLookup::Tags tags{instance.GetTag(), std::nullopt};
        const Blueprint* blueprint = instance.GetBlueprint();
        // The behavior tag stays empty when the instance has no blueprint or the blueprint no
        // Behavior, so callers must test it.
        if (const Behavior* behavior = blueprint != nullptr ? blueprint->GetResource<Behavior>() : nullptr) {
          tags.behavior = behavior->GetTag();
        }
        return tags;
      },
  });
}

}  // namespace TambleEngine::Play
