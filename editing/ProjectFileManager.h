// The file layer under the local project store: where projects and their
// metadata lie, and writing, reading, copying, listing and deleting them.
// Every operation takes its root as a path type and a directory name, so the
// player's own projects (persistent storage) and the shipped ones (streaming
// assets, read only) go through the same code. Keeps no state; main thread
// only.
//
// A pair is the ".json" and the ".Binary" file of one reference name in one
// subdirectory, and it is present when its ".json" is. A pair is replaced
// whole or not at all: the new files are written and synced under
// temporary names, the old pair is moved aside as a backup, the new files
// are renamed in with the ".json" last (that rename commits), and the backup
// is deleted. Every operation that looks for a pair first puts back what an
// interrupted save left: a pair whose ".json" is missing beside its backup is
// restored from it, and temporaries and backups beside a complete pair go.
//
// Reference names come from files and from other players, so a path is
// only ever built from a name of letters, digits and "_"; any other name is
// refused with a logged error and nothing is read, written or deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"
#include "foundation/TypeName.h"

namespace TambleEngine {
class ProjectMetaData;
namespace Edit {
class Project;
}
}  // namespace TambleEngine

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectFileManager {
public:
  enum class PathType { PERSISTENT = 0, STREAMING = 1 };
  // The points of a pair save after which an interruption can leave files
  // behind, in order (tests stop a save at each of them).
  enum class SaveStep {
    BinaryWritten,
    JsonWritten,
    JsonMovedAside,
    BinaryMovedAside,
    BinaryRenamed,
    JsonRenamed,
    BackupDeleted,
  };
  // Called after each step with the step and the path of the pair's ".json".
  using SaveStepHook = std::function<void(SaveStep, const std::string&)>;
  using MetaDataList = std::vector<std::shared_ptr<ProjectMetaData>>;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ProjectFileManager>();
  static constexpr const char* baseReferenceName = "B";
  static constexpr const char* fileJsonExtension = ".json";
  static constexpr const char* fileBinaryExtension = ".Binary";
  static constexpr const char* ownFilesDirectoryPath = "ProjectFiles";
  static constexpr const char* campaignFilesDirectoryPath = "CampaignFiles";
  static constexpr const char* tutorialFilesDirectoryPath = "TutorialFiles";
  static constexpr const char* projectDirectoryPath = "ProjectDirectory";
  static constexpr const char* metaDirectoryPath = "ProjectMetaDirectory";
  // Beside a pair file: its new version before it is renamed in, and the
  // old version while the new one is renamed in.
  static constexpr const char* temporaryExtension = ".tmp";
  static constexpr const char* backupExtension = ".bak";
  // Project files leave out the game's standard assets (Edit | NoStandardAssets).
  static constexpr SerializeAttribute::Flag projectFileFlag =
      SerializeAttribute::Flag::Edit | SerializeAttribute::Flag::NoStandardAssets;

  // Letters, digits and "_", at least one.
  static bool IsValidReferenceName(std::string_view referenceName);

  // Base path / directory name / subdirectory name; both directories are made
  // (and logged) when missing.
  static std::string GetDirectoryPath(const std::string& subDirectoryName, PathType pathType,
                                      const std::string& directoryName);
  // GetDirectoryPath / file name + extension; a file name that is not a
  // valid reference name is refused (logged) and gives "".
  static std::string GetWholeFilePath(const std::string& fileName, const std::string& subDirectoryName,
                                      const std::string& extension, PathType pathType,
                                      const std::string& directoryName);
  // The same, logging an error when no file is there.
  static std::string GetExistingWholeFilePath(const std::string& fileName, const std::string& subDirectoryName,
                                              const std::string& extension, PathType pathType,
                                              const std::string& directoryName);

  static bool ProjectMetaDataExists(const std::string& referenceName, PathType pathType,
                                    const std::string& directoryName);
  static bool ProjectExists(const std::string& referenceName, PathType pathType, const std::string& directoryName);

  // Whether a written project document holds a scene instance without its
  // game object ({"none": ""}: its engine object was gone, as after a play
  // test that destroyed it), or is no document: such a project cannot be read
  // back, so a save refuses it and the stored project stays.
  static bool HoldsLostInstances(std::string_view json);
  // Writes the project pair (flags Edit | NoStandardAssets) and the metadata
  // pair. False, with nothing on disk changed, when there is no project or
  // metadata, their reference names differ, or a write fails. The
  // compressed form is not offered: asking for it is refused, as is a
  // project that holds lost instances (above) or a scene emptied by a
  // failed state load.
  static bool SaveAndStoreProject(Edit::Project* project, PathType pathType, const std::string& directoryName,
                                  bool compressed = false);
  // An already serialised project and its metadata into the player's root.
  static bool StoreProject(ProjectMetaData& metaData, const std::string& json, std::span<const std::uint8_t> bytes);
  static bool SaveAndStoreProjectMetaData(ProjectMetaData& metaData, PathType pathType,
                                          const std::string& directoryName);

  // Opens a stored project for loading: its document and a store on its
  // blob file, which the caller owns. False (logged) when either pair is
  // missing, the document does not parse or the blob file cannot be opened.
  static bool FetchProjectFromFile(const std::string& referenceName, Json& json,
                                   std::unique_ptr<BinaryCollection>& collection, PathType pathType,
                                   const std::string& directoryName, bool compressed = false);
  static bool FetchProjectFromFile(const ProjectMetaData& metaData, Json& json,
                                   std::unique_ptr<BinaryCollection>& collection, PathType pathType,
                                   const std::string& directoryName, bool compressed = false);

  // The four files byte for byte; each target pair is replaced whole.
  static bool CopyProjectAndProjectMetaData(const std::string& sourceReferenceName, PathType sourcePathType,
                                            const std::string& sourceDirectoryName,
                                            const std::string& targetReferenceName, PathType targetPathType,
                                            const std::string& targetDirectoryName);

  // Refills the list with the metadata of every complete project under the
  // root. A record that cannot be read, or whose inner reference name is
  // not its file's name, is skipped and its files are kept; a record without
  // a project is deleted.
  static void LoadProjectMetaDataList(MetaDataList& list, PathType pathType, const std::string& directoryName);
  // One metadata pair, by reference name or by the path of its ".json" in
  // the root's metadata directory. The record is handed out when it could be
  // read; the result is false also when its reference name lacks "B".
  static bool LoadProjectMetaData(const std::string& fileName, std::shared_ptr<ProjectMetaData>& metaData,
                                  PathType pathType, const std::string& directoryName);

  static void RemoveProjectMetaData(const ProjectMetaData& metaData, PathType pathType,
                                    const std::string& directoryName);
  static void RemoveProjectAndProjectMetaData(const ProjectMetaData& metaData, PathType pathType,
                                              const std::string& directoryName);
  // Every file directly in both subdirectories; the directories stay.
  static void RemoveAllProjects(PathType pathType, const std::string& directoryName);

  // Test tooling: observes (and may interrupt by throwing) every save step.
  static void SetSaveStepHook(SaveStepHook hook);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
