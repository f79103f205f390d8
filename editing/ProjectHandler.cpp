#include "editing/ProjectHandler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectHandlerCoroutines.h"
#include "editing/ProjectMetaData.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/BinaryCollectionStream.h"
#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "foundation/Diagnostics.h"
#include "foundation/Engine.h"
#include "level/LevelCheck.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/Scene.h"
#include "platform/engine/SceneObject.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Platform::Engine::Routine;
using Platform::Engine::RoutineHandle;
using ProjectPtr = ProjectHandler::ProjectPtr;
using FinishedCallback = ProjectHandler::FinishedCallback;

// What the store knows of one loading project.
struct Entry {
  ProjectPtr project;
  // The running routines, each named once its start has returned.
  std::vector<std::shared_ptr<RoutineHandle>> routines;
  // Told of a failed load, with no project.
  FinishedCallback failed;
  // The load began the loading screen it shows, and ends it.
  bool ownsLoadingScreen = false;
};

struct State {
  std::vector<Entry> coroutineDict;
  ProjectPtr standardAssetsProject;
};

State& Store() {
  static State state;
  return state;
}

Entry* Find(const Edit::Project* project) {
  auto& entries = Store().coroutineDict;
  const auto found =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.project.get() == project; });
  return found == entries.end() ? nullptr : &*found;
}

Entry& Track(const ProjectPtr& project) {
  if (Entry* entry = Find(project.get())) return *entry;
  Store().coroutineDict.push_back(Entry{project, {}, {}, false});
  return Store().coroutineDict.back();
}

void Untrack(const Edit::Project* project) {
  std::erase_if(Store().coroutineDict, [&](const Entry& entry) { return entry.project.get() == project; });
}

// Takes the project's entry out and stops its routines (one of them may be
// the caller: it ends once its current step returns).
std::optional<Entry> TakeAndStop(const Edit::Project* project) {
  auto& entries = Store().coroutineDict;
  const auto found =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.project.get() == project; });
  if (found == entries.end()) return std::nullopt;
  Entry entry = std::move(*found);
  entries.erase(found);
  for (const auto& handle : entry.routines) {
    if (*handle) Utility::Coroutine::StopCoroutine(*handle, false);
  }
  return entry;
}

void DestroyWithoutRecycling(Edit::Project& project) {
  if (!project.IsDestroyed()) project.Destroy(false);
}

// A failure ends the project's load and nothing else.
void FailLoad(const Edit::Project* project, const std::string& reason) {
  Debug::LogError(std::string(ProjectHandler::className) + ".LoadProject: The project could not be loaded: " + reason);
  std::optional<Entry> entry = TakeAndStop(project);
  if (!entry) return;
  if (entry->ownsLoadingScreen) {
    LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
  }
  DestroyWithoutRecycling(*entry->project);
  if (entry->failed) entry->failed(nullptr);
}

// What a finished callback throws is the game's fault, not the document's:
// it takes the fatal path instead of failing the load that already ended.
class CallbackFault : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

void CallBack(const FinishedCallback& finished, const ProjectPtr& project) {
  try {
    finished(project);
  } catch (const CallbackFault&) {
    throw;
  } catch (const std::exception& failure) {
    throw CallbackFault(std::string(ProjectHandler::className) + ": A finished callback threw: " + failure.what());
  }
}

// Runs the routine and turns what it throws into the end of its project's
// load: a document from another player must not become a fatal error.
Routine Guarded(Routine routine, const Edit::Project* project) {
  std::string reason;
  try {
    co_await std::move(routine);
    co_return;
  } catch (const CallbackFault&) {
    throw;
  } catch (const std::exception& failure) {
    reason = failure.what();
  } catch (...) {
    reason = "Unknown exception.";
  }
  FailLoad(project, reason);
}

// Keeps a routine's handle in its project's entry from its start to its end.
Routine Tracked(Routine routine, const Edit::Project* project, std::shared_ptr<RoutineHandle> self) {
  co_await std::move(routine);
  if (Entry* entry = Find(project)) {
    std::erase(entry->routines, self);
    if (entry->routines.empty()) Untrack(project);
  }
}

