/*
 * Gives each registered instance that has a controller its own control scheme, and updates the
 * schemes once per Update call. The system owns the schemes and pairs them with instances by
 * address, in order of registration. It also remembers which instance and scheme belong to the
 * player; these are plain pointers into the same data and must be cleared when their scheme goes.
 */
#include "level/Systems/ControllerSystem.h"

#include <algorithm>

#include "level/Blueprint.h"
#include "level/Controller.h"
#include "level/GameSession.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Systems/Creator.h"

namespace TambleEngine::Play::Systems {
namespace {

Controller* ControllerOf(const Instance& instance) {
  Blueprint* blueprint = instance.GetBlueprint();
  return blueprint != nullptr ? blueprint->GetResource<Controller>() : nullptr;
}

}  // namespace

ControllerSystem::SchemeList::iterator ControllerSystem::Find(const Instance& instance) {
  // Compares addresses, so an instance must stay where it is while it is registered.
  return std::find_if(controlSchemeDict.begin(), controlSchemeDict.end(),
                      [&](const auto& entry) { return entry.first == &instance; });
}

ControllerSystem::~ControllerSystem() {
  // Calls the schemes directly, without asking the project for its session. After Destroy the list
  // is empty and nothing is destroyed twice.
  for (auto& [instance, scheme] : controlSchemeDict) scheme->Destroy();
}

void ControllerSystem::OnRegisterInstance(Instance& instance) {
  Controller* controller = ControllerOf(instance);
  if (controller == nullptr || instance.GetGameObject() == nullptr) return;
  std::unique_ptr<DataType::ControlScheme> scheme = Creator::ControlScheme(*controller, *instance.GetGameObject());
  if (!scheme) return;
  // Taken now because the unique_ptr is empty once it has been moved into the list.
  DataType::ControlScheme* made = scheme.get();
  const auto held = Find(instance);
  if (held != controlSchemeDict.end()) {
    // Has to be checked while the old scheme still exists. If the new controller is not the
    // player's, nothing below would replace the dangling pointer.
    if (playerControlScheme == held->second.get()) playerControlScheme = nullptr;
    DestroyScheme(*held->second);
    held->second = std::move(scheme);
  } else {
    controlSchemeDict.emplace_back(&instance, std::move(scheme));
  }
  if (controller->IsPlayer()) {
    // With several player controllers, the one registered last becomes the player.
    playerInstance = &instance;
    playerControlScheme = made;
  }
}

void ControllerSystem::OnUnregisterInstance(Instance& instance) {
  Controller* controller = ControllerOf(instance);
  if (controller == nullptr) return;
  const auto held = Find(instance);
  if (held != controlSchemeDict.end()) {
    DestroyScheme(*held->second);
    controlSchemeDict.erase(held);
  }
  if (controller->IsPlayer()) {
    playerInstance = nullptr;
    playerControlScheme = nullptr;
  }
}

void ControllerSystem::Destroy() {
  Clear();
  for (auto& [instance, scheme] : controlSchemeDict) DestroyScheme(*scheme);
  controlSchemeDict.clear();
  playerInstance = nullptr;
  playerControlScheme = nullptr;
}

void ControllerSystem::DestroyScheme(DataType::ControlScheme& scheme) {
  // The listeners are registered under the scheme's address, so they are removed while that scheme
  // is still alive. Without a session there is nothing to remove.
  if (Player::GameSession* session = project.GetGameSession()) session->RemoveListenersOf(&scheme);
  scheme.Destroy();
}

void ControllerSystem::Update(float time) {
  // A scheme must not unregister its own instance from within Update, as that would erase the
  // entry the loop is standing on.
  for (auto& [instance, scheme] : controlSchemeDict) scheme->Update(time);
}

DataType::ControlScheme* ControllerSystem::GetControlScheme(const Instance& instance) const {
  // The cast just reuses the non-const Find; nothing is changed. The returned pointer stays owned
  // by the system and ends with the registration.
  const auto held = const_cast<ControllerSystem&>(*this).Find(instance);
  return held != controlSchemeDict.end() ? held->second.get() : nullptr;
}

}  // namespace TambleEngine::Play::Systems
