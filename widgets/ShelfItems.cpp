/*
 * Gives the concrete shelf items their cards and contents. Most items choose a card in
 * CreateButton, let BaseContent::InitInterface make and wire it, and then fill it from their own
 * data if it has the expected type. Because the filling comes last, it overwrites what
 * onFinishedInit set on the same fields. A chunk item differs: its card is a row that makes the
 * cards of further items inside itself, passes its actions on to them and reveals them one after
 * another.
 */
#include "widgets/ShelfItems.h"
#include "widgets/InputVariableInterface.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/Debug.h"
#include "shell/effects/BaseInterfaceEffectTransition.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ShelfServices.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface {

UIEventListener* Shelf::SimpleContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                     CanvasEventCaller* caller,
                                                     const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (ButtonInterface* card = CardAs<ButtonInterface>()) {
    card->SetText(name);
    // Without a texture the card keeps the picture it came with.
    if (visualTexture) card->SetTexture(visualTexture);
  }
  return listener;
}

BaseInterface* Shelf::ResourceTypeContent::CreateButton(Platform::Engine::SceneObject& shelfParent,
                                                        CanvasEventCaller*) {
  // The category's picture needs a card with a picture well.
  return MakeCard(shelfParent, CardKind::STANDARD, ShelfTemplates::BuildPlainCard<ButtonInterface>);
}

UIEventListener* Shelf::ResourceTypeContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                           CanvasEventCaller* caller,
                                                           const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (ButtonInterface* card = CardAs<ButtonInterface>()) {
    card->SetText(name);
    // Unlike a simple item's, this texture is set even when it is null.
    card->SetTexture(resourceType.resourceTexture);
  }
  return listener;
}

// The view must not be null, since its display name is read here. The base is initialised before
// the member, so the name is taken before the pointer is moved.
Shelf::ResourceContent::ResourceContent(std::shared_ptr<const ResourceView> resourceView)
    : BaseContent(resourceView->GetDisplayName()), resource(std::move(resourceView)) {}

BaseInterface* Shelf::ResourceContent::CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller*) {
  // Resource items always make the drag-resource card.
  if (const std::optional<std::string> path = CardTemplate(CardKind::DRAGRESOURCE)) {
    return dynamic_cast<BaseInterface*>(UIManager::GetInterfaceObject(*path, &shelfParent));
  }
  return &ShelfTemplates::BuildResourceCard(shelfParent, name, name);
}

UIEventListener* Shelf::ResourceContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                       CanvasEventCaller* caller,
                                                       const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  auto* card = CardAs<ResourceInterface>();
  // No card, or one of another type, is left unfilled; the second case is logged by CardAs. The
  // listener is still returned so that the shelf can use it.
  if (!card) return listener;
  card->ShowPicture(Visual());
  // Replaces the name the base gave the node, which came from the display name. A resource named
  // "Rock" in the third place gives "Rock_ResourceInterface_ShelfContent2".
  SetGameObjectName(resource->GetName() + "_ResourceInterface");
  card->SetBorderColor(ShelfServices::Current().GetTagColor(resource->GetTag()));
  card->SetText(name);
  // A resource without a value leaves the card's value display untouched.
  if (const std::optional<float> value = resource->AssetValue()) card->SetAssetValue(*value);
  // Lock and feedback may have been set before there was a card. Calling both setters with the
  // stored values brings the new card up to date.
  SetLocked(isLocked);
  SetLockedFeedback(lockedAction);
  return listener;
}

void Shelf::ResourceContent::SetLocked(bool locked) {
  // Stored even without a card, for InitInterface to apply later. On a card, the lock mark and the
  // ability to interact are opposites and change together.
  isLocked = locked;
  if (ButtonInterface* card = GetButton()) {
    card->SetHighlightLocked(locked, true);
    card->SetInteractable(!locked, true, true);
  }
}

void Shelf::ResourceContent::SetLockedFeedback(Utility::ActionDelegate action) {
  lockedAction = std::move(action);
  if (ButtonInterface* card = GetButton()) card->SetInteractableFeedback(lockedAction);
}

BaseInterface* Shelf::CategoryContent::CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller*) {
  // MakeCard is called only when there is a template to try. It gets no fallback, so without one
  // it would build the standard card instead of the category card below.
  if (overrideButtonPrefab || CardTemplate(CardKind::CATEGORYEDITOR))
    return MakeCard(shelfParent, CardKind::CATEGORYEDITOR);
  return &ShelfTemplates::BuildCategoryCard(shelfParent, name);
}