// A wait that always ends the frame, also under the frame budget.
Platform::Engine::Wait WaitOneFrame() {
  static const auto ready = [] { return true; };
  return Platform::Engine::Until(ready);
}

void ShowProgress(float progress) {
  // Never NaN or infinite, whatever the counts.
  const float shown = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
  LoadingScreenManager::HandleLoading(shown, "");
}

float Share(int counter, int count) {
  if (count <= 1) return counter > 0 ? 1.0f : 0.0f;
  return static_cast<float>(counter) / static_cast<float>(count - 1);
}

int CountResources(const Json& resources) {
  int count = 0;
  for (const auto& [id, list] : resources.items()) {
    if (list.is_array()) count += static_cast<int>(list.size());
  }
  return count;
}

// Destroys a merge source that is still alive when the merge ends early,
// after stopping its own load if that still runs.
struct SourceEnd {
  ProjectPtr project;
  SourceEnd() = default;
  SourceEnd(const SourceEnd&) = delete;
  SourceEnd& operator=(const SourceEnd&) = delete;
  ~SourceEnd() {
    if (!project) return;
    TakeAndStop(project.get());
    DestroyWithoutRecycling(*project);
  }
};

Routine LoadIE(ProjectPtr project, Json json, std::unique_ptr<BinaryCollection> collection, FinishedCallback finished,
               bool initializeResources) {
  using Manager = LoadingScreenManager;
  const bool screenShowing = Manager::IsShowingLoadingScreen();
  if (Entry* entry = Find(project.get()); entry != nullptr && !screenShowing) entry->ownsLoadingScreen = true;
  Manager::BeginLoading(ProjectHandler::loadingText, Manager::LoadingType::FULLSCREEN, true, 0.0f, true);

  Play::LevelDocument::RequireObject(json, std::string(ProjectHandler::className) + ".InitProject",
                                     "The project document");
  static const Json noResources = Json::object();
  const auto tables = json.find("resourceDict");
  const Json& resources = tables != json.end() ? *tables : noResources;
  Play::LevelDocument::RequireObject(resources, std::string(ProjectHandler::className) + ".InitProject",
                                     "\"resourceDict\"");
  const int count = CountResources(resources);
  ShowProgress(0);
  co_await WaitOneFrame();

  for (int counter = 0;; ++counter) {
    if (project->DeserializeResources(resources, *collection, 1)) break;
    ShowProgress(Share(counter, count));
    co_await Platform::Engine::NextFrame();
  }
  ShowProgress(1);
  co_await WaitOneFrame();

  ShowProgress(0);
  co_await WaitOneFrame();
  Play::Project::ProgressCallback progress = [](float value) { ShowProgress(value); };
  Routine finalizing = project->FinalizeDeserializationIE(json, *collection, initializeResources, progress);
  co_await std::move(finalizing);
  ShowProgress(1);
  co_await WaitOneFrame();

  collection->Destroy();
  collection.reset();
  if (!screenShowing) Manager::EndLoading(Manager::EndLoadingType::ONLYOVERRIDEABLE);
  if (Entry* entry = Find(project.get())) entry->ownsLoadingScreen = false;
  CallBack(finished, project);
}

