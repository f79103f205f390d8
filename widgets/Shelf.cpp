/*
 * Turns shelf items into cards and keeps the two connected. InitInterface makes the card through
 * the virtual CreateButton, stores it, names its node, registers its listener and wires its
 * events, in that order, since the later steps read the stored card. Making a card tries the
 * override template or the kind's authored template first and ends in a built-in card. The item
 * holds its card by handle, so calls made before the card exists or after it has gone do nothing
 * to it.
 */
#include "widgets/Shelf.h"

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/scenes/ScenePersistent.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface {

std::optional<std::string> Shelf::CardTemplate(CardKind kind) {
  // Read quietly: a kind without an authored template gets the built-in card.
  if (kind == CardKind::NONE || !ScenePersistent::Exists()) return std::nullopt;
  UIManager* manager = UIManager::Instance();
  if (!manager) return std::nullopt;
  const auto entry = manager->InterfaceDictionary().find(kind);
  if (entry == manager->InterfaceDictionary().end() || entry->second.baseInterface.empty()) return std::nullopt;
  return entry->second.baseInterface;
}

// The item must already be owned by a shared_ptr: the wiring and the finishing action both hand it
// on as one. Overrides that fill the card after this call do so when onFinishedInit has already
// run.
UIEventListener* Shelf::BaseContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                   CanvasEventCaller* caller,
                                                   const ShelfContentAction& onFinishedInit) {
  BaseInterface* card = CreateButton(shelfParent, caller);
  baseInterface = card;
  if (!card) return nullptr;
  SetGameObjectName(name);
  UIEventListener* listener = nullptr;
  // A button card brings its own listener; for another widget the node is searched for one, and
  // there may be none.
  if (auto* button = dynamic_cast<ButtonInterface*>(card)) {
    listener = &button->GetListener();
  } else {
    listener = card->GetSceneObject().GetComponent<UIEventListener>();
  }
  Register(listener, caller);
  InitActions();
  if (onFinishedInit) onFinishedInit(shared_from_this());
  return listener;
}

void Shelf::BaseContent::Register(UIEventListener* listener, CanvasEventCaller* caller) {
  // A listener that already has a caller is left with it, so a card made again is not added a
  // second time.
  if (listener && caller && !listener->GetCanvasEventCaller()) caller->AddListener(*listener, false);
}

void Shelf::BaseContent::SetActions(ShelfContentAction pointerUp, ShelfContentAction pointerDown,
                                    ShelfContentAction beginDragHor, ShelfContentAction onDragHor,
                                    ShelfContentAction endDragHor) {
  if (pointerUp) pointerUpAction = std::move(pointerUp);
  if (pointerDown) pointerDownAction = std::move(pointerDown);
  if (beginDragHor) beginDragHorAction = std::move(beginDragHor);
  if (onDragHor) onDragHorAction = std::move(onDragHor);
  if (endDragHor) endDragHorAction = std::move(endDragHor);
  // Without a card the actions are only stored; InitInterface wires them once the card is made.
  if (GetBaseInterface()) InitActions();
}

void Shelf::BaseContent::InitActions() {
  ButtonInterface* card = CardAs<ButtonInterface>();
  if (!card) return;
  // Each slot reads the item's action at the moment of the event, and the
  // item may be gone by then.
  const auto slot = [weak = weak_from_this()](ShelfContentAction BaseContent::*member) {
    return Utility::ActionDelegate([weak, member] {
      if (const std::shared_ptr<BaseContent> item = weak.lock()) {
        // Copied before the call, so an action that replaces itself through SetActions stays alive
        // until it returns.
        const ShelfContentAction action = (*item).*member;
        action(item);
      }
    });
  };
  // Only the actions present are wired, so a card keeps whatever handler it has for the others.
  if (pointerUpAction) card->SetOnClick(slot(&BaseContent::pointerUpAction));
  if (pointerDownAction) card->SetOnClickDown(slot(&BaseContent::pointerDownAction));
  if (beginDragHorAction) card->OnBeginDragHor = slot(&BaseContent::beginDragHorAction);
  if (onDragHorAction) card->OnDragHor = slot(&BaseContent::onDragHorAction);
  if (endDragHorAction) card->OnEndDragHor = slot(&BaseContent::endDragHorAction);
}

