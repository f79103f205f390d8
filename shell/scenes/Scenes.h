// The contents of the game's scenes, built by code: the start-up scene with
// its loader, and every later scene with a copy of the persistent host, the
// interface manager with its two roots and the scene's section; the entry
// scene also holds the scene handler. Later layers add their managers to
// the persistent host's template and register their sections' scenes.
#pragma once

#include <functional>
#include <string>
#include <typeindex>

#include "platform/engine/SceneObject.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleEngine::GraphicalInterface::Scenes {

inline constexpr const char* persistentHostTemplate = "ScenePersistent";
inline constexpr const char* interfaceManagerName = "GraphicalInterfaceManager";
inline constexpr const char* rootUIPagesName = "UIPages";
inline constexpr const char* rootUIObjectsName = "UIObjects";

using ObjectBuilder = std::function<void(Platform::Engine::SceneObject&)>;

// The persistent host's template: the host, the shell's managers, then
// what `addManagers` puts under the host.
void RegisterPersistentHost(ObjectBuilder addManagers = {});
// STARTUP, with the start-up loader, and ENTRY, with the scene handler and the entry section.
void RegisterStartupScenes();
// A scene after the first whose section `addSection` puts on the given
// object; its class is registered as the section type.
void RegisterSectionScene(SceneHandler::SceneIndex index, std::string name, GraphicalInterfaceManager::SectionType type,
                          std::type_index sectionClass, ObjectBuilder addSection);

template <class SectionClass>
void RegisterSectionScene(SceneHandler::SceneIndex index, std::string name, GraphicalInterfaceManager::SectionType type) {
  RegisterSectionScene(index, std::move(name), type, std::type_index(typeid(SectionClass)),
                       [](Platform::Engine::SceneObject& object) { object.AddComponent<SectionClass>(); });
}

// What every scene after the first holds, the section's object last.
void BuildSectionScene(const ObjectBuilder& addSection);

}  // namespace TambleEngine::GraphicalInterface::Scenes