UIEventListener* Shelf::CategoryContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                       CanvasEventCaller* caller,
                                                       const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  SetGameObjectName(name + "_CategoryInterface");
  if (ButtonInterface* card = CardAs<ButtonInterface>()) {
    card->SetText("");
    std::shared_ptr<Platform::Render::Texture> picture;
    if (!contentList.empty()) {
      // The first item alone stands for the category, and only a resource item has a picture to
      // lend; an empty category or another kind of first item gives none.
      if (auto* first = dynamic_cast<ResourceContent*>(contentList.front().get())) picture = first->Visual();
    }
    // Set even when there is no picture, so that a card used before does not go on showing its old
    // one.
    card->SetTexture(std::move(picture));
  }
  return listener;
}

void Shelf::CategoryContent::SetHighlight(bool highlight) {
  if (ButtonInterface* card = GetButton()) card->SetHightlightIndicate(highlight, true);
}

UIEventListener* Shelf::GroupContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                    CanvasEventCaller* caller,
                                                    const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  // Takes the place of the base's name for the node and keeps the index suffix: "Props" becomes
  // "Props_GroupInterface_ShelfContent0" as the first child.
  SetGameObjectName(name + "_GroupInterface");
  if (ButtonInterface* card = CardAs<ButtonInterface>()) {
    card->SetText(name);
    card->SetTexture(groupTexture);
    card->SetBackgroundColor(groupColor);
  }
  return listener;
}

void Shelf::GroupContent::SetGroupID(int value) {
  if (groupIDAssigned) {
    Debug::LogError(std::string(className) + ": Group ID has already been assigned, and cannot be assigned again.");
  } else if (value < 0) {
    Debug::LogError(std::string(className) + ": Invalid group ID, it must be more than zero.");
  }
  groupID = value;
  groupIDAssigned = true;
}

// Makes the items' cards and collects them in list order for the later reveal and teardown. The
// items must not be null; ChunkContent drops null ones before it calls this.
void ChunkInterface::Set(const Shelf::ContentList& contentList, CanvasEventCaller* caller,
                         const std::string& chunkName) {
  // Only the handles are dropped here; cards of an earlier list are not given back.
  cards.clear();
  Platform::Engine::SceneObject& holder = elementHolder ? *elementHolder : GetSceneObject();
  for (std::size_t i = 0; i < contentList.size(); ++i) {
    const std::shared_ptr<Shelf::BaseContent>& item = contentList[i];
    // The card is made under the row's own node and moved to the holder afterwards, which may be a
    // different node.
    item->InitInterface(GetSceneObject(), caller);
    BaseInterface* card = item->GetBaseInterface();
    // An item without a card is left out, so the stored cards can be fewer than the items, while
    // the number in the name still counts the list.
    if (!card) continue;
    card->GetSceneObject().SetParent(&holder);
    // The row lays its cards out in child order: a card kept from an earlier
    // list would otherwise stand where it stood before, not where the list puts it.
    card->GetSceneObject().SetAsLastSibling();
    // Named after the move, because the suffix is the sibling index under the holder. In an empty
    // holder, item 2 of "Row" becomes "Row_LevelInterface2_ShelfContent2" if the items before it
    // have cards.
    item->SetGameObjectName(chunkName + "_LevelInterface" + std::to_string(i));
    cards.emplace_back(card);
  }
}

bool ChunkInterface::DestroyInterface() {
  // Stopped first, or a waiting reveal could switch on a card that has already been given back.
  StopReveal();
  for (const Platform::Engine::Handle<BaseInterface>& card : cards) {
    // The cards are given back one by one before the row, since a pooled card belongs to its pool
    // and should not go down with the row's node.
    if (BaseInterface* live = card.Get(); live && live->Exists()) live->DestroyInterface();
  }
  cards.clear();
  return BaseInterface::DestroyInterface();
}

void ChunkInterface::ToggleVisibilityWithEffect(bool, float time, Utility::ActionDelegate, bool,
                                                std::shared_ptr<UXData>) {
  // An empty row has nothing to reveal and would make the division below divide by zero.
  if (cards.empty()) return;
  // The time is shared out among the cards: 1.2 s for four cards gives a gap of 0.3 s, scaled by
  // the transition's enter multiplier.
  AnimateAll(time / static_cast<float>(cards.size()) * EffectTransitionHandler().enterDurationMult);
}

