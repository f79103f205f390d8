/*
 * Keeps the last reported health in a manager found under the persistent host and passes reports
 * on. The static methods look the manager up on each call, so no pointer to it is kept here.
 * OnHealthChanged is the full path: listeners first, then the stored value, then the broadcast.
 * SetCurrentHealth does only the last two.
 */
#include "play_screen/HealthManager.h"

#include <string>

#include "foundation/Debug.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Kept outside the manager, so a receiver can be set before a manager exists.
HealthManager::EventBroadcast& Broadcast() {
  static HealthManager::EventBroadcast broadcast;
  return broadcast;
}

}  // namespace

HealthManager* HealthManager::Instance() {
  HealthManager* manager = Find();
  if (!manager) {
    Debug::LogError(std::string(shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

HealthManager* HealthManager::Find() {
  for (ScenePersistentObject* object : ScenePersistent::ChildrenObjects()) {
    if (auto* manager = dynamic_cast<HealthManager*>(object)) {
      if (!manager->IsInitialized()) manager->Init();
      return manager;
    }
  }
  return nullptr;
}

void HealthManager::RegisterOnHealthChanged(Listener listener) {
  if (HealthManager* manager = Instance()) manager->onHealthChangedCallbackList.push_back(std::move(listener));
}

void HealthManager::ClearCallbacks() {
  if (HealthManager* manager = Find()) manager->onHealthChangedCallbackList.clear();
}

int HealthManager::GetCurrentHealth() {
  const HealthManager* manager = Instance();
  return manager ? manager->lastSetHealth : 0;
}

void HealthManager::SetCurrentHealth(int health) {
  HealthManager* manager = Instance();
  if (!manager) return;
  manager->lastSetHealth = health;
  // Calling an empty std::function throws, hence the test.
  if (Broadcast()) Broadcast()(FSMHEALTHCHANGEDEVENT);
}

void HealthManager::OnHealthChanged(int newHealth) {
  HealthManager* manager = Instance();
  if (!manager) return;
  // Compared before the new value is stored: on a change from 3 to 2, a listener that calls
  // GetCurrentHealth still reads 3. A second report of 2 skips the listeners.
  if (newHealth != manager->lastSetHealth) {
    // By index: a listener added during the calls is called too.
    for (std::size_t i = 0; i < manager->onHealthChangedCallbackList.size(); ++i) {
      // A copy, because a listener that registers another one can make the vector reallocate
      // during the call.
      const Listener listener = manager->onHealthChangedCallbackList[i];
      if (listener) listener(newHealth);
    }
  }
  SetCurrentHealth(newHealth);
}

void HealthManager::SetEventBroadcast(EventBroadcast broadcast) { Broadcast() = std::move(broadcast); }

}  // namespace TambleEngine::GraphicalInterface
