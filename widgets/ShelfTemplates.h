// The shelf cards in the game's own look, built in code: the standard card
// (a button), the drag-resource card with its attention rim and locked
// shade, and the editor's category card. Cards of a kind without an
// authored template in the card pool are built with these.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ResourceInterface.h"

namespace TambleEngine::GraphicalInterface::ShelfTemplates {

ButtonInterface& BuildStandardCard(Platform::Engine::SceneObject& parent, std::string name, std::string text);
ResourceInterface& BuildResourceCard(Platform::Engine::SceneObject& parent, std::string name, std::string title);
ButtonInterface& BuildCategoryCard(Platform::Engine::SceneObject& parent, std::string name);

}  // namespace TambleEngine::GraphicalInterface::ShelfTemplates
