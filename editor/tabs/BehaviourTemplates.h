// The layouts of the behaviour pages in the game's look, made in code: the
// behaviour page (the name, one shelf per layer with its title row, the
// project's other scripts and the page's buttons), the creation page with
// its two starts, the list of models and the read-only viewer of a placed
// object's variables. Build also hands the new-resource page the creation
// page, so that a new behaviour is completed there.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor {
class BehaviourViewerTab;
class CreateBehaviourTab;
class EditBehaviourTab;
class ResourceLibrary;
class SelectExistingBehaviour;
}  // namespace TambleEngine::GraphicalInterface::Editor

namespace TambleEngine::GraphicalInterface::Editor::BehaviourTemplates {

inline constexpr const char* behaviourTabName = "EditBehaviourTab";
inline constexpr const char* creationName = "CreateBehaviourTab";
inline constexpr const char* selectionName = "SelectExistingBehaviour";
inline constexpr const char* viewerName = "BehaviourViewerTab";

struct Pages {
  EditBehaviourTab* behaviourTab = nullptr;
  CreateBehaviourTab* creation = nullptr;
  SelectExistingBehaviour* selection = nullptr;
  BehaviourViewerTab* viewer = nullptr;
};

// The pages under objectsRoot and their canvas pages under pagesRoot.
Pages Build(Platform::Engine::SceneObject& pagesRoot, Platform::Engine::SceneObject& objectsRoot);

// The library's edit button opens a behaviour on this page; the tab hook
// already set (another tab's) is kept for the other resources.
void WireLibrary(ResourceLibrary& library, EditBehaviourTab& behaviourTab);

}  // namespace TambleEngine::GraphicalInterface::Editor::BehaviourTemplates
