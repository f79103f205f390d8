// Gives every active character (an instance whose blueprint carries a
// Controller) its control scheme and steps the schemes each fixed step; the
// instance whose Controller is a player's is the level's player.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "level/Systems/ControlScheme.h"
#include "level/Systems/SuperSystem.h"

namespace TambleEngine::Play::Systems {

class ControllerSystem : public SuperSystem {
public:
  using SuperSystem::SuperSystem;
  ~ControllerSystem() override;

  void OnRegisterInstance(Instance& instance) override;
  void OnUnregisterInstance(Instance& instance) override;
  // Destroys every scheme, forgets the player and takes the schemes off the
  // game session, so nothing points at a scheme that is gone.
  void Destroy() override;

  // Every scheme, in the order their instances registered.
  void Update(float time);
  DataType::ControlScheme* GetControlScheme(const Instance& instance) const;
  Instance* GetPlayerInstance() const { return playerInstance; }
  DataType::ControlScheme* GetPlayerControlScheme() const { return playerControlScheme; }
  bool HasPlayer() const { return playerInstance != nullptr; }

private:
  using SchemeList = std::vector<std::pair<Instance*, std::unique_ptr<DataType::ControlScheme>>>;
  SchemeList::iterator Find(const Instance& instance);
  void DestroyScheme(DataType::ControlScheme& scheme);

  SchemeList controlSchemeDict;
  Instance* playerInstance = nullptr;
  DataType::ControlScheme* playerControlScheme = nullptr;
};

}  // namespace TambleEngine::Play::Systems
