// The layouts of the new-resource pages in the game's look, made in code:
// the selection page (a card with a group shelf of the project's blueprints
// by category and a back button) and the new-resource page (the proposed
// name and what is being made).
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor {
class NewResource;
class NewResourceSelection;
}  // namespace TambleEngine::GraphicalInterface::Editor

namespace TambleEngine::GraphicalInterface::Editor::NewResourceTemplates {

struct Pages {
  NewResourceSelection* selection = nullptr;
  NewResource* newResource = nullptr;
};

// The pages under objectsRoot and their canvas pages under pagesRoot.
Pages Build(Platform::Engine::SceneObject& pagesRoot, Platform::Engine::SceneObject& objectsRoot);

}  // namespace TambleEngine::GraphicalInterface::Editor::NewResourceTemplates
