/*
 * Keeps the list of playing effect objects and moves them out of it when they stop. The list owns
 * an object while it plays; stopping by object passes that ownership to the pool, or destroys the
 * object when the project has no pool. Stopping by id and Clear go through the effect object's own
 * stop instead. Lookups scan the list in the order effects were added.
 */
#include "level/Systems/EffectSystem.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "level/Animation.h"
#include "level/Project.h"
#include "level/Systems/PoolingSystem.h"

namespace TambleEngine::Play::Systems {

EffectSystem::~EffectSystem() {
  // A system dropped without Destroy still releases what it holds.
  for (auto& [effectObject, id] : activeParticleSystems) {
    if (effectObject) effectObject->Destroy();
  }
}

void EffectSystem::PlaySound(DataType::GameObject&, const std::string&) {}

void EffectSystem::PlayParticleSystemLocal(DataType::GameObject&, std::uint32_t, std::uint32_t,
                                           const DataType::Vector3&, const DataType::Vector2&, float, float) {}

void EffectSystem::PlayParticleSystemAtPoint(DataType::GameObject&, std::uint32_t, std::uint32_t,
                                             const DataType::Vector3&, const DataType::Vector2&, float, float) {}

bool EffectSystem::StopParticleSystem(DataType::GameObject& effectObject) {
  const auto entry = std::find_if(activeParticleSystems.begin(), activeParticleSystems.end(),
                                  [&](const ActiveParticleSystem& active) { return active.first.get() == &effectObject; });
  if (entry == activeParticleSystems.end()) {
    Debug::Log(std::string(ClassName()) + ": Couldn't find particle system key. (" + effectObject.GetName() + ")");
    return false;
  }
  // Ownership leaves the list before the erase; otherwise erasing the entry would delete the
  // object that effectObject still refers to.
  std::unique_ptr<DataType::GameObject> stopped = std::move(entry->first);
  activeParticleSystems.erase(entry);
  stopped->SetParent(nullptr);
  stopped->SetActive(false);
  // Read before the call below, because the order in which arguments are initialised is not fixed
  // and stopped could already be empty.
  const std::uint32_t resourceNumber = stopped->GetResourceID();
  if (PoolingSystem* pool = project.GetPoolingSystem()) {
    pool->RecycleInstance(resourceNumber, std::move(stopped));
  } else {
    stopped->Destroy();
  }
  return true;
}

bool EffectSystem::StopParticleSystem(std::uint32_t particleID) {
  DataType::GameObject* effectObject = FindParticleSystem(particleID);
  return effectObject != nullptr && effectObject->StopParticleSystem(project);
}

void EffectSystem::Clear() {
  // Pending automatic stops go first, so none is left waiting for an effect the loop is about to
  // stop.
  ClearAutomaticStop();
  while (!activeParticleSystems.empty()) {
    // The loop advances because a successful stop takes the front entry out of the list; a stop
    // that returned true and left it there would repeat forever. A refusal breaks out for the same
    // reason, as the same front would be tried again.
    if (!activeParticleSystems.front().first->StopParticleSystem(project)) {
      Debug::LogError(std::string(ClassName()) + ": Tried clearing particle system but returned unsuccessful.");
      break;
    }
  }
  // Whatever could not be stopped is released with the list.
  for (auto& [effectObject, id] : activeParticleSystems) effectObject->Destroy();
  activeParticleSystems.clear();
}

void EffectSystem::PlayAnimation(DataType::GameObject& gameObject, std::uint32_t animationResourceNumber) {
  Animation* animation = project.GetResourceFromResourceNr<Animation>(animationResourceNumber);
  if (animation == nullptr) {
    Debug::LogWarning("Couldn't find animation resource.");
    return;
  }
  gameObject.PlayAnimation(animation);
}

// Ids are not checked for duplicates when added, so if two entries share one, the earlier added is
// returned.
DataType::GameObject* EffectSystem::FindParticleSystem(std::uint32_t particleID) const {
  for (const auto& [effectObject, id] : activeParticleSystems) {
    if (id == particleID) return effectObject.get();
  }
  return nullptr;
}

bool EffectSystem::IsPlaying(const DataType::GameObject& effectObject) const {
  return std::any_of(activeParticleSystems.begin(), activeParticleSystems.end(),
                     [&](const ActiveParticleSystem& active) { return active.first.get() == &effectObject; });
}

// The object must not be null: Clear and StopParticleSystem by id call through the stored pointer
// without a check.
void EffectSystem::AddActiveParticleSystem(std::unique_ptr<DataType::GameObject> effectObject,
                                           std::uint32_t particleID) {
  activeParticleSystems.emplace_back(std::move(effectObject), particleID);
}

}  // namespace TambleEngine::Play::Systems
