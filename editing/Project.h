// The level as every part of the program makes it: the edit-time project.
// It reads and writes the same document as the play-time project and adds,
// when it writes, the placeholder rules for resources a published or copied
// level leaves out, and the list of the resources the level uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editing/UsageDictionary.h"
#include "level/Project.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Edit {

class Blueprint;

class Project : public Play::Project, public std::enable_shared_from_this<Project> {
public:
  // Reads a level from its document and binary half; a level that cannot be
  // read throws Play::LevelFormatError (already logged) and leaves nothing
  // behind.
  Project(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag, bool initializeResources);
  // An empty level.
  explicit Project(bool initializeSystems);

  // The document constructor for callers that take a refusal as a value:
  // none, with the reason in error, when the level cannot be read.
  static std::unique_ptr<Project> TryLoad(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag,
                                          bool initializeResources, std::string& error);

  bool IsEditProject() const override { return true; }

  using ResourceMap = std::vector<std::pair<Key, std::vector<Play::Resource*>>>;

  // The save form. With OnlyUsed the resources the level does not use, with
  // NoStandardAssets the standard assets ("Standard_" in the name), with
  // NoDeveloperAssets the developer-only ones are written as placeholders;
  // "usedResources" names every used resource in storage order, whatever
  // the flag. However the save ends, every resource is written in full by
  // the next one.
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // In use: every scene, every resource a placed instance has as its
  // blueprint or names in a reference variable, and everything a used
  // resource reaches through the handles it owns. Recomputed at every call.
  UsageDictionary GenerateUsageDictionary() const;
  // A new project read back from this one's save with the flag, resources
  // initialised; where the save writes placeholders the copy holds them.
  // The caller owns it and ends it with Destroy.
  std::unique_ptr<Project> Copy(Flag flag);
  // The scenes' root objects, each followed by its instances' objects, then
  // the template objects of the blueprints that are not placeholders; an
  // object already released is left out.
  static std::vector<DataType::GameObject*> GetGameObjectsInResourceDict(const ResourceMap& resources);
  // Every resource name that is not empty, in storage order, repeats kept.
  std::vector<std::string> GetResourceNames() const;

  // --- Taking resources over from another project ---

  // Groups the resources by storage key, keeping their order, and pulls them.
  void Pull(const std::vector<Play::Resource*>& resources);
  // Moves every resource that is not a placeholder, with the handles that
  // point at it, into this project under a fresh number, renumbers the
  // game objects of the map, rewrites the reference values of the moved
  // script data, blueprints and instances through the old-to-new number
  // map and initialises the moved resources. A reference value naming a
  // resource that did not come along becomes "none" (logged): its number
  // would name an unrelated resource here. The source project keeps what
  // was not moved and is destroyed by the caller. With mergedAssets the
  // resources are standard assets that no save holds: their game objects
  // take numbers from a range of their own, so that loading a project does
  // not move the counter stored with it.
  void Pull(const ResourceMap& resources, bool mergedAssets = false);
  // The new resource takes the old one's place: its place in the list, its
  // handles, listeners and number; whatever held the new one's former
  // number is rewritten to it, and the old one is removed. False, with nothing changed, when the old
  // one is not a placeholder and the classes differ.
  bool ReplaceResource(Play::Resource& oldResource, Play::Resource& newResource, Key key);
  // Every reference value oldRef of script data, blueprints and placed
  // instances becomes newRef.
  void ChangeVariableReference(std::uint32_t oldRef, std::uint32_t newRef);
  // The standard-asset merge, one step per frame: the assets project's
  // standard assets are pulled in, the assets project is destroyed, and
  // each pulled asset replaces the placeholder or older copy of its name
  // and is announced. The counters end where the stored project left them
  // unless an asset without a placeholder needed a new number, so a loaded
  // project saves back as it was stored. The identifier is not used.
  Platform::Engine::Routine ReplaceAssetIE(std::shared_ptr<Project> assets, std::string replaceAssetsIdentifier);

  // --- One blueprint with everything it depends on ---

  // A new project holding only the blueprint and the resources it reaches
  // through handles and reference values, read from this one's save with the
  // Edit flag and not initialised; "Standard_" is taken out of their names,
  // so copies of standard assets become the player's own. None when the
  // blueprint is not this project's, or when a resource cannot be removed
  // (logged "Couldn't remove " and its name): a partial unit would drag
  // unrelated resources along. The caller owns it and ends it with Destroy.
  std::unique_ptr<Project> IsloateBlueprint(const Blueprint& blueprintToIsolate);
  // Writes the blueprint's unit as the blueprint file of that name (see
  // BlueprintFile). False, with nothing written and the reason logged, when
  // the name is not a plain file name or the unit cannot be isolated or
  // written.
  bool SaveBlueprint(const std::string& fileName, const Blueprint& blueprintToSave);
  // Reads the blueprint file of that name into this project and gives the
  // last blueprint that arrived; with asStandardAsset every arriving name
  // without "Standard_" gets it in front. The file is checked like a level
  // from another player and read whole, initialised, before anything moves:
  // a file that fails (logged once) gives none and changes nothing here.
  Blueprint* LoadBlueprint(const std::string& fileName, bool asStandardAsset);
  // A copy of the blueprint and its unit in this project, named and
  // displayed as its name + "_Copy"; the copy it gives is the one that
  // arrived. None when the unit cannot be isolated.
  Blueprint* CopyBlueprint(const Blueprint& blueprintToCopy);
  // Asked before each removal of an isolation; false makes the removal
  // fail. For tests of that failure; none (the default) removes all.
  using IsolationRemovalHook = std::function<bool(const Play::Resource&)>;
  static void SetIsolationRemovalHook(IsolationRemovalHook hook);

  // Sends "create_end" when the player stops working on the project: the
  // placed instances per blueprint category (creature, environment, trap,
  // objective), standard and user blueprints apart, the editor's stopwatch
  // and points value. A project without metadata sends empty names.
  void PostAnalytics(bool publish);

protected:
  // Hands the recycled project to the project store.
  void RecycleStandardAssets() override;

private:
  // Raises the resource counter above every number in use; throws
  // Play::LevelFormatError when no number is left.
  void KeepCounterAboveNumbersInUse();
  // Pulls every resource of the source, then destroys the source without
  // recycling; false (logged behind the operation) when the pull is refused.
  bool PullAll(Project& source, std::string_view operation);
  // Every resource table of the project, in table order.
  ResourceMap GetResourceMap() const;
  // The resources of this project reached from the resource through handles
  // and reference values, followed through, without duplicates.
  std::vector<Play::Resource*> GetUnit(Play::Resource& resource) const;

  // Standard assets' game objects count from here; a stored counter never
  // comes near it (the level checks cap what a level holds).
  static constexpr std::uint32_t firstMergedObjectID = 0xC0000000u;
  std::uint32_t mergedObjectIDCounter = firstMergedObjectID;
};

// Adds the edit-time resource classes to the resource tables; the project
// does it before it reads anything.
void RegisterResourceTypes();

}  // namespace TambleEngine::Edit