Routine MergeIE(ProjectPtr project, FinishedCallback finished, std::string identifier) {
  // Taken at once: a recycled source serves one merge only, also when the
  // merge is stopped before it used it.
  SourceEnd source;
  source.project = std::exchange(Store().standardAssetsProject, nullptr);
  if (!source.project) {
    std::string jsonText;
    std::unique_ptr<BinaryCollectionStream> collection;
    TambleEngine::Utility::Engine::GetStandardAssetData(identifier, jsonText, collection);
    co_await Platform::Engine::NextFrame();

    Json json = Play::LevelDocument::Parse(jsonText);
    source.project = std::make_shared<Edit::Project>(false);
    auto loaded = std::make_shared<std::optional<ProjectPtr>>();
    Track(source.project).failed = [loaded](ProjectPtr) { *loaded = ProjectPtr(); };
    ProjectHandler::Coroutines::InitProject(
        source.project, identifier, std::move(json), std::move(collection),
        [loaded](ProjectPtr done) { *loaded = std::move(done); }, true);
    const auto ended = [loaded] { return loaded->has_value(); };
    co_await Platform::Engine::Until(ended);
    if (!**loaded) throw Play::LevelFormatError("The standard assets \"" + identifier + "\" could not be loaded.");
  }
  // The guard keeps the source until the merge has destroyed it.
  Routine merging = project->ReplaceAssetIE(source.project, identifier);
  co_await std::move(merging);
  // Only now can every reference be checked: a downloaded level that still
  // names what neither it nor the standard assets hold ends its own load.
  Play::LevelCheck::Check(*project, false);

  Routine initializing = project->InitializeResourcesIE();
  co_await std::move(initializing);
  CallBack(finished, project);
}

void LogLoadTime() {
  Debug::Log("Load project time: " +
             std::to_string(Diagnostics::GetStopwatchTime(ProjectHandler::loadStopwatch, false)));
}

// The names under "usedResources"; anything else there is left out.
std::vector<std::string> UsedResources(const Json& document) {
  std::vector<std::string> names;
  if (!document.is_object()) return names;
  const auto used = document.find("usedResources");
  if (used == document.end() || !used->is_array()) return names;
  for (const Json& name : *used) {
    if (name.is_string()) names.push_back(name.get<std::string>());
  }
  return names;
}

}  // namespace

// --- Coroutines ---

void ProjectHandler::Coroutines::RunRoutine(const ProjectPtr& project, Routine routine) {
  Track(project);
  auto self = std::make_shared<RoutineHandle>();
  const RoutineHandle started = Utility::Coroutine::SafeStartCoroutine(
      Tracked(Guarded(std::move(routine), project.get()), project.get(), self), false, true);
  if (!started) {
    // No routine host: the load would never end.
    FailLoad(project.get(), "The load routine could not be started.");
    return;
  }
  Entry* entry = Find(project.get());
  if (entry == nullptr) return;
  if (started.IsRunning()) {
    *self = started;
    entry->routines.push_back(self);
  } else if (entry->routines.empty()) {
    // Ended within the call.
    Untrack(project.get());
  }
}

void ProjectHandler::Coroutines::InitProject(const ProjectPtr& project, const std::string&, Json json,
                                             std::unique_ptr<BinaryCollection> collection, FinishedCallback finished,
                                             bool initializeResources) {
  RunRoutine(project,
             LoadIE(project, std::move(json), std::move(collection), std::move(finished), initializeResources));
}

void ProjectHandler::Coroutines::ReplaceAssets(const ProjectPtr& project, FinishedCallback finished,
                                               const std::string& identifier, std::vector<std::string>) {
  // Every standard asset is merged whatever the list names: a project may
  // refer to one its list leaves out.
  RunRoutine(project, MergeIE(project, std::move(finished), identifier));
}

// --- ProjectHandler ---

bool ProjectHandler::FetchAndLoadProject(ProjectPtr& project, const std::string& referenceName,
                                         bool includeStandardAssets, FinishedCallback finished, PathType pathType,
                                         const std::string& directoryName) {
  project.reset();
  std::shared_ptr<ProjectMetaData> metaData;
  ProjectFileManager::LoadProjectMetaData(referenceName, metaData, pathType, directoryName);
  if (!metaData) {
    Debug::LogError(std::string(className) +
                    ": Tried loading a project, but the given project meta data didn't exist.");
    return false;
  }
  Json json;
  std::unique_ptr<BinaryCollection> collection;
  if (!ProjectFileManager::FetchProjectFromFile(referenceName, json, collection, pathType, directoryName)) return false;
  project = std::make_shared<Edit::Project>(true);
  project->SetProjectMetaData(metaData);
  return LoadProject(project, referenceName, std::move(json), std::move(collection), includeStandardAssets, false,
                     std::move(finished));
}

