// One blueprint with everything it depends on as a unit: cut out into a
// project of its own, copied within its project, written to a blueprint file
// and read back from one. Every move goes through the pull, so numbers,
// handles and reference values stay consistent in the receiving project.

#include <algorithm>
#include <unordered_set>

#include "editing/Blueprint.h"
#include "editing/BlueprintFile.h"
#include "editing/Project.h"
#include "editing/ReferenceValues.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/LevelFormatError.h"
#include "level/Scene.h"
#include "level/ScriptData.h"

namespace TambleEngine::Edit {
namespace {

// Looked for anywhere in a name, not only at its front.
constexpr std::string_view standardAssetMark = "Standard_";

// The log prefix: Where("LoadBlueprint") gives "TambleEngine.Edit.Project.LoadBlueprint: ".
std::string Where(std::string_view operation) { return "TambleEngine.Edit.Project." + std::string(operation) + ": "; }

// One hook shared by all projects, built at the first call and empty until one is set.
Project::IsolationRemovalHook& RemovalHook() {
  static Project::IsolationRemovalHook hook;
  return hook;
}

// The name with every "Standard_" taken out: "My_Standard_Rock" is "My_Rock".
std::string WithoutMark(std::string name) {
  // The search resumes where the text was cut, not one past it, so adjacent marks both go:
  // "Standard_Standard_Rock" becomes "Rock".
  for (std::size_t at = name.find(standardAssetMark); at != std::string::npos; at = name.find(standardAssetMark, at)) {
    name.erase(at, standardAssetMark.size());
  }
  return name;
}

bool IsStandardAsset(const Play::Resource& resource) {
  return resource.GetName().find(standardAssetMark) != std::string::npos;
}

// The reference values the resource holds itself: a blueprint's own
// variable values and a script data's declared variables.
std::vector<std::uint32_t> ReferencesOf(const Play::Resource& resource) {
  std::vector<std::uint32_t> numbers;
  if (const auto* blueprint = dynamic_cast<const Play::Blueprint*>(&resource)) {
    ReferenceValues::ForEachOwnReference(blueprint->GetVariableList(), [&](const auto& entry) {
      numbers.push_back(ReferenceValues::ValueOf(*entry.GetVariable()));
    });
  }
  if (const auto* scriptData = dynamic_cast<const Play::ScriptData*>(&resource)) {
    ReferenceValues::ForEachDeclaredReference(
        *scriptData, [&](const auto& variable) { numbers.push_back(ReferenceValues::ValueOf(variable)); });
  }
  // The value for "no resource" names nothing to follow, so it is dropped before the numbers are
  // looked up.
  std::erase(numbers, ReferenceValues::Reference::noResource);
  return numbers;
}

}  // namespace

void Project::SetIsolationRemovalHook(IsolationRemovalHook hook) { RemovalHook() = std::move(hook); }

// The map has its own lists, so a change to the project's tables does not disturb a walk over it.
// The pointers still belong to the project.
Project::ResourceMap Project::GetResourceMap() const {
  ResourceMap map;
  for (const Key key : GetResourceKeys()) map.emplace_back(key, GetAllResources(key));
  return map;
}

// Searches outward level by level, joining handle dependencies with the resources named by
// reference values. The start counts as seen from the outset and is left out of the result: with A
// reaching B and B reaching A, the unit of A is just B.
std::vector<Play::Resource*> Project::GetUnit(Play::Resource& resource) const {
  std::vector<Play::Resource*> unit;
  std::unordered_set<const Play::Resource*> seen = {&resource};
  std::vector<Play::Resource*> frontier = {&resource};
  while (!frontier.empty()) {
    std::vector<Play::Resource*> next;
    for (const Play::Resource* item : frontier) {
      std::vector<Play::Resource*> reached = GetDependencies(*item);
      for (const std::uint32_t number : ReferencesOf(*item)) {
        // A number that no resource here carries is passed over.
        if (Play::Resource* named = GetResourceFromResourceNr(number)) reached.push_back(named);
      }
      for (Play::Resource* found : reached) {
        // Only the first arrival is inserted, which ends cycles and keeps duplicates out.
        if (seen.insert(found).second) {
          unit.push_back(found);
          next.push_back(found);
        }
      }
    }
    frontier = std::move(next);
  }
  return unit;
}

// Consumes the source: it is destroyed after a refused pull as well, so callers must not touch it
// afterwards. Pointers to its resources stay usable only when this gives true, since the resources
// then live in this project.
bool Project::PullAll(Project& source, std::string_view operation) {
  bool pulled = true;
  try {
    Pull(source.GetResourceMap());
  } catch (const Play::LevelFormatError& refused) {
    // Refused before anything moved: no resource number is left here.
    Debug::LogError(Where(operation) + refused.what());
    pulled = false;
  }
  source.Destroy(false);
  return pulled;
}

// Works on a second project made by saving and reading back, then removes what the blueprint does
// not reach. Names and resources of this project are therefore left as they are.
std::unique_ptr<Project> Project::IsloateBlueprint(const Blueprint& blueprintToIsolate) {
  if (blueprintToIsolate.GetProject() != this) {
    Debug::LogError(Where("IsloateBlueprint") + "The blueprint " + blueprintToIsolate.GetName() +
                    " is not held by this project.");
    return nullptr;
  }
  std::string json;
  std::vector<std::uint8_t> bytes;
  Save(json, bytes, Flag::Edit);
  std::string error;
  std::unique_ptr<Project> isolated = TryLoad(json, bytes, Flag::Edit, false, error);
  // Nothing is logged here because the refused load has already logged its reason.
  if (!isolated) return nullptr;
  // Found by number, because the pointer passed in belongs to this project and not to the copy.
  auto* kept = isolated->GetResourceFromResourceNr<Play::Blueprint>(blueprintToIsolate.GetResourceNumber());
  if (kept == nullptr) {
    Debug::LogError(Where("IsloateBlueprint") + "The blueprint " + blueprintToIsolate.GetName() +
                    " did not come through the save.");
    isolated->Destroy(false);
    return nullptr;
  }
  std::vector<Play::Resource*> unit = isolated->GetUnit(*kept);
  // GetUnit leaves out its start, so without this line the blueprint itself would be removed.
  unit.push_back(kept);
  const std::unordered_set<const Play::Resource*> keep(unit.begin(), unit.end());
  // Removals are gathered first and carried out after the walk, last to first within each table.
  std::vector<Play::Resource*> removals;
  for (const auto& [key, list] : isolated->GetResourceMap()) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      Play::Resource& resource = **it;
      if (!keep.contains(&resource)) {
        removals.push_back(&resource);
      } else if (IsStandardAsset(resource)) {
        resource.SetName(WithoutMark(resource.GetName()));
      }
    }
  }
  for (Play::Resource* resource : removals) {
    // An empty hook must be tested before the call, as calling an empty std::function throws.
    const bool allowed = !RemovalHook() || RemovalHook()(*resource);
    if (!allowed || !resource->Remove(true)) {
      // The name is read before Destroy ends the project that holds the resource.
      Debug::LogError("Couldn't remove " + resource->GetName());
      isolated->Destroy(false);
      return nullptr;
    }
  }
  return isolated;
}

