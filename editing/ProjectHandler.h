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

#include <functional>
#include <memory>
#include <string>

#include "editing/ProjectFileManager.h"
#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectHandler {
public:
  using ProjectPtr = std::shared_ptr<Edit::Project>;
  // Given the loaded project, or none when its load failed.
  using FinishedCallback = std::function<void(ProjectPtr)>;
  using PathType = ProjectFileManager::PathType;

  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ProjectHandler";
  static constexpr const char* standardAssetsIdentifier = "Standard";
  static constexpr const char* loadStopwatch = "Load project";
  static constexpr const char* loadingText = "Drawing the world...";

  class Coroutines;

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
  // Stops every load and destroys a kept recycled project (tests, shutdown).
  static void ResetForTests();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
