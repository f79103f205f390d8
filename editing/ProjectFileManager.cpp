/*
 * Stores each project as two pairs of files, one for the project and one for its metadata, where a
 * pair is a ".json" document and a blob file under the same reference name. A save first writes
 * all new files under temporary names, then swaps them in pair by pair, moving the old files to
 * backups until the new ".json" is in place. The presence of the ".json" decides whether a pair
 * exists and whether a save was committed. Recover relies on that to finish or undo an interrupted
 * save, so it runs before pairs are read, replaced or listed. Names are checked before any path is
 * built from them.
 */
#include "editing/ProjectFileManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "foundation/BinaryCollectionStream.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "foundation/FileStream.h"
#include "level/Scene.h"
#include "platform/engine/Application.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

namespace fs = std::filesystem;
using FUtility = TambleEngine::Utility::FUtility;
using FileStream = TambleEngine::Utility::FileStream;
using PathType = ProjectFileManager::PathType;
using SaveStep = ProjectFileManager::SaveStep;

const std::string head = ProjectFileManager::className;

// A local static is built on first use, so the hook can be set or read during start-up, whatever
// the order in which other globals are initialised.
ProjectFileManager::SaveStepHook& Hook() {
  static ProjectFileManager::SaveStepHook hook;
  return hook;
}

// The two files of one reference name in one subdirectory.
struct Pair {
  std::string json;
  std::string binary;

  // The suffix follows the full name, so the ".json" and the blob get separate temporaries. They
  // stay in the same directory, where a rename can swap them in without copying data.
  static std::string Temporary(const std::string& path) { return path + ProjectFileManager::temporaryExtension; }
  static std::string Backup(const std::string& path) { return path + ProjectFileManager::backupExtension; }
};