bool ProjectHandler::LoadProject(const ProjectPtr& project, const std::string& projectName, Json json,
                                 std::unique_ptr<BinaryCollection> collection, bool includeStandardAssets,
                                 bool onlyUsed, FinishedCallback finished) {
  if (!project) {
    Debug::LogError(std::string(className) + ".LoadProject: There is no project to load into.");
    return false;
  }
  Diagnostics::StartStopwatch(loadStopwatch);
  if (!finished) finished = [](ProjectPtr) {};
  std::vector<std::string> used;
  if (onlyUsed) used = UsedResources(json);
  Track(project).failed = finished;
  if (includeStandardAssets) {
    Coroutines::InitProject(
        project, projectName, std::move(json), std::move(collection),
        [finished, used](ProjectPtr loaded) {
          Coroutines::ReplaceAssets(
              loaded,
              [finished](ProjectPtr merged) {
                LogLoadTime();
                finished(std::move(merged));
              },
              standardAssetsIdentifier, used);
        },
        false);
  } else {
    Coroutines::InitProject(
        project, projectName, std::move(json), std::move(collection),
        [finished](ProjectPtr loaded) {
          LogLoadTime();
          TambleEngine::Utility::Device::ClearUnusedMemory();
          finished(std::move(loaded));
        },
        true);
  }
  return true;
}

bool ProjectHandler::LoadProject(const std::string& referenceName, bool includeStandardAssets,
                                 FinishedCallback finished, PathType pathType, const std::string& directoryName) {
  ProjectPtr project;
  return FetchAndLoadProject(project, referenceName, includeStandardAssets, std::move(finished), pathType,
                             directoryName);
}

bool ProjectHandler::LoadingProject() { return !Store().coroutineDict.empty(); }

void ProjectHandler::StopAllProjectCoroutines() {
  // A stopped load never finished its merge: its project still holds
  // placeholders where the standard assets belong and must not become the
  // next merge's source.
  while (!Store().coroutineDict.empty()) {
    const Edit::Project* project = Store().coroutineDict.front().project.get();
    if (std::optional<Entry> entry = TakeAndStop(project)) DestroyWithoutRecycling(*entry->project);
  }
}

void ProjectHandler::RecycleStandardAssets(Edit::Project& project) {
  // A project still loading holds placeholders where the standard assets
  // belong, and one nobody shares cannot be kept: neither becomes a source,
  // both are released at once so that nothing is left half kept.
  if (Find(&project) != nullptr) {
    TakeAndStop(&project);
    DestroyWithoutRecycling(project);
    return;
  }
  ProjectPtr kept = project.weak_from_this().lock();
  if (!kept) {
    Debug::LogWarning(std::string(className) +
                      ".RecycleStandardAssets: Only a shared project can be kept for reuse; it is destroyed.");
    DestroyWithoutRecycling(project);
    return;
  }
  if (auto scenes = project.GetAllResources<Play::Scene>(); !scenes.empty()) {
    Play::Scene& scene = *scenes.front();
    project.RemoveActiveScene(scene);
    scene.Clear();
    project.RemoveResourceReference(scene);
  }
  // Kept for the next project, also one opened after a scene change: its
  // objects must not go with the scene they were made in.
  if (auto* native = dynamic_cast<DataType::Native::GameObject*>(project.GetGameObject())) {
    if (Platform::Engine::SceneObject* root = native->GetGameObject()) {
      if (root->Parent() != nullptr) root->SetParent(nullptr);
      root->KeepAcrossSceneLoads();
    }
  }
  ProjectPtr previous = std::exchange(Store().standardAssetsProject, std::move(kept));
  if (previous && previous.get() != &project) DestroyWithoutRecycling(*previous);
}

bool ProjectHandler::HoldsRecycledProject() { return Store().standardAssetsProject != nullptr; }

void ProjectHandler::ReleaseAll() {
  StopAllProjectCoroutines();
  if (ProjectPtr kept = std::exchange(Store().standardAssetsProject, nullptr)) DestroyWithoutRecycling(*kept);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
