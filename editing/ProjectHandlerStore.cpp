// The local store of the player's own projects: the cached metadata list,
// reference names, new projects, copies, saves, listings and removals.
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectHandlerCoroutines.h"
#include "editing/ProjectStoreServices.h"
#include "editing/Scene.h"
#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/FUtility.h"
#include "foundation/PlayerPrefs.h"
#include "level/LevelDocument.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using MetaDataPtr = ProjectHandler::MetaDataPtr;
using MetaDataList = ProjectHandler::MetaDataList;
using Files = ProjectFileManager;
constexpr auto persistent = ProjectFileManager::PathType::PERSISTENT;
const std::string ownRoot = ProjectFileManager::ownFilesDirectoryPath;

// An empty optional means the list was never loaded, while an engaged but empty list means the
// store held no projects. GetLocalProjectMetaDataList relies on that difference to decide whether
// it must read the disk.
std::optional<MetaDataList>& CachedList() {
  static std::optional<MetaDataList> list;
  return list;
}

std::string Short() { return ProjectHandler::shortClassName; }
std::string Full() { return ProjectHandler::className; }

// Writes the record's metadata pair; a failed write puts the record's date
// back, so the record says what the disk says.
bool WriteMetaData(ProjectMetaData& metaData) {
  // Taken as a copy before the write, because serialising a record stamps a new date on it.
  // LastEditedDate() also creates a date where the record had none, so after a failed write the
  // record holds that default date.
  const ProjectMetaData::Date before = metaData.LastEditedDate();
  if (Files::SaveAndStoreProjectMetaData(metaData, persistent, ownRoot)) return true;
  metaData.LastEditedDate(std::make_unique<ProjectMetaData::Date>(before));
  Debug::LogError(Full() + ": The project meta data of " + metaData.referenceName + " could not be written.");
  return false;
}

// Gives the copied project's document the copy's reference name; the pair
// is replaced whole with the metadata pair.
bool RenameCopiedDocument(ProjectMetaData& metaData) {
  const std::string& name = metaData.referenceName;
  const std::string jsonPath =
      Files::GetExistingWholeFilePath(name, Files::projectDirectoryPath, Files::fileJsonExtension, persistent, ownRoot);
  const std::string binaryPath = Files::GetExistingWholeFilePath(name, Files::projectDirectoryPath,
                                                                 Files::fileBinaryExtension, persistent, ownRoot);
  // Both halves are needed: the text carries the name to change, and the binary half has to be
  // stored again unchanged beside it.
  if (jsonPath.empty() || binaryPath.empty()) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = TambleEngine::Utility::FUtility::ReadBinary(binaryPath);
  if (!bytes) return false;
  // Parsing and the object check can both throw. The catch turns that into false, so a broken
  // source document ends the copy instead of escaping to the caller.
  try {
    Json document = Play::LevelDocument::Parse(TambleEngine::Utility::FUtility::ReadText(jsonPath));
    Play::LevelDocument::RequireObject(document, Full() + ".CopyProjectAndProjectMetaData", "The project document");
    // Only this one field changes; the rest of the document goes back as it was parsed.
    document["referenceName"] = name;
    return Files::StoreProject(metaData, document.dump(2), *bytes);
  } catch (const std::exception& failure) {
    Debug::LogError(Full() +
                    ".CopyProjectAndProjectMetaData: The copied project could not be renamed: " + failure.what());
    return false;
  }
}

}  // namespace

// --- Cached list ---

ProjectHandler::MetaDataList& ProjectHandler::GetLocalProjectMetaDataList(bool updateLocalList) {
  // Returns the one shared list, not a copy, so callers that push, replace or erase change it for
  // everyone. The first call loads it from disk whatever the flag says; later calls reread only
  // when asked. An index from LocalProjectMetaDataListFind is good only until the list next
  // changes.
  std::optional<MetaDataList>& list = CachedList();
  if (updateLocalList || !list) {
    if (!list) list.emplace();
    Files::LoadProjectMetaDataList(*list, persistent, ownRoot);
  }
  return *list;
}

// A linear search by exact name that gives the position of the first match: 2 for the third
// record, -1 when nothing matches. Callers must test for a negative result before indexing.
int ProjectHandler::LocalProjectMetaDataListFind(const std::string& referenceName) {
  const MetaDataList& list = GetLocalProjectMetaDataList(false);
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const MetaDataPtr& record) { return record->referenceName == referenceName; });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool ProjectHandler::LocalProjectMetaDataListExists(const std::string& referenceName) {
  return LocalProjectMetaDataListFind(referenceName) >= 0;
}

