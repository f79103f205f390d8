#include "editing/Commands/AddInstance.h"

#include "editing/Instance.h"
#include "level/Instance.h"
#include "level/Scene.h"

namespace TambleEngine::Edit::Commands {

AddInstance::AddInstance(Play::Instance& instance)
    : InstanceCommand(instance), jInstance(instance.Serialize(bc, SerializeAttribute::Flag::Edit)) {}

void AddInstance::Execute() {
  Play::Scene* scene = FindScene(fullClassName);
  if (scene == nullptr) return;
  auto made = std::make_unique<Edit::Instance>(*scene);
  // Read inside the scene, so that its blueprint handle reaches the project,
  // but listed only once its guid is known: the list is kept in guid order.
  made->SetScene(scene);
  made->Deserialize(jInstance, bc, SerializeAttribute::Flag::Edit);
  made->SetScene(nullptr);
  if (Play::Instance* added = scene->AddToInstanceList(std::move(made))) added->Initialize();
}

void AddInstance::Revert() {
  if (Play::Instance* instance = FindInstance(fullClassName)) instance->Remove(false);
}

}  // namespace TambleEngine::Edit::Commands
