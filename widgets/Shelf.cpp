#include "widgets/Shelf.h"

#include <string>

#include "platform/engine/World.h"
#include "platform/ui/Palette.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface {

ButtonInterface& Shelf::BaseContent::InitInterface(Platform::Engine::SceneObject& shelfParent) {
  ButtonInterface& card = CreateButton(shelfParent);
  baseInterface = &card;
  Platform::Engine::SceneObject& node = card.GetSceneObject();
  node.SetName(name + "_ShelfContent" + std::to_string(node.SiblingIndex()));
  // The item's action is read at the moment of the release, and the item
  // may be gone by then.
  card.SetOnClick([weak = weak_from_this()] {
    if (const std::shared_ptr<BaseContent> item = weak.lock()) {
      const ShelfContentAction action = item->pointerUpAction;
      action(item);
    }
  });
  return card;
}

ButtonInterface& Shelf::BaseContent::CreateButton(Platform::Engine::SceneObject& shelfParent) {
  return DialogTemplates::BuildButton(shelfParent, name, name, Platform::UI::Palette::Accent);
}

void Shelf::BaseContent::DestroyInterface() {
  if (ButtonInterface* card = baseInterface.Get()) {
    card->GetSceneObject().SetActive(false);
    Platform::Engine::World::Destroy(&card->GetSceneObject());
  }
  baseInterface = nullptr;
}

void Shelf::SelectContent::SetSelected(bool value) {
  selected = value;
  if (ButtonInterface* card = GetBaseInterface()) card->SetHightlightIndicate(value, true);
}

ButtonInterface& Shelf::SelectContent::InitInterface(Platform::Engine::SceneObject& shelfParent) {
  ButtonInterface& card = BaseContent::InitInterface(shelfParent);
  card.SetHightlightIndicate(selected, true);
  return card;
}

}  // namespace TambleEngine::GraphicalInterface