// Refuses a name that is already listed, since lookups go by name and would find only the first of
// two records.
bool ProjectHandler::LocalProjectMetaDataListAdd(const MetaDataPtr& metaData) {
  if (!metaData) return false;
  if (LocalProjectMetaDataListExists(metaData->referenceName)) {
    Debug::LogError(Full() + ": Tried adding project meta data to local list, but already existed there.");
    return false;
  }
  // The disk comes first: if the write fails, the list is left untouched and does not show a
  // project that was not stored.
  if (!WriteMetaData(*metaData)) return false;
  GetLocalProjectMetaDataList(false).push_back(metaData);
  return true;
}

// Swaps the held pointer at the same position, so the order of the list stays as it was. The old
// record object lives on for whoever still holds it, but it is no longer the listed one.
bool ProjectHandler::LocalProjectMetaDataListReplace(const MetaDataPtr& metaData) {
  if (!metaData) return false;
  const int index = LocalProjectMetaDataListFind(metaData->referenceName);
  if (index < 0) {
    Debug::LogError(Full() + ": Tried replacing project meta data in local list, but it wasn't there.");
    return false;
  }
  if (!WriteMetaData(*metaData)) return false;
  GetLocalProjectMetaDataList(false)[static_cast<std::size_t>(index)] = metaData;
  return true;
}

// The name alone decides the branch, so a different record object with a listed name takes the
// place of the old one.
bool ProjectHandler::LocalProjectMetaDataListAddOrReplace(const MetaDataPtr& metaData) {
  if (!metaData) return false;
  return LocalProjectMetaDataListExists(metaData->referenceName) ? LocalProjectMetaDataListReplace(metaData)
                                                                 : LocalProjectMetaDataListAdd(metaData);
}

// Dropping the whole optional, rather than clearing the list, makes the next access load from disk
// again. References to the list obtained earlier are invalid after this.
void ProjectHandler::ForgetLocalListForTests() { CachedList().reset(); }

// --- Store operations ---

Edit::Scene* ProjectHandler::GetMainScene(Edit::Project* project) {
  if (project == nullptr) {
    Debug::LogError(Full() + ": You tried getting the main scene of an empty project..");
    return nullptr;
  }
  for (Play::Scene* scene : project->GetAllResources<Play::Scene>()) {
    auto* editScene = dynamic_cast<Edit::Scene*>(scene);
    if (editScene != nullptr && !editScene->IsDummy()) return editScene;
  }
  Edit::Scene& made = project->Create<Edit::Scene>();
  // Only a newly made scene is checked against the active list; the search avoids adding it twice
  // if Create has already made it active. An existing scene is returned without touching that
  // list.
  const auto& active = project->GetActiveSceneList();
  if (std::find(active.begin(), active.end(), &made) == active.end()) project->AddActiveScene(made);
  return &made;
}

void ProjectHandler::ClearAllSaveFiles() {
  Files::RemoveAllProjects(persistent, ownRoot);
  // A list that was never loaded needs no clearing, because its first access reads the emptied
  // store.
  if (CachedList()) CachedList()->clear();
}

// Copies the files under a fresh name, then corrects the name in the metadata and in the document,
// and finally writes and lists the record. Each step needs the result of the one before, and the
// first failure ends the copy.
bool ProjectHandler::CopyProjectAndProjectMetaData(MetaDataPtr& metaData, KeywordFlag keyword,
                                                   const std::string& sourceReferenceName, PathType sourcePathType,
                                                   const std::string& sourceDirectoryName) {
  // Cleared up front and filled only on the last step, so the caller has a null record after any
  // failure.
  metaData.reset();
  const std::string target = UserOwned::GetUniqueProjectReferenceName();
  if (!Files::CopyProjectAndProjectMetaData(sourceReferenceName, sourcePathType, sourceDirectoryName, target,
                                            persistent, ownRoot)) {
    return false;
  }
  MetaDataPtr copied;
  if (!Files::LoadProjectMetaData(target, copied, persistent, ownRoot) || !copied) return false;
  copied->referenceName = target;
  copied->Keyword(static_cast<std::uint32_t>(keyword));
  // The copied document still names the source: renamed, its saves are not
  // refused as a mismatch and the player's edits are kept.
  if (!RenameCopiedDocument(*copied)) return false;
  // The new name is not listed yet, so this goes through the add path, which writes the metadata
  // and puts the record in the list.
  if (!SaveAndStoreProjectMetaData(copied)) return false;
  metaData = std::move(copied);
  return true;
}

