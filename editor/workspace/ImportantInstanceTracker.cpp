#include "editor/workspace/ImportantInstanceTracker.h"

#include "editing/Project.h"
#include "editor/workspace/EditorManager.h"
#include "level/Instance.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface::Editor {

ImportantInstanceTracker* ImportantInstanceTracker::Instance() {
  return Platform::Engine::World::FindComponent<ImportantInstanceTracker>(true);
}

void ImportantInstanceTracker::Init() {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  tracker->GetSceneObject().SetActive(true);
  if (Edit::Project* project = EditorManager::EditingProject()) {
    if (Play::Instance* player = project->FindInstance(std::string("Player"))) tracker->playerGUID = player->GetGUID();
    if (Play::Instance* goal = project->FindInstance(std::string("Goal"))) tracker->goalGUID = goal->GetGUID();
  }
  if (!tracker->isInit) Clear();
  tracker->isInit = true;
}

void ImportantInstanceTracker::Clear() {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  tracker->playerKey = GraphicKey::NORMAL;
  tracker->goalKey = GraphicKey::NORMAL;
}

void ImportantInstanceTracker::UpdateCall() {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  Edit::Project* project = EditorManager::EditingProject();
  const bool show = EditorManager::Mode() != EditorManager::EditorMode::PLAY && tracker->isInit &&
                    tracker->playerGUID && tracker->goalGUID && tracker->isActive && project &&
                    project->FindInstance(*tracker->playerGUID) && project->FindInstance(*tracker->goalGUID);
  tracker->rootShown = show;
}

void ImportantInstanceTracker::SetActive(bool active) {
  if (ImportantInstanceTracker* tracker = Instance()) tracker->isActive = active;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
