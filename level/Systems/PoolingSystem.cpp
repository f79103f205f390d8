#include "level/Systems/PoolingSystem.h"

namespace TambleEngine::Play::Systems {

PoolingSystem::~PoolingSystem() {
  if (!pool.empty()) Destroy();
}

bool PoolingSystem::GetInstance(std::uint32_t blueprintID, std::unique_ptr<DataType::GameObject>& instance) {
  instance.reset();
  const auto list = pool.find(blueprintID);
  if (list == pool.end()) return false;
  // An object whose engine object went while it waited here cannot be
  // shown again: handed out, its instance would stand nowhere and could
  // never be stored.
  while (!list->second.empty()) {
    std::unique_ptr<DataType::GameObject> taken = std::move(list->second.front());
    list->second.erase(list->second.begin());
    if (!taken) continue;
    if (taken->IsCleared()) {
      Discard(*taken);
      continue;
    }
    instance = std::move(taken);
    instance->ResetStates();
    return true;
  }
  return false;
}

void PoolingSystem::Discard(DataType::GameObject& object) {
  // Its engine object is already gone: there is nothing to recycle or
  // destroy, only the scripts to end.
  object.ReleaseScripts();
  object.Clear();
}

void PoolingSystem::RecycleInstance(std::uint32_t blueprintID, std::unique_ptr<DataType::GameObject> instance) {
  if (!instance) return;
  // Nothing is left to reuse once the engine object was destroyed in play.
  if (instance->IsCleared()) {
    Discard(*instance);
    return;
  }
  instance->StopAnimation();
  instance->SetActive(false);
  instance->SetScale(1, 1, 1);
  instance->SetRotation(0, 0, 0);
  pool[blueprintID].push_back(std::move(instance));
}

void PoolingSystem::RemoveInstance(std::uint32_t blueprintID, int index) {
  const auto list = pool.find(blueprintID);
  if (list == pool.end() || index < 0 || static_cast<std::size_t>(index) >= list->second.size()) return;
  std::unique_ptr<DataType::GameObject>& object = list->second[static_cast<std::size_t>(index)];
  if (!object) return;
  object->ReleaseScripts();
  object->Destroy();
  object.reset();
}

void PoolingSystem::Destroy() {
  Clear();
  for (auto& [id, list] : pool) {
    for (std::size_t i = 0; i < list.size(); ++i) RemoveInstance(id, static_cast<int>(i));
  }
  pool.clear();
}

std::size_t PoolingSystem::PooledCount(std::uint32_t blueprintID) const {
  const auto list = pool.find(blueprintID);
  return list == pool.end() ? 0 : list->second.size();
}

}  // namespace TambleEngine::Play::Systems