// Stores the project first and then its metadata through the list. False can therefore also mean
// that the project was stored but the list step failed. A project without metadata is turned away,
// as there would be no name to store it under.
bool ProjectHandler::SaveAndStoreProject(Edit::Project* project) {
  if (project == nullptr || !project->GetProjectMetaData(false)) {
    Debug::Log(Short() +
               ": You tried saving an empty project in ProjectHandler, or missing projectmetadata, nothing happens.");
    return false;
  }
  const MetaDataPtr metaData = project->GetProjectMetaData(false);
  // Kept so that a failed save does not leave the record with a newer date than the last good
  // save.
  const ProjectMetaData::Date before = metaData->LastEditedDate();
  if (!Files::SaveAndStoreProject(project, persistent, ownRoot)) {
    metaData->LastEditedDate(std::make_unique<ProjectMetaData::Date>(before));
    Debug::LogError(Full() + ": The project " + metaData->referenceName + " could not be saved.");
    return false;
  }
  if (!LocalProjectMetaDataListAddOrReplace(metaData)) return false;
  Debug::Log(Short() + " - Saving project: " + metaData->referenceName);
  return true;
}

// Writes and lists the metadata alone; the project document is not touched.
bool ProjectHandler::SaveAndStoreProjectMetaData(const MetaDataPtr& metaData) {
  if (!metaData) {
    Debug::Log(Short() + ": You tried saving an empty project meta data in ProjectHandler, nothing happens.");
    return false;
  }
  if (!LocalProjectMetaDataListAddOrReplace(metaData)) return false;
  Debug::Log(Short() + " - Saving project: " + metaData->referenceName);
  return true;
}

// Asks the disk rather than the cached list, so it also sees projects the list does not hold.
bool ProjectHandler::GetProjectExists(const std::string& referenceName) {
  return Files::ProjectExists(referenceName, persistent, ownRoot);
}

// --- UserOwned ---

std::string ProjectHandler::UserOwned::GetUniqueProjectReferenceName() {
  // The list first: the taken names come from it.
  GetLocalProjectMetaDataList(false);
  // Without a signed-in user there are no published names to avoid, and the services are not asked
  // for them.
  const StoreUserServices& user = StoreUserServices::Current();
  const std::vector<std::string> published =
      user.HasUser() ? user.GetLevelReferenceNameList() : std::vector<std::string>{};
  const auto taken = [&](const std::string& name) {
    // A pair on disk counts too: a reset counter must never overwrite a
    // project the list does not show.
    return LocalProjectMetaDataListExists(name) ||
           std::find(published.begin(), published.end(), name) != published.end() ||
           Files::ProjectExists(name, persistent, ownRoot) || Files::ProjectMetaDataExists(name, persistent, ownRoot);
  };
  // The stored counter is only a starting point, and a negative value counts as 0. With a counter
  // of 4 and the numbers 4 and 5 taken, the loop stops at 6, the name ends in 6 and 7 is stored
  // for the next call.
  int number = std::max(0, PlayerPrefs::GetLocalValue(baseReferenceCountKey, 0));
  while (taken(Files::baseReferenceName + std::to_string(number))) ++number;
  // The counter moves on as soon as the name is handed out, even if the caller then stores
  // nothing. Gaps in the numbering are therefore normal, and two calls in a row do not give the
  // same name.
  PlayerPrefs::SetLocalValue(baseReferenceCountKey, number + 1);
  return Files::baseReferenceName + std::to_string(number);
}

// Gives a record that is already written and listed, or null when it could not be added.
ProjectHandler::MetaDataPtr ProjectHandler::UserOwned::NewProjectMetaData() {
  auto metaData = std::make_shared<ProjectMetaData>();
  metaData->referenceName = GetUniqueProjectReferenceName();
  if (!LocalProjectMetaDataListAdd(metaData)) return nullptr;
  return metaData;
}

// Both references are filled before this returns, but the project is ready for use only when the
// finished callback runs, after the standard assets are in place.
void ProjectHandler::UserOwned::NewProject(ProjectPtr& project, MetaDataPtr& metaData, Play::ProjectType projectType,
                                           FinishedCallback finished) {
  Diagnostics::StartStopwatch(newProjectStopwatch);
  if (!metaData) metaData = std::make_shared<ProjectMetaData>();
  // A listed record keeps its name. One that is not listed gets a fresh name, even if it arrived
  // with one, and joins the list.
  if (!LocalProjectMetaDataListExists(metaData->referenceName)) {
    metaData->referenceName = GetUniqueProjectReferenceName();
    LocalProjectMetaDataListAdd(metaData);
  }
  metaData->SetProjectType(projectType);
  project = std::make_shared<Edit::Project>(true);
  project->SetReferenceName(metaData->referenceName);
  project->SetProjectMetaData(metaData);
  // An empty callback becomes one that does nothing, so the code below can call it without a
  // check.
  if (!finished) finished = [](ProjectPtr) {};
  Coroutines::ReplaceAssets(
      project,
      [finished](ProjectPtr made) {
        // The default resources are set up on top of the standard assets and before the caller's
        // callback, which can then count on both.
        SetUpDefaultResources(*made);
        Debug::Log("New project time: " + std::to_string(Diagnostics::GetStopwatchTime(newProjectStopwatch, false)));
        finished(std::move(made));
      },
      standardAssetsIdentifier, {});
}

