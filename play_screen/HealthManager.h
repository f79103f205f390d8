// Relays the player character's health from its control scheme to whoever
// listens outside the level: listeners hear a change, and the tutorials'
// state machines get "HEALTHCHANGED" on every report. A persistent manager
// under the host; main thread only.
#pragma once

#include <functional>
#include <vector>

#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class HealthManager final : public ScenePersistentObject {
public:
  static constexpr const char* shortName = "HealthManager";
  static constexpr const char* FSMHEALTHCHANGEDEVENT = "HEALTHCHANGED";
  using Listener = std::function<void(int)>;
  // Where "HEALTHCHANGED" goes: the visual state machines, once they exist.
  using EventBroadcast = std::function<void(const char*)>;

  // The manager under the persistent host; none, logged, without one.
  static HealthManager* Instance();
  // The same without logging, for reports that may come before the host exists.
  static HealthManager* Find();

  static void RegisterOnHealthChanged(Listener listener);
  static void ClearCallbacks();
  static int GetCurrentHealth();
  static void SetCurrentHealth(int health);
  // Listeners only on a change; the broadcast always.
  static void OnHealthChanged(int newHealth);
  static void SetEventBroadcast(EventBroadcast broadcast);

private:
  std::vector<Listener> onHealthChangedCallbackList;
  int lastSetHealth = 0;
};

}  // namespace TambleEngine::GraphicalInterface
