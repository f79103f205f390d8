#include "progression/ProgressionManagers.h"

#include "progression/Events/EventManager.h"
#include "progression/Notifications/LocalNotificationsManager.h"

namespace TambleEngine::Progression {

void AddManagers(Platform::Engine::SceneObject& host) {
  using Platform::Engine::SceneObject;
  SceneObject::Create(GraphicalInterface::Events::EventManager::className, &host)
      ->AddComponent<GraphicalInterface::Events::EventManager>();
  SceneObject::Create(LocalNotificationsManager::className, &host)->AddComponent<LocalNotificationsManager>();
}

}  // namespace TambleEngine::Progression