namespace {

// Takes a listed record out of the list after its files; false (logged)
// when it is not listed.
bool RemoveListed(const MetaDataPtr& metaData, const std::string& logged, void (*removeFiles)(const ProjectMetaData&)) {
  // A null record is treated as not listed. The match goes by name, so the caller need not pass
  // the very object the list holds.
  const int index = metaData ? ProjectHandler::LocalProjectMetaDataListFind(metaData->referenceName) : -1;
  if (index < 0) {
    Debug::Log(Short() + ": Trying to remove a Project which doesn't exist.");
    return false;
  }
  Debug::Log(Short() + logged + metaData->referenceName);
  // The callback is a plain function pointer, so the lambdas given here cannot capture anything;
  // they use the namespace constants for the path type and root.
  removeFiles(*metaData);
  MetaDataList& list = ProjectHandler::GetLocalProjectMetaDataList(false);
  list.erase(list.begin() + index);
  return true;
}

}  // namespace

// Removes only the metadata and the list entry. The project's own files are left to
// RemoveProjectAndProjectMetaData.
void ProjectHandler::UserOwned::RemoveProjectMetaData(const MetaDataPtr& metaData) {
  RemoveListed(metaData, ": Removing meta data: ", [](const ProjectMetaData& record) {
    Files::RemoveProjectMetaData(record, persistent, ownRoot);
  });
}

void ProjectHandler::UserOwned::RemoveProjectAndProjectMetaData(const MetaDataPtr& metaData) {
  if (!RemoveListed(metaData, ": Removing ", [](const ProjectMetaData& record) {
        Files::RemoveProjectAndProjectMetaData(record, persistent, ownRoot);
      })) {
    return;
  }
  // A published project also leaves the user record and the cloud.
  StoreUserServices& user = StoreUserServices::Current();
  // The local removal is complete at this point; without a user there is no record or cloud level
  // to follow up.
  if (!user.HasUser()) return;
  const std::string levelKey = user.GetLevelUUID(metaData->referenceName);
  // An empty key means the user record knows no level under this name, so nothing was published
  // that would have to go.
  if (levelKey.empty()) return;
  user.RemoveCreation(levelKey);
  user.RemoveLevel(levelKey);
}

// Hands out the listed record itself, so changes made through it show in the list. The caller's
// pointer is overwritten in any case and is null when the name is not found.
bool ProjectHandler::UserOwned::FindProjectMetaData(const std::string& referenceName, MetaDataPtr& metaData) {
  const int index = LocalProjectMetaDataListFind(referenceName);
  metaData = index < 0 ? nullptr : GetLocalProjectMetaDataList(false)[static_cast<std::size_t>(index)];
  return metaData != nullptr;
}

// Builds a new list that shares its records with the cached one: reordering the result is
// harmless, while editing a record affects both. Invisible records are skipped unless asked for,
// and the keyword test applies to all.
ProjectHandler::MetaDataList ProjectHandler::UserOwned::GetProjectMetaDataList(bool includeInvisible,
                                                                               KeywordFlag keyword,
                                                                               bool updateLocalList) {
  MetaDataList result;
  for (const MetaDataPtr& record : GetLocalProjectMetaDataList(updateLocalList)) {
    if ((includeInvisible || record->visible) && record->ContainsKeyword(keyword)) result.push_back(record);
  }
  return result;
}

ProjectHandler::MetaDataList ProjectHandler::UserOwned::GetSortedProjectMetaDataList(bool includeInvisible,
                                                                                     KeywordFlag keyword,
                                                                                     bool updateLocalList) {
  const MetaDataList records = GetProjectMetaDataList(includeInvisible, keyword, updateLocalList);
  // The sort works on raw pointers, so the records list above must stay alive until the owners
  // have been looked up again.
  std::vector<ProjectMetaData*> order;
  for (const MetaDataPtr& record : records) order.push_back(record.get());
  Utility::GetSortedProjectMetaDataList(order);
  MetaDataList sorted;
  for (ProjectMetaData* record : order) {
    // Finds the shared pointer that owns each sorted record. The result is dereferenced without an
    // end check, which relies on the sort only reordering the pointers it was given.
    sorted.push_back(*std::find_if(records.begin(), records.end(),
                                   [record](const MetaDataPtr& held) { return held.get() == record; }));
  }
  return sorted;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
