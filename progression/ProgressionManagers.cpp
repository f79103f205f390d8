/*
 * Creates one object under the host for each persistent manager and attaches the manager to it as
 * a component. Nothing here looks for managers created earlier, so a second call on the same host
 * would add a second set; call it once per host.
 */
#include "progression/ProgressionManagers.h"

#include "progression/CampaignManager.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/DailyLevelManager.h"
#include "progression/Events/EventManager.h"
#include "progression/Notifications/LocalNotificationsManager.h"

namespace TambleEngine::Progression {

void AddManagers(Platform::Engine::SceneObject& host) {
  using Platform::Engine::SceneObject;
  SceneObject::Create(GraphicalInterface::Events::EventManager::className, &host)
      ->AddComponent<GraphicalInterface::Events::EventManager>();
  SceneObject::Create(LocalNotificationsManager::className, &host)->AddComponent<LocalNotificationsManager>();
  SceneObject::Create("DailyLevelManager", &host)->AddComponent<DailyLevelManager>();
  SceneObject::Create("DailyLevelGroupHandler", &host)->AddComponent<DailyLevelGroupHandler>();
  SceneObject::Create("CampaignManager", &host)->AddComponent<GraphicalInterface::CampaignManager>();
}

}  // namespace TambleEngine::Progression