void ChunkInterface::StopReveal() {
  for (const Platform::Engine::RoutineHandle& routine : animationCoList) routine.Stop();
  animationCoList.clear();
}

void ChunkInterface::AnimateAll(float gap) {
  // Reveals still waiting from an earlier run would otherwise bring cards in out of turn.
  StopReveal();
  // Checks the card again at the moment it runs, since a delayed reveal may find it destroyed or
  // given back. The node is switched on before the effect is started on it.
  const auto reveal = [](const Platform::Engine::Handle<BaseInterface>& card) {
    BaseInterface* live = card.Get();
    if (!live || !live->Exists()) return;
    live->GetSceneObject().SetActive(true);
    live->ToggleVisibilityWithEffect(true, cardRevealTime, {}, true);
  };
  // Below a hundredth of a second the stagger would not be seen, so the cards are revealed
  // together and no routines are started.
  if (gap < 0.01f) {
    for (const Platform::Engine::Handle<BaseInterface>& card : cards) reveal(card);
    return;
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    BaseInterface* live = cards[i].Get();
    if (!live) continue;
    // Cards that wait are switched off and their graphics hidden, so that they do not show before
    // their turn.
    live->GetSceneObject().SetActive(false);
    live->ToggleGraphicsOnly(false);
    // The first card is hidden like the rest and then revealed without a timer, so the row does
    // not start with a pause.
    if (i == 0) {
      reveal(cards[i]);
      continue;
    }
    const Platform::Engine::Handle<BaseInterface> card = cards[i];
    // The delay counts from now, not from the card before: with a gap of 0.3 s, cards 1, 2 and 3
    // start at 0.3, 0.6 and 0.9 s. A card that has gone leaves its turn empty. The reveal and the
    // handle are captured by value because they outlive this call.
    animationCoList.push_back(
        Utility::Coroutine::Invoke([reveal, card] { reveal(card); }, static_cast<float>(i) * gap));
  }
}

Shelf::ChunkContent::ChunkContent(const ContentList& contents, std::optional<std::string> overrideInterface,
                                  std::string chunkName)
    : BaseContent(std::move(chunkName)) {
  overrideButtonPrefab = std::move(overrideInterface);
  // Null items are dropped once here, so the row and the loops below can use the items without
  // checking.
  std::copy_if(contents.begin(), contents.end(), std::back_inserter(contentList),
               [](const std::shared_ptr<BaseContent>& item) { return item != nullptr; });
}

BaseInterface* Shelf::ChunkContent::CreateButton(Platform::Engine::SceneObject& shelfParent,
                                                 CanvasEventCaller* caller) {
  // A row has no built-in card to fall back on, so it cannot be made without an override template.
  if (!overrideButtonPrefab) {
    Debug::LogError(std::string(className) +
                    ": Tried spawning this but it requires a custom interface prefab to be used, please assign one.");
    return nullptr;
  }
  // The kind does not matter, as the override is set. If its template yields nothing, MakeCard
  // gives a standard card, which the type check below reports and returns unfilled.
  BaseInterface* card = MakeCard(shelfParent, CardKind::NONE);
  auto* chunk = dynamic_cast<ChunkInterface*>(card);
  if (!card) return nullptr;
  if (!chunk) {
    Debug::LogError(std::string(className) + ": The card of " + name + " is not a " + ChunkInterface::className +
                    ", left unfilled.");
    return card;
  }
  // The inner cards are made here, before the base wires the row, so InitActions later finds them
  // in place and can rewire them at once.
  chunk->Set(contentList, caller, name);
  // The card is passed in because the base stores it only after this method has returned; without
  // it there would be no node to name.
  SetGameObjectName(name, chunk);
  return card;
}

UIEventListener* Shelf::ChunkContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                    CanvasEventCaller* caller,
                                                    const ShelfContentAction& onFinishedInit) {
  // The base's listener is not used: a row need not be a button, so its node is assigned one
  // below, tied to the caller when there is one.
  BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  BaseInterface* card = GetBaseInterface();
  if (!card) return nullptr;
  UIEventListener& listener = caller ? UIEventListener::AssignUIEventListener(card->GetSceneObject(), *caller)
                                     : UIEventListener::AssignUIEventListener(card->GetSceneObject());
  return &listener;
}