void Shelf::BaseContent::SetGameObjectName(const std::string& nodeName, BaseInterface* card) const {
  BaseInterface* target = card ? card : baseInterface.Get();
  if (!target) return;
  Platform::Engine::SceneObject& node = target->GetSceneObject();
  // The index comes from the node's place at this moment: "Rock" as the third child becomes
  // "Rock_ShelfContent2". It is not updated when siblings move later.
  node.SetName(nodeName + "_ShelfContent" + std::to_string(node.SiblingIndex()));
}

BaseInterface* Shelf::BaseContent::CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeCard(shelfParent, CardKind::STANDARD);
}

BaseInterface* Shelf::BaseContent::MakeCard(Platform::Engine::SceneObject& shelfParent, CardKind kind,
                                            CardBuilder fallback) const {
  // An override template replaces the kind entirely: when it yields no instance, the standard card
  // is built, and neither the kind's template nor the fallback is tried.
  if (!overrideButtonPrefab) return MakeKindCard(shelfParent, kind, fallback);
  if (UIElement* made = UIManager::GetInterfaceObject(*overrideButtonPrefab, &shelfParent)) return AsWidget(made);
  return &ShelfTemplates::BuildStandardCard(shelfParent, name, name);
}

BaseInterface* Shelf::BaseContent::MakeKindCard(Platform::Engine::SceneObject& shelfParent, CardKind kind,
                                                CardBuilder fallback) const {
  // NONE has no template, so it goes straight to the fallback or the standard card.
  if (const std::optional<std::string> path = Shelf::CardTemplate(kind)) {
    if (UIElement* made = UIManager::GetInterfaceObject(*path, &shelfParent)) return AsWidget(made);
  }
  if (fallback) return &fallback(shelfParent, name);
  return &ShelfTemplates::BuildStandardCard(shelfParent, name, name);
}

BaseInterface* Shelf::BaseContent::AsWidget(UIElement* made) const {
  if (auto* card = dynamic_cast<BaseInterface*>(made)) return card;
  Debug::LogError(std::string(ClassName()) + ": The card template of " + name + " is not a widget.");
  // The instance already stands under the shelf, so it is destroyed rather than left there as a
  // card no item holds.
  Platform::Engine::World::Destroy(&made->GetSceneObject());
  return nullptr;
}

void Shelf::BaseContent::AppendIndex() const {
  if (BaseInterface* card = baseInterface.Get()) {
    Platform::Engine::SceneObject& node = card->GetSceneObject();
    // Builds on the current name, so a second call adds a second suffix; SetGameObjectName starts
    // afresh instead.
    node.SetName(node.Name() + "_ShelfContent" + std::to_string(node.SiblingIndex()));
  }
}

void Shelf::BaseContent::RegisterCardListener(CanvasEventCaller* caller) const {
  if (ButtonInterface* card = GetButton()) Register(&card->GetListener(), caller);
}

void Shelf::BaseContent::LogWrongCard(const char* expected) const {
  Debug::LogError(std::string(ClassName()) + ": The card of " + name + " is not a " + expected + ", left unfilled.");
}

void Shelf::BaseContent::DestroyInterface(bool leaveParentNow) {
  if (BaseInterface* card = baseInterface.Get()) {
    const Platform::Engine::Handle<Platform::Engine::SceneObject> node(&card->GetSceneObject());
    Platform::Engine::SceneObject* parent = node->Parent();
    // A pooled card goes back to its pool; any other is destroyed at the
    // end of the frame, and leaves the shelf now so that a redraw in the
    // same frame numbers its cards from 0.
    card->DestroyInterface();
    // A node that is gone or has a new parent has already left the shelf and must not be pulled
    // from where it is now.
    if (leaveParentNow && node && node->Parent() == parent) {
      node->SetActive(false);
      node->SetParent(nullptr);
    }
  }
  baseInterface = nullptr;
}

void Shelf::SelectContent::SetSelected(bool value) {
  selected = value;
  if (ButtonInterface* card = GetButton()) card->SetHightlightIndicate(value, true);
}

UIEventListener* Shelf::SelectContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                     CanvasEventCaller* caller,
                                                     const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  // The flag may have been set while there was no card, and a new card knows nothing of it, so the
  // mark is applied again.
  if (ButtonInterface* card = GetButton()) card->SetHightlightIndicate(selected, true);
  return listener;
}

}  // namespace TambleEngine::GraphicalInterface
