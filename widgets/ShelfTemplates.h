// The shelf cards in the game's own look, built in code: the standard card
// (a button), the drag-resource card with its attention rim and locked
// shade, and the editor's category card. Cards of a kind without an
// authored template in the card pool are built with these.
#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ResourceInterface.h"

namespace TambleEngine::GraphicalInterface::ShelfTemplates {

ButtonInterface& BuildStandardCard(Platform::Engine::SceneObject& parent, std::string name, std::string text);
ResourceInterface& BuildResourceCard(Platform::Engine::SceneObject& parent, std::string name, std::string title);
ResourceInterface& BuildResourceCardOn(Platform::Engine::SceneObject& object, std::string title);
// The drag-resource card as a template, for the card pool to pre-build;
// gives its path.
std::string RegisterResourceCardTemplate();
ButtonInterface& BuildCategoryCard(Platform::Engine::SceneObject& parent, std::string name);
// A rim just outside the card, hidden until a mark switches it on; put
// behind the card's face.
Platform::UI::RectTransform& Rim(Platform::Engine::SceneObject& card, const char* name, Platform::UI::Color color,
                                 float margin);
// A shade over the whole card with a small lock in its middle (a body and a
// shackle), hidden until the locked look switches it on.
Platform::UI::RectTransform& LockShade(Platform::Engine::SceneObject& card);

// The parts of a picture card: a paper face with a picture well on top and
// a title below, and an attention rim around it.
struct CardParts {
  Platform::Engine::SceneObject* object = nullptr;
  Platform::UI::Image* face = nullptr;
  Platform::UI::Label* title = nullptr;
  Platform::UI::RectTransform* rim = nullptr;
  Platform::Engine::SceneObject* well = nullptr;
};
CardParts BuildCardParts(Platform::Engine::SceneObject& parent, std::string name, std::string title);
// The same on an object that has a rect transform already (a template root).
CardParts BuildCardPartsOn(Platform::Engine::SceneObject& object, std::string title);
void WireCard(ButtonInterface& card, const CardParts& parts);

// A card of a group of the editor's shelf: its icon at its own proportions
// over its name. Registered as a template under GroupCardTemplatePath.
std::string GroupCardTemplatePath();
void RegisterGroupCardTemplate();

// A picture card whose widget is T (a kind of button): the card of a kind
// that has no authored template.
template <class T>
T& BuildPictureCard(Platform::Engine::SceneObject& parent, std::string name, std::string title) {
  static_assert(std::is_base_of_v<ButtonInterface, T>);
  const CardParts parts = BuildCardParts(parent, std::move(name), std::move(title));
  T& card = parts.object->AddComponent<T>();
  WireCard(card, parts);
  return card;
}

// The same, titled with its name: the fallback of a card kind that has no
// authored template (a Shelf::BaseContent::CardBuilder).
template <class T>
BaseInterface& BuildPlainCard(Platform::Engine::SceneObject& parent, const std::string& name) {
  return BuildPictureCard<T>(parent, name, name);
}

}  // namespace TambleEngine::GraphicalInterface::ShelfTemplates
