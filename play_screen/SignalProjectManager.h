// Relays the named signals of level scripts to one-shot listeners outside
// the level: the first signal of a name calls every listener waiting for
// it and consumes them. Attached to every level the play page prepares;
// the listeners are dropped at every scene unload. A persistent manager
// under the host; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class SignalProjectManager final : public ScenePersistentObject {
public:
  static constexpr const char* shortName = "SignalProjectManager";
  using Callback = std::function<void(std::uint32_t)>;
  // A listener and who registered it: unregistering names both.
  struct Registration {
    const void* receiver = nullptr;
    Callback callback;
  };

  static SignalProjectManager* Instance();

  // Attached exactly once however often the same level is prepared.
  static void SetProject(Play::Project& level);
  // Detaches the relay from a level about to be destroyed.
  static void Forget(Play::Project& level);
  static void RegisterOnSignal(const void* receiver, Callback callback, const std::string& signalName);
  // Removes the receiver's last registration for the name.
  static void UnRegisterOnSignal(const void* receiver, const std::string& signalName);
  static void OnSignal(const std::string& signalName, std::uint32_t instanceID);

  void OnSceneUnloaded() override;

private:
  std::map<std::string, std::vector<Registration>> onSignalDict;
  // The listener number the relay holds on each attached level.
  std::map<const Play::Project*, std::uint64_t> attached;
};

}  // namespace TambleEngine::GraphicalInterface