bool Project::SaveBlueprint(const std::string& fileName, const Blueprint& blueprintToSave) {
  std::string error;
  // A bad name is turned down before the work of isolating the unit.
  if (!BlueprintFile::PathOf(fileName, error)) {
    Debug::LogError(Where("SaveBlueprint") + error);
    return false;
  }
  std::unique_ptr<Project> isolated = IsloateBlueprint(blueprintToSave);
  if (!isolated) return false;
  BlueprintFile::Contents contents;
  isolated->Save(contents.json, contents.bytes, Flag::Edit);
  // The contents are already filled, so the project can end before the write, and a failed write
  // has nothing left to clean up.
  isolated->Destroy(false);
  if (!BlueprintFile::Write(fileName, contents, error)) {
    Debug::LogError(Where("SaveBlueprint") + error);
    return false;
  }
  return true;
}

Blueprint* Project::LoadBlueprint(const std::string& fileName, bool asStandardAsset) {
  std::string error;
  const std::optional<BlueprintFile::Contents> contents = BlueprintFile::Read(fileName, error);
  if (!contents) {
    Debug::LogError(Where("LoadBlueprint") + error);
    return nullptr;
  }
  // Read and initialised on its own first, with the checks of a level from
  // another player: whatever is wrong with the file shows before anything
  // of it reaches this project.
  std::unique_ptr<Project> loaded = TryLoad(contents->json, contents->bytes, Flag::Edit, true, error);
  if (!loaded) return nullptr;
  // Taken before the pull moves the blueprints out of the loaded project; the pointers follow them
  // into this one.
  const std::vector<Blueprint*> arriving = loaded->GetAllResources<Blueprint>();
  const char* refusal = nullptr;
  if (arriving.empty()) refusal = "The blueprint file holds no blueprint.";
  // Checked second, so a file with a scene and no blueprint reports the scene.
  if (!loaded->GetAllResources(typeid(Play::Scene)).empty()) refusal = "A blueprint file holds no scene.";
  if (refusal != nullptr) {
    Debug::LogError(Where("LoadBlueprint") + refusal);
    loaded->Destroy(false);
    return nullptr;
  }
  if (asStandardAsset) {
    for (Play::Resource* resource : loaded->GetAllResources()) {
      // "Rock" becomes "Standard_Rock", while "My_Standard_Rock" already holds the mark and stays.
      if (!IsStandardAsset(*resource)) resource->SetName(std::string(standardAssetMark) + resource->GetName());
    }
  }
  // The last blueprint is handed out only after a successful pull; otherwise it has ended with the
  // loaded project.
  return PullAll(*loaded, "LoadBlueprint") ? arriving.back() : nullptr;
}

// Isolates the unit, renames the blueprint there and pulls everything back in, so the resources it
// depends on are copied too.
Blueprint* Project::CopyBlueprint(const Blueprint& blueprintToCopy) {
  std::unique_ptr<Project> isolated = IsloateBlueprint(blueprintToCopy);
  if (!isolated) return nullptr;
  auto* copy = dynamic_cast<Blueprint*>(
      isolated->GetResourceFromResourceNr<Play::Blueprint>(blueprintToCopy.GetResourceNumber()));
  if (copy == nullptr) {
    isolated->Destroy(false);
    return nullptr;
  }
  // Isolation has already taken the mark out, so a copy of "Standard_Rock" is named "Rock_Copy".
  // The other resources of the unit get no suffix.
  const std::string name = copy->GetName() + "_Copy";
  copy->SetName(name);
  copy->SetDisplayName(name);
  return PullAll(*isolated, "CopyBlueprint") ? copy : nullptr;
}

}  // namespace TambleEngine::Edit
