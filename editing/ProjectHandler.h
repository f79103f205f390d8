// The project store's loading side: a stored or downloaded project document
// becomes a live edit project over several frames behind the loading
// screen, and the game's standard assets, which no project stores, are
// merged into it from the last project destroyed with recycling or else
// from the shipped "Standard" project. Main thread only.
//
// Projects are shared: the store keeps a loading project alive until its
// load ends, and keeps a recycled one as the next merge's source. A load
// that fails (a malformed document, a blob range past the end, an unknown
// type, a broken shipped project) ends only its own project: its routines
// stop, the project is destroyed without recycling, the loading screen it
// began is ended, the error is logged once and the finished callback is
// given no project. A project is recycled as a source only when it was
// loaded to its end; a half-loaded one still holds placeholders where the
// standard assets belong.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectFileManager.h"
#include "editing/ProjectMetaData.h"
#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"
#include "foundation/TypeName.h"

namespace TambleEngine {
namespace Edit {
class Project;
class Scene;
}  // namespace Edit
}  // namespace TambleEngine

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectHandler {
public:
  using ProjectPtr = std::shared_ptr<Edit::Project>;
  // Given the loaded project, or none when its load failed.
  using FinishedCallback = std::function<void(ProjectPtr)>;
  using PathType = ProjectFileManager::PathType;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ProjectHandler>();
  static constexpr const char* standardAssetsIdentifier = "Standard";
  static constexpr const char* loadStopwatch = "Load project";
  static constexpr const char* loadingText = "Drawing the world...";

  using MetaDataPtr = std::shared_ptr<ProjectMetaData>;
  using MetaDataList = std::vector<MetaDataPtr>;
  using KeywordFlag = ProjectMetaData::KeywordFlag;

  static constexpr const char* shortClassName = "ProjectHandler";
  static constexpr const char* baseReferenceCountKey = "BaseReferenceCount";
  static constexpr const char* newProjectStopwatch = "New Project";

  class Coroutines;
  class UserOwned;

  // --- The local store of the player's own projects ---
  //
  // The cached list holds the metadata of every project under the player's
  // root; its records are shared with the editor and the project cards,
  // which change them in place. A list update writes the record's metadata
  // pair first and changes the list only when that write succeeded.

  // The project's first scene that is not a placeholder, or a new one made
  // (and made active) in it. None, logged, without a project.
  static Edit::Scene* GetMainScene(Edit::Project* project);
  // Deletes every file under the player's root and empties the cached list.
  static void ClearAllSaveFiles();
  // Copies a stored project under a new reference name into the player's
  // root, with the given keyword flags, and lists it. The copy's document
  // takes the new reference name too, so that its saves are not refused.
  // False, with no record, when the copy fails or its metadata is not
  // plausible (the copied files stay).
  static bool CopyProjectAndProjectMetaData(MetaDataPtr& metaData, KeywordFlag keyword,
                                            const std::string& sourceReferenceName, PathType sourcePathType,
                                            const std::string& sourceDirectoryName);
  // Writes the project and its metadata into the player's root and updates
  // the list. False when nothing was saved: no project or metadata, or the
  // file layer refused or failed; the list and the record's date then stay
  // as they were.
  static bool SaveAndStoreProject(Edit::Project* project);
  // Lists the record (added or replaced) and writes its metadata pair.
  static bool SaveAndStoreProjectMetaData(const MetaDataPtr& metaData);
  static bool GetProjectExists(const std::string& referenceName);
  // Places the player, the goal and a fresh camera in a new project, and
  // for an advanced one three pieces of grass ground. A standard blueprint
  // the project lacks skips its object (logged).
  static void SetUpDefaultResources(Edit::Project& project);

  // The cached list itself, loaded from disk on first use or when asked.
  static MetaDataList& GetLocalProjectMetaDataList(bool updateLocalList);
  static int LocalProjectMetaDataListFind(const std::string& referenceName);
  static bool LocalProjectMetaDataListExists(const std::string& referenceName);
  static bool LocalProjectMetaDataListAdd(const MetaDataPtr& metaData);
  static bool LocalProjectMetaDataListReplace(const MetaDataPtr& metaData);
  static bool LocalProjectMetaDataListAddOrReplace(const MetaDataPtr& metaData);
  // Forgets the cached list without touching files (tests: a new run).
  static void ForgetLocalListForTests();

  // Reads the metadata and opens the project pair under the root, makes the
  // project (handed out at once) and starts its load. False, with nothing
  // made, when either pair is missing or unreadable.
  static bool FetchAndLoadProject(ProjectPtr& project, const std::string& referenceName, bool includeStandardAssets,
                                  FinishedCallback finished, PathType pathType, const std::string& directoryName);
  // Starts the load of an empty edit project from its document and byte
  // store, which the load owns and destroys at its end. With onlyUsed the
  // document's "usedResources" are handed to the merge, which takes every
  // standard asset all the same. The project name is not used. A document
  // refused in the load's first step is reported (callback with no project)
  // before the call returns.
  static bool LoadProject(const ProjectPtr& project, const std::string& projectName, Json json,
                          std::unique_ptr<BinaryCollection> collection, bool includeStandardAssets, bool onlyUsed,
                          FinishedCallback finished);
  // FetchAndLoadProject without handing out the project.
  static bool LoadProject(const std::string& referenceName, bool includeStandardAssets, FinishedCallback finished,
                          PathType pathType, const std::string& directoryName);
  // True while any project has a running load or merge routine.
  static bool LoadingProject();
  // Stops every load and merge and destroys their projects without
  // recycling; their finished callbacks are not called.
  static void StopAllProjectCoroutines();
  // Called when an edit project is destroyed with recycling: its first
  // scene goes, and the project is kept as the next merge's source in
  // place of any project kept before.
  static void RecycleStandardAssets(Edit::Project& project);

  // Whether a recycled project is kept (tests, benchmarks).
  static bool HoldsRecycledProject();
  // Stops every load and destroys a kept recycled project (the program's end, tests).
  static void ReleaseAll();
};

// The operations on the player's own projects.
class ProjectHandler::UserOwned {
public:
  // "B" + the first number from the stored counter on that is free: not in
  // the list, not among the published levels of the user record, and with
  // neither pair of that name under the player's root. The counter is
  // stored one past it and so only grows.
  static std::string GetUniqueProjectReferenceName();
  // A default record under a new reference name, listed (its metadata pair
  // written). None when the write failed.
  static MetaDataPtr NewProjectMetaData();
  // Makes a new project for the record (listed under a new reference name
  // when it is not listed yet; a listed record keeps its name and only
  // changes its type), merges the standard assets into it, places the
  // default objects and calls back with it (none when the merge failed).
  static void NewProject(ProjectPtr& project, MetaDataPtr& metaData, Play::ProjectType projectType,
                         FinishedCallback finished);
  static void RemoveProjectMetaData(const MetaDataPtr& metaData);
  // Also takes a published project out of the user record and unpublishes it.
  static void RemoveProjectAndProjectMetaData(const MetaDataPtr& metaData);
  static bool FindProjectMetaData(const std::string& referenceName, MetaDataPtr& metaData);
  // A new list: the cached records in order, hidden ones left out unless
  // asked, and those whose keyword lacks a bit of the flags.
  static MetaDataList GetProjectMetaDataList(bool includeInvisible, KeywordFlag keyword, bool updateLocalList);
  // The same, the most recently edited first.
  static MetaDataList GetSortedProjectMetaDataList(bool includeInvisible, KeywordFlag keyword, bool updateLocalList);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