// The row's actions go to the inner items, so an action receives the item that was pressed and not
// the row. An action the row lacks is passed as null, which keeps the item's own.
void Shelf::ChunkContent::InitActions() {
  for (const std::shared_ptr<BaseContent>& item : contentList) {
    item->SetActions(pointerUpAction, pointerDownAction, beginDragHorAction, onDragHorAction, endDragHorAction);
  }
}

void Shelf::ChunkContent::UpdateButton() {
  for (const std::shared_ptr<BaseContent>& item : contentList) item->UpdateButton();
}

namespace {
const std::string& VariableName(const std::shared_ptr<const Shelf::ScriptVariableView>& variable) {
  // Lives as long as the program, so a reference to it can be returned when there is no variable.
  static const std::string none;
  return variable ? variable->GetName() : none;
}
}  // namespace

Shelf::ScriptVariableContent::ScriptVariableContent(std::shared_ptr<const ScriptVariableView> variable,
                                                    std::shared_ptr<const VariableDataView> data,
                                                    Utility::ActionDelegate helpAction)
    : BaseContent(VariableName(variable)),
      scriptVariable(std::move(variable)),
      variableData(std::move(data)),
      helpButtonAction(std::move(helpAction)) {}

BaseInterface* Shelf::ScriptVariableContent::CreateButton(Platform::Engine::SceneObject& shelfParent,
                                                          CanvasEventCaller*) {
  return MakeCard(shelfParent, CardKind::INPUTVARIABLE, ShelfTemplates::BuildPlainCard<InputVariableInterface>);
}

UIEventListener* Shelf::ScriptVariableContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                             CanvasEventCaller* caller,
                                                             const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  SetGameObjectName(name);
  if (auto* card = CardAs<InputVariableInterface>()) card->Set(scriptVariable, variableData, helpButtonAction, {}, {});
  return listener;
}

BaseInterface* Shelf::ColorSamplingLayerContent::CreateButton(Platform::Engine::SceneObject& shelfParent,
                                                              CanvasEventCaller*) {
  return MakeCard(shelfParent, CardKind::COLORSAMPLELAYER, ColorSampleLayerInterface::Build);
}

UIEventListener* Shelf::ColorSamplingLayerContent::InitInterface(Platform::Engine::SceneObject& shelfParent,
                                                                 CanvasEventCaller* caller,
                                                                 const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<ColorSampleLayerInterface>()) {
    // The title is worked out when the card is made, so a later change of name or index does not
    // reach the card by itself.
    card->Set(Title(), colorSampleList);
    card->ToggleVisibilityWithEffect(true, 0.3f, {}, true, nullptr);
  }
  return listener;
}

std::string Shelf::ColorSamplingLayerContent::Title() const {
  // A layer left with the behaviour's default name is told apart by its number.
  std::string lower = name;
  // The character is taken as unsigned because tolower is undefined for negative values, which
  // bytes beyond ASCII can be.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The comparison ignores case and the index counts from 0: "LAYER" or an empty name at index 2
  // becomes "Layer 3", while "Sky" stays as it is.
  if (lower.empty() || lower == "layer") return "Layer " + std::to_string(layerIndex + 1);
  return name;
}

void Shelf::ColorSamplingLayerContent::UpdateButton() {
  // A plain cast instead of CardAs, so a card of another type is passed over without an error each
  // time the item is refreshed.
  if (auto* card = dynamic_cast<ColorSampleLayerInterface*>(GetBaseInterface())) card->UpdateSampleElements();
}

void Shelf::ColorSamplingLayerContent::AddSample(const Utility::ColorSample& sample) {
  // Goes to the card alone; the item's own sample list is not touched here, and without a card the
  // call does nothing.
  if (auto* card = dynamic_cast<ColorSampleLayerInterface*>(GetBaseInterface())) card->AddSample(sample);
}

void Shelf::ColorSamplingLayerContent::RemoveSample(const Utility::ColorSample& sample) {
  if (auto* card = dynamic_cast<ColorSampleLayerInterface*>(GetBaseInterface())) card->RemoveSample(sample);
}

std::vector<Platform::UI::Vector2> Shelf::ColorSamplingLayerContent::Get() const {
  std::vector<Platform::UI::Vector2> coordinates;
  // Reads the item's list, not the card, so it works before a card is made, but the list itself
  // must be set. The coordinates keep the list's order.
  for (const Utility::ColorSample& sample : *colorSampleList) coordinates.push_back(sample.coordinate);
  return coordinates;
}

}  // namespace TambleEngine::GraphicalInterface
