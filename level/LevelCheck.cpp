/*
 * Walks a level that has just been read and throws LevelFormatError at the first thing that does
 * not fit together; nothing is repaired or dropped. Blueprints, behaviours and scene roots come
 * before the instances, because an instance's guid is compared with the guids those passes
 * gathered. The scripts the level would run are added up along the way. The guid counter and that
 * sum are judged last, once the instances of all scenes have been seen.
 */
#include "level/LevelCheck.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "level/Behavior.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/LevelFormatError.h"
#include "level/LevelLimits.h"
#include "level/Project.h"
#include "level/Scene.h"

namespace TambleEngine::Play {
namespace {

constexpr std::string_view where = "TambleEngine.Play.LevelCheck.Check: ";

[[noreturn]] void Refuse(const std::string& reason) { throw LevelFormatError(std::string(where) + reason); }

// The resource a handle names; a placeholder only where they are allowed.
const Resource* Named(const Project& project, const ResourceHandle& handle, bool placeholdersAllowed,
                      const std::string& missing, const std::string& notLoaded) {
  // The lookup result is tested before IsDummy is asked, so callers get a resource that is never
  // null. It may still be a placeholder when those are allowed.
  const Resource* resource = project.FindResource(handle);
  if (resource == nullptr) Refuse(missing);
  if (resource->IsDummy() && !placeholdersAllowed) Refuse(notLoaded);
  return resource;
}

void CheckBlueprint(const Project& project, const Blueprint& blueprint, bool placeholdersAllowed) {
  for (const auto& [key, handle] : blueprint.GetResourceHandles()) {
    const std::string held = "The blueprint " + blueprint.GetName() + " holds a " + Resource::TypeToIdentifier(key);
    Named(project, *handle, placeholdersAllowed, held + " that is not in the level.", held + " that was not loaded.");
  }
  // The idle animation has a handle of its own beside the held resources, so the loop above does
  // not cover it. A blueprint without one passes.
  if (const ResourceHandle* animation = blueprint.GetIdleAnimationHandle()) {
    const std::string held = "The blueprint " + blueprint.GetName() + " plays an animation";
    Named(project, *animation, placeholdersAllowed, held + " that is not in the level.",
          held + " that was not loaded.");
  }
}

// The scripts each object of the behaviour runs.
std::size_t CheckBehavior(const Project& project, Behavior& behavior, bool placeholdersAllowed) {
  // Counts handles, not distinct scripts: layers with 2 and 3 handles give 5, even if both name
  // the same script.
  std::size_t scripts = 0;
  for (const auto& [key, layer] : behavior.GetLayerDict()) {
    for (const auto& handle : layer->GetScriptHandles()) {
      const std::string runs = "The behaviour " + behavior.GetName() + " runs a script";
      Named(project, *handle, placeholdersAllowed, runs + " that is not in the level.", runs + " that was not loaded.");
      ++scripts;
    }
  }
  return scripts;
}

// Stops at the first held resource that is a behaviour and returns its count, or 0 when there is
// none. A handle that finds nothing casts to null and is passed over here; CheckBlueprint is what
// refuses it.
std::size_t ScriptsOf(const Project& project, const Blueprint& blueprint, bool placeholdersAllowed) {
  for (const auto& [key, handle] : blueprint.GetResourceHandles()) {
    if (auto* behavior = dynamic_cast<Behavior*>(project.FindResource(*handle))) {
      return CheckBehavior(project, *behavior, placeholdersAllowed);
    }
  }
  return 0;
}

}  // namespace

void LevelCheck::Check(const Project& project, bool placeholdersAllowed) {
  // Guids that objects other than instances hold: templates and scene roots.
  std::unordered_set<std::uint32_t> taken;
  // Each blueprint adds its scripts once for its own object and once more for each instance. A
  // blueprint with 3 scripts placed 4 times adds 3 + 12 = 15.
  std::size_t interpreters = 0;
  for (const Blueprint* blueprint : project.GetAllResources<Blueprint>()) {
    CheckBlueprint(project, *blueprint, placeholdersAllowed);
    if (const DataType::GameObject* object = blueprint->GetGameObject()) taken.insert(object->GetIdentifier());
    interpreters += ScriptsOf(project, *blueprint, placeholdersAllowed);
  }
  // This also reaches behaviours that no blueprint holds. Their count is dropped, since only
  // blueprints and instances add to the sum.
  for (Behavior* behavior : project.GetAllResources<Behavior>()) CheckBehavior(project, *behavior, placeholdersAllowed);
  const std::vector<Scene*> scenes = project.GetAllResources<Scene>();
  // The roots of all scenes are gathered before any instance is looked at, as an instance in the
  // first scene could share its guid with the root of the last.
  for (const Scene* scene : scenes) {
    if (const DataType::GameObject* root = scene->GetGameObject()) taken.insert(root->GetIdentifier());
  }

  // One set for all scenes, so the same guid in two different scenes is refused as well.
  std::unordered_set<std::uint32_t> instances;
  std::uint32_t highest = 0;
  for (const Scene* scene : scenes) {
    for (const auto& instance : scene->GetInstanceList()) {
      const std::uint32_t guid = instance->GetGUID();
      if (guid == DataType::GameObject::noIdentifier) Refuse("The instance has no guid.");
      // Lookups by guid must never find another object than the one meant.
      if (taken.contains(guid) || !instances.insert(guid).second) {
        Refuse("Two objects have the guid " + std::to_string(guid) + ".");
      }
      highest = std::max(highest, guid);
      const std::string named = "The instance " + std::to_string(guid) + " names";
      const ResourceHandle* handle = instance->GetBlueprintHandle();
      if (handle == nullptr) Refuse(named + " no blueprint.");
      const Resource* resource = Named(project, *handle, placeholdersAllowed, named + " no blueprint.",
                                       named + " a blueprint that was not loaded.");
      if (const auto* blueprint = dynamic_cast<const Blueprint*>(resource)) {
        interpreters += ScriptsOf(project, *blueprint, placeholdersAllowed);
      }
    }
  }
  // Objects placed later take their guids from the counter.
  if (!instances.empty() && project.GetGameObjectIDCounter() <= highest) {
    // With 12 as the highest guid, a counter of 12 is refused and 13 passes. A level without
    // instances skips the test.
    Refuse("The next guid " + std::to_string(project.GetGameObjectIDCounter()) + " is already taken.");
  }
  const std::size_t cap = LevelLimits::Current().interpretersPerLevel;
  // A sum equal to the cap still passes.
  if (interpreters > cap) {
    Refuse("The level needs " + std::to_string(interpreters) + " running scripts, more than the " +
           std::to_string(cap) + " a level may have.");
  }
}

}  // namespace TambleEngine::Play
