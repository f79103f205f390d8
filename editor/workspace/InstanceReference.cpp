#include "editor/workspace/InstanceReference.h"

#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editor/workspace/EditorManager.h"
#include "level/Instance.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

bool Placed(const Edit::Scene& scene, const Play::Instance* instance) {
  for (const auto& placed : scene.GetInstanceList()) {
    if (placed.get() == instance) return true;
  }
  return false;
}

}  // namespace

InstanceReference::InstanceReference(Play::Instance* instance) {
  // Only an instance of the scene being edited can be held.
  Edit::Scene* main = ProjectHandler::GetMainScene(EditorManager::EditingProject());
  if (!instance || !main || !Placed(*main, instance) || instance->IsCleared()) return;
  instance_ = instance;
  scene_ = main;
  guid_ = instance->GetGUID();
}

Play::Instance* InstanceReference::Get() const {
  if (!instance_) return nullptr;
  Edit::Scene* main = ProjectHandler::GetMainScene(EditorManager::EditingProject());
  if (!main || main != scene_) return nullptr;
  // Found by address before the instance is touched, so a freed one is never read.
  if (!Placed(*main, instance_) || instance_->IsCleared() || instance_->GetGUID() != guid_) return nullptr;
  return instance_;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