bool FileThere(const std::string& path) {
  // The error_code overload makes an unreachable path count as absent instead of throwing. A
  // directory with that name does not count either.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Deletes a file when it is there; a failure is only logged, since nothing
// that reads pairs looks at the leftover.
void RemoveQuietly(const std::string& path) {
  std::error_code error;
  // remove returns false without an error when there was nothing to delete, so only a real failure
  // gets past this line.
  if (fs::remove(path, error) || !error) return;
  Debug::LogWarning(head + ": Could not delete " + path + " (" + error.message() + ").");
}

void Step(SaveStep step, const Pair& pair) {
  // An empty hook is skipped. An exception thrown by the hook leaves through the save code like a
  // failed write or rename would, so it takes the same recovery path.
  if (const auto& hook = Hook()) hook(step, pair.json);
}

// Renames become lasting only once the directory itself is on the device.
void SyncDirectory(const std::string& file) {
  const int descriptor = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  // The sync is best effort: a directory that cannot be opened does not turn a finished rename
  // into a failed save.
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// True means the name was refused and the caller has to stop. The operation only serves to name
// the caller in the log.
bool RefuseName(std::string_view referenceName, std::string_view operation) {
  if (ProjectFileManager::IsValidReferenceName(referenceName)) return false;
  Debug::LogError(head + "." + std::string(operation) + ": Refused reference name (" + std::string(referenceName) +
                  "): only letters, digits and \"_\" are allowed.");
  return true;
}

std::string BasePath(PathType pathType) {
  switch (pathType) {
    case PathType::PERSISTENT: return Platform::Engine::Application::PersistentDataPath().string();
    case PathType::STREAMING: return Platform::Engine::Application::StreamingAssetsPath().string();
  }
  // Reached only by a value outside the enum; the base is then empty and the directory path
  // becomes a relative one.
  return {};
}

// A failure is logged and not thrown, so the path may still be missing afterwards and the file
// operation that follows has to cope with that.
void EnsureDirectory(const std::string& path) {
  if (FUtility::DirectoryExists(path)) return;
  try {
    FUtility::CreateDirectory(path);
    Debug::Log(head + ".GetDirectoryPath: Created directory " + path);
  } catch (const std::exception& failure) {
    Debug::LogError(head + ".GetDirectoryPath: Could not create directory " + path + " (" + failure.what() + ").");
  }
}

// The name must have passed IsValidReferenceName, since GetWholeFilePath answers a refused name
// with an empty path. Building a pair also creates its directories when they are missing.
Pair PairOf(const std::string& referenceName, const char* subDirectory, PathType pathType,
            const std::string& directoryName) {
  return {ProjectFileManager::GetWholeFilePath(referenceName, subDirectory, ProjectFileManager::fileJsonExtension,
                                               pathType, directoryName),
          ProjectFileManager::GetWholeFilePath(referenceName, subDirectory, ProjectFileManager::fileBinaryExtension,
                                               pathType, directoryName)};
}

// A project and its metadata share the reference name and differ only in the subdirectory, so the
// two pairs never collide on disk.
Pair ProjectPair(const std::string& referenceName, PathType pathType, const std::string& directoryName) {
  return PairOf(referenceName, ProjectFileManager::projectDirectoryPath, pathType, directoryName);
}

Pair MetaPair(const std::string& referenceName, PathType pathType, const std::string& directoryName) {
  return PairOf(referenceName, ProjectFileManager::metaDirectoryPath, pathType, directoryName);
}

// Puts back what an interrupted save left beside the pair. Never throws: a
// file that cannot be moved back stays where it is for the next attempt.
void Recover(const Pair& pair) {
  const std::string jsonTemporary = Pair::Temporary(pair.json);
  const std::string binaryTemporary = Pair::Temporary(pair.binary);
  const std::string jsonBackup = Pair::Backup(pair.json);
  const std::string binaryBackup = Pair::Backup(pair.binary);
  // Commit moves the old ".json" away first and renames the new one in last. A missing ".json"
  // beside its backup therefore means the stop fell between those two renames.
  if (!FileThere(pair.json) && FileThere(jsonBackup)) {
    // The save stopped before its commit: the old pair is the one to keep.
    Debug::LogWarning(head + ": Restoring " + pair.json + " from the backup of an interrupted save.");
    std::error_code error;
    // With a blob backup, the old blob is renamed back over whatever stands in its place. With no
    // blob backup but the blob's temporary still there, the stop came before the old blob was
    // moved, so it is left alone.
    if (FileThere(binaryBackup)) {
      fs::rename(binaryBackup, pair.binary, error);
    } else if (!FileThere(binaryTemporary) && FileThere(jsonTemporary)) {
      // The new blob file is already in place and the old pair had none.
      RemoveQuietly(pair.binary);
    }
    // The old ".json" returns only when the blob step reported no error; otherwise the document
    // could be paired with the wrong blob.
    if (!error) fs::rename(jsonBackup, pair.json, error);
    if (error) {
      Debug::LogError(head + ": Could not restore " + pair.json + " (" + error.message() + ").");
      // Leaves before the clean-up below, because the backups are still needed for another
      // attempt.
      return;
    }
    // The restored names are synced before the leftovers are deleted.
    SyncDirectory(pair.json);
  } else if (!FileThere(pair.json) && FileThere(jsonTemporary)) {
    // An interrupted first save: its blob file may already be in place.
    RemoveQuietly(pair.binary);
  }
  // What remains here is obsolete: temporaries of a save that never committed, or backups of one
  // that did. If the ".json" was present from the start, this clean-up is all that Recover does.
  for (const std::string* leftover : {&jsonTemporary, &binaryTemporary, &jsonBackup, &binaryBackup}) {
    if (FileThere(*leftover)) RemoveQuietly(*leftover);
  }
}

// Every pair under the root that an interrupted save left files beside.
void RecoverAll(PathType pathType, const std::string& directoryName) {
  for (const char* subDirectory : {ProjectFileManager::projectDirectoryPath, ProjectFileManager::metaDirectoryPath}) {
    const std::string directory = ProjectFileManager::GetDirectoryPath(subDirectory, pathType, directoryName);
    std::vector<std::string> names;
    for (const char* pattern : {"*.tmp", "*.bak"}) {
      for (const std::string& file : FUtility::GetFiles(directory, pattern)) {
        // "B1.json.tmp" -> "B1"
        std::string name = fs::path(fs::path(file).stem()).stem().string();
        // Files that do not follow the naming rule are left alone, and PairOf could not build
        // paths for them anyway.
        if (ProjectFileManager::IsValidReferenceName(name)) names.push_back(std::move(name));
      }
    }
    // One name can turn up four times, as temporary and backup of both files. Sorting puts equal
    // names side by side, which unique needs to drop the repeats.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) Recover(PairOf(name, subDirectory, pathType, directoryName));
  }
}

void WriteSynced(const std::string& path, std::span<const std::uint8_t> bytes) {
  FileStream file(path, FileStream::FileMode::Create, FileStream::FileAccess::Write);
  file.Write(bytes);
  // The contents are synced before the caller renames the file, so that a final name does not come
  // to stand for data that has not reached the device.
  file.Sync();
  file.Close();
}

// The span refers to the text's own memory, so the text has to outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The new version of a pair under its temporary names.
void PrepareFromMemory(const Pair& pair, std::string_view json, std::span<const std::uint8_t> bytes) {
  // The blob comes before the ".json", the same order in which Commit later renames them. The
  // final names are not touched here.
  WriteSynced(Pair::Temporary(pair.binary), bytes);
  Step(SaveStep::BinaryWritten, pair);
  WriteSynced(Pair::Temporary(pair.json), AsBytes(json));
  Step(SaveStep::JsonWritten, pair);
}

void CopySynced(const std::string& source, const std::string& target) {
  const auto input = FUtility::CreateFileStream(source, FileStream::FileMode::Open, FileStream::FileAccess::Read);
  FileStream output(target, FileStream::FileMode::Create, FileStream::FileAccess::Write);
  FUtility::CopyStream(*input, output);
  // Synced before any rename, for the same reason as in WriteSynced.
  output.Sync();
  output.Close();
}

// Gives the same steps in the same order as PrepareFromMemory. Only the file names change to those
// of the target; nothing inside the files is rewritten for the new name.
void PrepareFromCopy(const Pair& source, const Pair& pair) {
  CopySynced(source.binary, Pair::Temporary(pair.binary));
  Step(SaveStep::BinaryWritten, pair);
  CopySynced(source.json, Pair::Temporary(pair.json));
  Step(SaveStep::JsonWritten, pair);
}

// Swaps the prepared files in; `committed` turns true with the rename of
// the ".json", after which the new pair stands whatever happens next.
void Commit(const Pair& pair, bool& committed) {
  committed = false;
  // Without an old ".json" this is a first save and no backups are made. A stray blob under the
  // final name is simply replaced by the rename below.
  if (FileThere(pair.json)) {
    // From here until the new ".json" is renamed in, the pair has no ".json", and that is how
    // Recover recognises an unfinished swap.
    fs::rename(pair.json, Pair::Backup(pair.json));
    Step(SaveStep::JsonMovedAside, pair);
    // The old pair may have had no blob. No backup is made then, and Recover has a case of its own
    // for that.
    if (FileThere(pair.binary)) {
      fs::rename(pair.binary, Pair::Backup(pair.binary));
      Step(SaveStep::BinaryMovedAside, pair);
    }
  }
  // The blob goes in before the ".json", so a ".json" never appears ahead of the blob it belongs
  // to.
  fs::rename(Pair::Temporary(pair.binary), pair.binary);
  Step(SaveStep::BinaryRenamed, pair);
  fs::rename(Pair::Temporary(pair.json), pair.json);
  // Set directly after the rename and before the next hook call, which may throw, so CommitAll
  // does not take a committed pair for a failed one.
  committed = true;
  // The backups hold the only old version, so the directory is synced before they are deleted.
  SyncDirectory(pair.json);
  Step(SaveStep::JsonRenamed, pair);
  RemoveQuietly(Pair::Backup(pair.json));
  RemoveQuietly(Pair::Backup(pair.binary));
  Step(SaveStep::BackupDeleted, pair);
}

// Commits the prepared pairs in order; on a failure every pair not yet
// committed is put back as it was. True when all were committed.
bool CommitAll(std::initializer_list<const Pair*> pairs, std::string_view operation) {
  std::size_t done = 0;
  try {
    for (const Pair* pair : pairs) {
      bool committed = false;
      try {
        Commit(*pair, committed);
      } catch (...) {
        // A pair that threw after its commit still counts, since its new files stand.
        if (committed) ++done;
        throw;
      }
      ++done;
    }
    return true;
  } catch (const std::exception& failure) {
    // Works for both kinds of pair: a committed one only loses its leftover backups, while an
    // uncommitted one gets its old files back or loses its temporaries.
    for (const Pair* pair : pairs) Recover(*pair);
    // Suppose there are two pairs and the second fails before its commit: done is 1, not 2, so the
    // result is false, though the first pair keeps its new files. If the second fails after its
    // commit, done is 2 and the save counts as written.
    if (done == pairs.size()) {
      // Only the clean-up after the last commit failed: the new files stand.
      Debug::LogWarning(head + "." + std::string(operation) +
                        ": The files were written, the clean-up failed: " + failure.what());
      return true;
    }
    Debug::LogError(head + "." + std::string(operation) + ": The files could not be written: " + failure.what());
    return false;
  }
}

// A failed preparation leaves the old pairs untouched; its temporaries go.
template <class Prepare>
bool PrepareAll(std::initializer_list<const Pair*> pairs, std::string_view operation, Prepare prepare) {
  try {
    // The callable prepares all the listed pairs before CommitAll swaps the first one, so a write
    // error in the last pair still leaves the earlier pairs as they were.
    prepare();
    return true;
  } catch (const std::exception& failure) {
    Debug::LogError(head + "." + std::string(operation) + ": The files could not be written: " + failure.what());
    for (const Pair* pair : pairs) Recover(*pair);
    return false;
  }
}

// Not a pure query: it first repairs what an interrupted save left behind. When only one of the
// two files exists, that is logged and the ".json" alone decides the answer.
bool PairPresent(const Pair& pair) {
  Recover(pair);
  const bool json = FileThere(pair.json);
  if (json != FileThere(pair.binary)) {
    Debug::LogError(head +
                    ": The path did exist for one of either the binary or the Json file, this is weird, both should "
                    "either exist or not.");
  }
  return json;
}

void DeleteFile(const std::string& path) {
  FUtility::DeleteFile(path);
  Debug::Log(path + " was removed");
}

// The reference name a caller's file name stands for: a bare name, a name
// with the ".json" extension, or the path of a ".json" in the root's
// metadata directory.
std::optional<std::string> ReferenceNameOf(const std::string& fileName, PathType pathType,
                                           const std::string& directoryName) {
  fs::path path(fileName);
  if (path.has_parent_path()) {
    const fs::path metaDirectory =
        ProjectFileManager::GetDirectoryPath(ProjectFileManager::metaDirectoryPath, pathType, directoryName);
    std::error_code error;
    // equivalent compares the directories themselves and not their spelling, so a relative path to
    // the metadata directory matches too. An error yields false and thus no name.
    if (!fs::equivalent(path.parent_path(), metaDirectory, error)) return std::nullopt;
  }
  std::string name = path.filename().string();
  if (name.ends_with(ProjectFileManager::fileJsonExtension)) {
    // For "B1.json" the length goes from 7 to 2, leaving "B1". Only one extension is cut, so
    // "B1.json.json" becomes "B1.json", whose dot the name check then refuses.
    name.resize(name.size() - std::string_view(ProjectFileManager::fileJsonExtension).size());
  }
  return name;
}

}  // namespace

bool ProjectFileManager::IsValidReferenceName(std::string_view referenceName) {
  return !referenceName.empty() && std::all_of(referenceName.begin(), referenceName.end(), [](unsigned char c) {
    // The range test keeps the rule to ASCII whatever the locale is, and the unsigned parameter
    // keeps negative char values away from isalnum. Dots and slashes fail, so a name like "../B1"
    // cannot lead out of its directory.
    return (c < 0x80 && std::isalnum(c)) || c == '_';
  });
}

// Replaces the one hook shared by all saves; an empty function switches it off.
void ProjectFileManager::SetSaveStepHook(SaveStepHook hook) { Hook() = std::move(hook); }

// Creates the root first and the subdirectory second, since the second lies inside the first.
// Asking for a path therefore has an effect on the disk.
std::string ProjectFileManager::GetDirectoryPath(const std::string& subDirectoryName, PathType pathType,
                                                 const std::string& directoryName) {
  std::string directory = (fs::path(BasePath(pathType)) / directoryName).string();
  FUtility::ConvertStreamingAssetsPath(directory);
  EnsureDirectory(directory);
  std::string subDirectory = (fs::path(directory) / subDirectoryName).string();
  FUtility::ConvertStreamingAssetsPath(subDirectory);
  EnsureDirectory(subDirectory);
  return subDirectory;
}

std::string ProjectFileManager::GetWholeFilePath(const std::string& fileName, const std::string& subDirectoryName,
                                                 const std::string& extension, PathType pathType,
                                                 const std::string& directoryName) {
  // An empty path is the sign of a refused name; callers have to test for it or check the name
  // beforehand.
  if (RefuseName(fileName, "GetWholeFilePath")) return {};
  std::string path = (fs::path(GetDirectoryPath(subDirectoryName, pathType, directoryName)) / fileName).string();
  path += extension;
  FUtility::ConvertStreamingAssetsPath(path);
  return path;
}

std::string ProjectFileManager::GetExistingWholeFilePath(const std::string& fileName,
                                                         const std::string& subDirectoryName,
                                                         const std::string& extension, PathType pathType,
                                                         const std::string& directoryName) {
  std::string path = GetWholeFilePath(fileName, subDirectoryName, extension, pathType, directoryName);
  // A missing file is only logged and the path is returned all the same, so the caller must still
  // test for the file before using it.
  if (!path.empty() && !FileThere(path)) {
    Debug::LogError("You tried getting " + path + ", but it didn't exist in your files.");
  }
  return path;
}

bool ProjectFileManager::ProjectMetaDataExists(const std::string& referenceName, PathType pathType,
                                               const std::string& directoryName) {
  if (RefuseName(referenceName, "ProjectMetaDataExists")) return false;
  return PairPresent(MetaPair(referenceName, pathType, directoryName));
}

bool ProjectFileManager::ProjectExists(const std::string& referenceName, PathType pathType,
                                       const std::string& directoryName) {
  if (RefuseName(referenceName, "ProjectExists")) return false;
  return PairPresent(ProjectPair(referenceName, pathType, directoryName));
}

bool ProjectFileManager::HoldsLostInstances(std::string_view json) {
  // With exceptions switched off, a text that does not parse gives a discarded value. That is no
  // object, so a broken document counts as lost and is not stored.
  const Json document = Json::parse(json, nullptr, false);
  if (!document.is_object()) return true;
  const auto tables = document.find("resourceDict");
  // A document without a scene table has no instances to lose and passes.
  if (tables == document.end() || !tables->is_object()) return false;
  const auto scenes = tables->find("Scene");
  if (scenes == tables->end() || !scenes->is_array()) return false;
  for (const Json& scene : *scenes) {
    if (!scene.is_object() || !scene.contains("instances") || !scene["instances"].is_array()) continue;
    for (const Json& instance : scene["instances"]) {
      if (!instance.is_object() || !instance.contains("gameObject")) continue;
      const Json& object = instance["gameObject"];
      // An instance such as {"gameObject": {"none": true}} is enough to condemn the whole
      // document; the value behind "none" does not matter.
      if (object.is_object() && object.contains("none")) return true;
    }
  }
  return false;
}

bool ProjectFileManager::SaveAndStoreProject(Edit::Project* project, PathType pathType,
                                             const std::string& directoryName, bool compressed) {
  if (!project) {
    Debug::Log(head + ": You tried saving a null project, returning.");
    return false;
  }
  const std::shared_ptr<ProjectMetaData> metaData = project->GetProjectMetaData(false);
  if (!metaData) {
    Debug::LogError(head + ": The project that you tried saving didn't have a project meta data.");
    return false;
  }
  // The file names come from the metadata, so a project with a different name would be stored
  // under a name that is not its own.
  if (project->GetReferenceName() != metaData->referenceName) {
    Debug::LogError(head +
                    ": There was a mismatch between the project and the project meta data reference name. Maybe they "
                    "were created wrong from the beginning.");
    return false;
  }
  if (compressed) {
    Debug::LogError(head + ".SaveAndStoreProject: Compressed project files are not supported.");
    return false;
  }
  if (RefuseName(metaData->referenceName, "SaveAndStoreProject")) return false;
  // Checked before anything on disk is touched. A scene that lost its instances would otherwise
  // overwrite the good copy with an empty one.
  for (const Play::Scene* scene : project->GetAllResources<Play::Scene>()) {
    if (scene != nullptr && scene->LostInstances()) {
      Debug::LogError(head +
                      ".SaveAndStoreProject: A scene lost its instances in a failed state load; the stored "
                      "project is kept.");
      return false;
    }
  }
  const Pair projectPair = ProjectPair(metaData->referenceName, pathType, directoryName);
  const Pair metaPair = MetaPair(metaData->referenceName, pathType, directoryName);
  // Has to come before the preparation: if an old save left only a backup of the ".json", Commit
  // would take this for a first save and make no new backup.
  Recover(projectPair);
  Recover(metaPair);

  const bool prepared = PrepareAll({&projectPair, &metaPair}, "SaveAndStoreProject", [&] {
    std::string json;
    {
      // The blobs go straight to the file as the project writes them.
      BinaryCollectionStream store(Pair::Temporary(projectPair.binary), false, BinaryCollectionStream::FileMode::Create,
                                   BinaryCollectionStream::FileAccess::Write);
      // Fills the json string while the blobs go to the store, so the document is complete only
      // after this call.
      project->Save(json, store, projectFileFlag);
      store.Stream().Sync();
      store.Destroy();
    }
    Step(SaveStep::BinaryWritten, projectPair);
    // The blob's temporary is already written by now. The exception ends in PrepareAll, which
    // deletes it again and leaves the stored pair alone.
    if (HoldsLostInstances(json)) {
      throw std::runtime_error("A scene instance lost its game object; the stored project is kept.");
    }
    WriteSynced(Pair::Temporary(projectPair.json), AsBytes(json));
    Step(SaveStep::JsonWritten, projectPair);
    std::string metaJson;
    std::vector<std::uint8_t> metaBytes;
    metaData->Save(metaJson, metaBytes);
    PrepareFromMemory(metaPair, metaJson, metaBytes);
  });
  // Nothing is committed unless both pairs were prepared. The project goes first: if a new
  // project's save stops between the two commits, it leaves a project without metadata, not
  // metadata without a project, which LoadProjectMetaDataList would delete.
  return prepared && CommitAll({&projectPair, &metaPair}, "SaveAndStoreProject");
}

// Takes a project that is already serialised and stores the text and bytes as given, in the user's
// persistent root. Preparation and commit run as in SaveAndStoreProject.
bool ProjectFileManager::StoreProject(ProjectMetaData& metaData, const std::string& json,
                                      std::span<const std::uint8_t> bytes) {
  if (RefuseName(metaData.referenceName, "StoreProject")) return false;
  const Pair projectPair = ProjectPair(metaData.referenceName, PathType::PERSISTENT, ownFilesDirectoryPath);
  const Pair metaPair = MetaPair(metaData.referenceName, PathType::PERSISTENT, ownFilesDirectoryPath);
  Recover(projectPair);
  Recover(metaPair);
  const bool prepared = PrepareAll({&projectPair, &metaPair}, "StoreProject", [&] {
    PrepareFromMemory(projectPair, json, bytes);
    std::string metaJson;
    std::vector<std::uint8_t> metaBytes;
    metaData.Save(metaJson, metaBytes);
    PrepareFromMemory(metaPair, metaJson, metaBytes);
  });
  return prepared && CommitAll({&projectPair, &metaPair}, "StoreProject");
}

// Replaces the metadata pair alone; the project pair under the same name is neither read nor
// changed.
bool ProjectFileManager::SaveAndStoreProjectMetaData(ProjectMetaData& metaData, PathType pathType,
                                                     const std::string& directoryName) {
  if (RefuseName(metaData.referenceName, "SaveAndStoreProjectMetaData")) return false;
  const Pair metaPair = MetaPair(metaData.referenceName, pathType, directoryName);
  Recover(metaPair);
  const bool prepared = PrepareAll({&metaPair}, "SaveAndStoreProjectMetaData", [&] {
    std::string metaJson;
    std::vector<std::uint8_t> metaBytes;
    metaData.Save(metaJson, metaBytes);
    PrepareFromMemory(metaPair, metaJson, metaBytes);
  });
  return prepared && CommitAll({&metaPair}, "SaveAndStoreProjectMetaData");
}

bool ProjectFileManager::FetchProjectFromFile(const ProjectMetaData& metaData, Json& json,
                                              std::unique_ptr<BinaryCollection>& collection, PathType pathType,
                                              const std::string& directoryName, bool compressed) {
  return FetchProjectFromFile(metaData.referenceName, json, collection, pathType, directoryName, compressed);
}

bool ProjectFileManager::FetchProjectFromFile(const std::string& referenceName, Json& json,
                                              std::unique_ptr<BinaryCollection>& collection, PathType pathType,
                                              const std::string& directoryName, bool compressed) {
  // Both outputs are cleared first and the json is filled last, so after a false return the caller
  // holds a null document and no collection.
  json = Json();
  collection.reset();
  if (compressed) {
    Debug::LogError(head + ".FetchProjectFromFile: Compressed project files are not supported.");
    return false;
  }
  if (RefuseName(referenceName, "FetchProjectFromFile")) return false;
  // The metadata is not read here but has to exist. Both checks also run Recover, so the paths
  // used below belong to a settled pair.
  if (!ProjectMetaDataExists(referenceName, pathType, directoryName)) {
    Debug::LogError(head + ": Tried loading a project, but the given project meta data didn't exist.");
    return false;
  }
  if (!ProjectExists(referenceName, pathType, directoryName)) {
    Debug::LogError(head +
                    ": Tried loading a project, but there was no corresponding project to the given project "
                    "meta data.");
    return false;
  }
  const Pair pair = ProjectPair(referenceName, pathType, directoryName);
  Json document = Json::parse(FUtility::ReadText(pair.json, true), nullptr, false);
  if (document.is_discarded()) {
    Debug::LogError(head + ".FetchProjectFromFile: The project document of " + referenceName + " does not parse.");
    return false;
  }
  try {
    // The collection is opened on the blob file itself, not on a copy read into memory here.
    collection = std::make_unique<BinaryCollectionStream>(pair.binary, false, BinaryCollectionStream::FileMode::Open,
                                                          BinaryCollectionStream::FileAccess::Read);
  } catch (const std::exception& failure) {
    Debug::LogError(head + ".FetchProjectFromFile: The blob file of " + referenceName +
                    " could not be opened: " + failure.what());
    return false;
  }
  json = std::move(document);
  return true;
}

bool ProjectFileManager::CopyProjectAndProjectMetaData(const std::string& sourceReferenceName, PathType sourcePathType,
                                                       const std::string& sourceDirectoryName,
                                                       const std::string& targetReferenceName, PathType targetPathType,
                                                       const std::string& targetDirectoryName) {
  if (RefuseName(sourceReferenceName, "CopyProjectAndProjectMetaData") ||
      RefuseName(targetReferenceName, "CopyProjectAndProjectMetaData")) {
    return false;
  }
  // The two existence checks also recover the source pairs, which is why only the target pairs are
  // recovered explicitly below.
  if (!ProjectMetaDataExists(sourceReferenceName, sourcePathType, sourceDirectoryName)) {
    Debug::LogError(head + ": Tried coping a project, but the given source project meta data didn't exist.");
    return false;
  }
  if (!ProjectExists(sourceReferenceName, sourcePathType, sourceDirectoryName)) {
    Debug::LogError(head + ": Tried coping a project, but the given source project didn't exist.");
    return false;
  }
  const Pair sourceProject = ProjectPair(sourceReferenceName, sourcePathType, sourceDirectoryName);
  const Pair sourceMeta = MetaPair(sourceReferenceName, sourcePathType, sourceDirectoryName);
  const Pair targetProject = ProjectPair(targetReferenceName, targetPathType, targetDirectoryName);
  const Pair targetMeta = MetaPair(targetReferenceName, targetPathType, targetDirectoryName);
  Recover(targetProject);
  Recover(targetMeta);
  // Both pairs are copied to temporaries before either target is swapped, so a failed copy leaves
  // an existing target project as it was.
  const bool prepared = PrepareAll({&targetProject, &targetMeta}, "CopyProjectAndProjectMetaData", [&] {
    PrepareFromCopy(sourceProject, targetProject);
    PrepareFromCopy(sourceMeta, targetMeta);
  });
  return prepared && CommitAll({&targetProject, &targetMeta}, "CopyProjectAndProjectMetaData");
}

void ProjectFileManager::LoadProjectMetaDataList(MetaDataList& list, PathType pathType,
                                                 const std::string& directoryName) {
  list.clear();
  // Must run before the listing: a pair whose ".json" exists only as a backup would not match the
  // pattern below and would be missing from the list.
  RecoverAll(pathType, directoryName);
  const std::string directory = GetDirectoryPath(metaDirectoryPath, pathType, directoryName);
  for (const std::string& file : FUtility::GetFiles(directory, std::string("*") + fileJsonExtension)) {
    const std::string fileReferenceName = fs::path(file).stem().string();
    if (!IsValidReferenceName(fileReferenceName)) {
      Debug::LogWarning(head + ".LoadProjectMetaDataList: Skipping " + file +
                        ": its name is not a valid reference name.");
      continue;
    }
    std::shared_ptr<ProjectMetaData> metaData;
    LoadProjectMetaData(fileReferenceName, metaData, pathType, directoryName);
    if (!metaData) continue;  // unreadable: logged, and its files are kept
    // Other methods build paths from the name inside the metadata, so an entry whose file is named
    // differently would lead them to other files.
    if (metaData->referenceName != fileReferenceName) {
      Debug::LogWarning(head + ".LoadProjectMetaDataList: Skipping " + file + ": it holds the reference name \"" +
                        metaData->referenceName + "\".");
      continue;
    }
    // Metadata whose project is gone, for example after a removal that stopped halfway, is deleted
    // below and does not enter the list.
    if (ProjectExists(fileReferenceName, pathType, directoryName)) {
      list.push_back(std::move(metaData));
      continue;
    }
    Debug::Log(head + ".LoadProjectMetaDataList: Removing mismatch project meta data file (" + fileReferenceName + ")");
    const Pair pair = MetaPair(fileReferenceName, pathType, directoryName);
    DeleteFile(pair.json);
    DeleteFile(pair.binary);
  }
}

bool ProjectFileManager::LoadProjectMetaData(const std::string& fileName, std::shared_ptr<ProjectMetaData>& metaData,
                                             PathType pathType, const std::string& directoryName) {
  metaData.reset();
  const std::optional<std::string> referenceName = ReferenceNameOf(fileName, pathType, directoryName);
  // No name comes back only for a path with a foreign directory. The original text is then
  // checked, and its slash gets it refused, so the dereference below always finds a value.
  if (RefuseName(referenceName.value_or(fileName), "LoadProjectMetaData")) return false;
  const Pair pair = MetaPair(*referenceName, pathType, directoryName);
  Recover(pair);
  // A missing file is an ordinary answer here and is not logged, unlike unreadable contents
  // further down.
  if (!FileThere(pair.json) || !FileThere(pair.binary)) return false;
  try {
    const std::string json = FUtility::ReadText(pair.json, true);
    // A blob that yields no data is passed on as empty bytes, leaving it to the metadata
    // constructor to accept or reject them.
    const std::vector<std::uint8_t> bytes = FUtility::ReadBinary(pair.binary).value_or(std::vector<std::uint8_t>{});
    metaData = std::make_shared<ProjectMetaData>(json, bytes);
  } catch (const std::exception& failure) {
    Debug::LogError(head + ".LoadProjectMetaData: The project meta data " + pair.json +
                    " could not be read: " + failure.what());
    return false;
  }
  // The base name may stand anywhere in the reference name, not just at its start.
  if (metaData->referenceName.empty() || metaData->referenceName.find(baseReferenceName) == std::string::npos) {
    Debug::LogError("We tried loading a projectmetadata but something went wrong. The data seem to be incorrect.");
    return false;
  }
  return true;
}

void ProjectFileManager::RemoveProjectMetaData(const ProjectMetaData& metaData, PathType pathType,
                                               const std::string& directoryName) {
  if (RefuseName(metaData.referenceName, "RemoveProjectMetaData")) return;
  if (!ProjectMetaDataExists(metaData.referenceName, pathType, directoryName)) {
    Debug::LogError(head + ": Tried removing a project meta data but it did not exist.");
    return;
  }
  const Pair pair = MetaPair(metaData.referenceName, pathType, directoryName);
  // The ".json" goes first: once it is gone the pair counts as absent, even if deleting the blob
  // fails.
  DeleteFile(pair.json);
  DeleteFile(pair.binary);
}

void ProjectFileManager::RemoveProjectAndProjectMetaData(const ProjectMetaData& metaData, PathType pathType,
                                                         const std::string& directoryName) {
  if (RefuseName(metaData.referenceName, "RemoveProjectAndProjectMetaData")) return;
  if (!ProjectMetaDataExists(metaData.referenceName, pathType, directoryName)) return;
  // Only logged, with no return: whatever is left of the project and its metadata is still
  // removed.
  if (!ProjectExists(metaData.referenceName, pathType, directoryName)) {
    Debug::LogError(head +
                    ": Tried removing a project, the project meta data existed but the project didn't in memory. "
                    "Something has gone wrong before.");
  }
  // The project files go before the metadata. If the removal stops in between, the metadata
  // without a project is cleared by the next LoadProjectMetaDataList.
  for (const char* extension : {fileJsonExtension, fileBinaryExtension}) {
    const std::string path =
        GetExistingWholeFilePath(metaData.referenceName, projectDirectoryPath, extension, pathType, directoryName);
    // The path comes back even when the file is missing, hence this second test before deleting.
    if (FileThere(path)) DeleteFile(path);
  }
  RemoveProjectMetaData(metaData, pathType, directoryName);
}

void ProjectFileManager::RemoveAllProjects(PathType pathType, const std::string& directoryName) {
  // Metadata goes first, so a run that stops halfway leaves projects that no longer appear in the
  // list.
  for (const char* subDirectory : {metaDirectoryPath, projectDirectoryPath}) {
    // No pattern is passed and no name is checked, so the deletion is not limited to complete
    // pairs.
    for (const std::string& file : FUtility::GetFiles(GetDirectoryPath(subDirectory, pathType, directoryName))) {
      DeleteFile(file);
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
