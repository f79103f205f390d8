/*
 * Creates the overlays that guide the player and clears them again. The Create calls find the
 * persistent helper, let Spawn build the overlay from a template path and then activate or place
 * it, returning null when a step fails. HighlightObject and PromptClick combine a mask and a hand
 * on top of that. A separate part claims the next pointer release on chosen objects: OnClickNext
 * records claims in onNextClickObjectList, and DropClaims undoes them.
 */
#include "widgets/UIHelper.h"

#include <climits>
#include <memory>

#include "foundation/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "shell/input/InputHandler.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ContentScreenBase.h"
#include "widgets/MaskIndicationInterface.h"
#include "widgets/OverlayGeometry.h"
#include "widgets/PersistentLookup.h"
#include "widgets/ScreenBlockerInterface.h"
#include "widgets/TooltipInterface.h"
#include "widgets/TouchIndicationInterface.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::SceneObject;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;

Platform::Engine::Handle<UIHelper> UIHelper::instance;
// One counter serves all kinds of overlay, so the numbers do not start again for each kind.
int UIHelper::currentIndex = 0;

namespace {

// The push along one axis that brings a hint of `size` at `position` back
// inside a screen of `screen` pixels.
float Push(float size, float position, float screen) {
  // The size is widened by 1% of the screen as a margin. With a size of 100 on a screen of 1000 it
  // is 110: position 950 reaches 1060 and gives -55, position 50 falls below zero and gives 55,
  // and 500 gives 0. The push is half the padded size, however far the hint sticks out.
  const float padded = size + 0.01f * screen;
  if (padded + position >= screen) return -padded / 2.0f;
  if (position - padded <= 0.0f) return padded / 2.0f;
  return 0.0f;
}

}  // namespace

UIHelper* UIHelper::Instance() { return FindPersistentQuietly(instance); }

// The manager for an operation that needs its templates; none, logged, without one.
static UIHelper* RequireInstance() {
  // Instance() does not log a miss, so it suits cleanup, where having no helper is acceptable. The
  // Create calls come through here to have the miss logged.
  UIHelper* helper = UIHelper::Instance();
  if (!helper) {
    Debug::LogError(std::string(UIHelper::shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return helper;
}

void UIHelper::ResetForTests() {
  instance = nullptr;
  currentIndex = 0;
}

void UIHelper::Init() {
  ScenePersistentObject::Init();
  instance = this;
  // A missing path is only logged; the helper is already the instance and stays in use. The
  // blocker's path and the two dictionaries are not covered by this check.
  if (maskIndicationPrefab.empty() || tooltipPrefab.empty() || touchIndicationPrefab.empty()) {
    Debug::LogError(std::string(className) + ": Variable was missing.");
  }
}

void UIHelper::OnSceneUnloaded() {
  ScenePersistentObject::OnSceneUnloaded();
  DestroyAllHelperObjects();
  // DestroyAllHelperObjects only contracts the blocker so that it can be used again; when the
  // scene goes, it is destroyed and its handle emptied.
  if (ScreenBlockerInterface* blocker = instantiatedScreenBlocker.Get()) blocker->DestroyInterface();
  instantiatedScreenBlocker = nullptr;
}

std::string UIHelper::GetNextName(const std::string& nameBase) {
  std::string name = nameBase + std::to_string(currentIndex);
  // Goes back to 0 one step before INT_MAX, so the addition cannot overflow. With the index at 7,
  // "Hand" becomes "Hand7" and the next name gets 8.
  currentIndex = currentIndex + 1 >= INT_MAX ? 0 : currentIndex + 1;
  return name;
}

// Returns a named and initialized overlay, or null when the template gives no object or the object
// lacks the wanted component. Callers still have to activate and place it.
template <class Overlay>
Overlay* UIHelper::Spawn(const std::string& templatePath, int layer) {
  SceneObject* object = Platform::Engine::Templates::Instantiate(templatePath, Utility::UtilityObject());
  Overlay* overlay = object ? object->GetComponent<Overlay>() : nullptr;
  if (!overlay) {
    Debug::LogError(std::string(className) + ": Couldn't retrieve prefab, make sure it is assigned.");
    // The object exists but is of no use without its component, so it is removed rather than left
    // in the scene.
    if (object) Platform::Engine::World::Destroy(object);
    return nullptr;
  }
  object->SetName(GetNextName(object->Name()));
  // What a running UI does for the elements made while it runs; without
  // one (no scene loaded) the overlay starts up here all the same.
  for (UIElement* element : object->GetComponentsInChildren<UIElement>(true)) {
    // The element gets the chance to initialize itself first. Only if that did not happen are the
    // steps made here, StartUp before Init, with the checks keeping either from running twice.
    element->TrySelfInitialize();
    if (!element->IsInit()) {
      if (!element->IsStartUp()) element->StartUp();
      element->Init();
    }
  }
  if (auto* canvas = object->GetComponent<Platform::UI::Canvas>()) {
    // The layer is subtracted, so a larger layer number gives a lower sorting order.
    canvas->SetSortingOrder(SortingOrderUIManager::uiHelperSortOrder - layer);
  }
  return overlay;
}

// --- Overlays ---

void UIHelper::DestroyAllHelperObjects() {
  // The overlay classes destroy their own lists, so this part works without a helper; only the
  // blocker needs one.
  TouchIndicationInterface::DestroyAll();
  TooltipInterface::DestroyAll();
  TextBubbleInterface::DestroyAll();
  MaskIndicationInterface::DestroyAll();
  ContentScreenBase::DestroyAll();
  UIHelper* helper = Instance();
  if (ScreenBlockerInterface* blocker = helper ? helper->instantiatedScreenBlocker.Get() : nullptr) {
    blocker->ContractAndDeactivate({});
  }
}

TouchIndicationInterface* UIHelper::CreateTouchIndication(Vector2 screenPos, float rotationOffset) {
  UIHelper* helper = RequireInstance();
  if (!helper) return nullptr;
  auto* hand = helper->Spawn<TouchIndicationInterface>(helper->touchIndicationPrefab, touchIndicationLayer);
  if (!hand) return nullptr;
  if (hand->rootObj) {
    // The offset is added to the template's own rotation and does not replace it.
    hand->rootObj->SetLocalRotation(hand->rootObj->LocalRotation() + rotationOffset);
    SnapRectTransformToScreen(*hand->rootObj, screenPos);
  }
  return hand;
}

TooltipInterface* UIHelper::CreateStandardToolTip(Vector2 screenPos) {
  UIHelper* helper = RequireInstance();
  if (!helper) return nullptr;
  auto* tooltip = helper->Spawn<TooltipInterface>(helper->tooltipPrefab, tooltipLayer);
  if (!tooltip) return nullptr;
  tooltip->SetActive(true);
  if (tooltip->graphicObj) SnapRectTransformToScreen(*tooltip->graphicObj, screenPos);
  return tooltip;
}

TextBubbleInterface* UIHelper::CreateTextBubble(TextBubbleInterface::ScreenPlacement screenPlacement,
                                                bool destroyOldTextBubbles,
                                                TextBubbleInterface::TextBubbleType textBubbleType) {
  UIHelper* helper = RequireInstance();
  if (!helper) return nullptr;
  // Done before the lookups, so the old bubbles are gone even when no new one can be made.
  if (destroyOldTextBubbles) TextBubbleInterface::DestroyAll();
  // The template is found in two steps, first by placement and then by bubble type. A miss in
  // either is logged and returns null.
  const auto placement = helper->textBubbleDict.find(screenPlacement);
  if (placement == helper->textBubbleDict.end()) {
    Debug::LogError(std::string(className) + ": Null placement dictionary.");
    return nullptr;
  }
  const auto prefab = placement->second.find(textBubbleType);
  if (prefab == placement->second.end() || !Platform::Engine::Templates::Exists(prefab->second)) {
    Debug::LogError(std::string(className) + ": Couldn't retrieve prefab, make sure it is assigned.");
    return nullptr;
  }
  auto* bubble = helper->Spawn<TextBubbleInterface>(prefab->second, textBubbleLayer);
  if (bubble) bubble->SetActive(true);
  return bubble;
}

MaskIndicationInterface* UIHelper::CreateMaskIndication() {
  UIHelper* helper = RequireInstance();
  if (!helper) return nullptr;
  auto* mask = helper->Spawn<MaskIndicationInterface>(helper->maskIndicationPrefab, maskIndicationLayer);
  if (mask) mask->SetActive(true);
  return mask;
}

ContentScreenBase* UIHelper::CreateContentScreen(ContentScreenType contentScreenType,
                                                 Utility::ActionDelegate onConfirm) {
  UIHelper* helper = RequireInstance();
  if (!helper) return nullptr;
  const auto found = helper->contentScreenDict.find(contentScreenType);
  if (found == helper->contentScreenDict.end()) {
    Debug::LogError(std::string(className) + ": Tried spawning " + ContentScreenBase::className +
                    ", but gave invalid ID, make sure the id exists along the prefabs.");
    return nullptr;
  }
  auto* screen = helper->Spawn<ContentScreenBase>(found->second.contentScreenBasePrefab, contentScreenLayer);
  if (!screen) return nullptr;
  screen->SetActive(true);
  screen->Set(std::move(onConfirm));
  return screen;
}

ScreenBlockerInterface* UIHelper::GetBlockerInterface() {
  UIHelper* helper = RequireInstance();
  if (!helper) return nullptr;
  // One blocker is kept and handed out again; a new one is spawned only when the held one no
  // longer exists.
  if (!BaseInterface::StillExists(helper->instantiatedScreenBlocker)) {
    helper->instantiatedScreenBlocker =
        helper->Spawn<ScreenBlockerInterface>(helper->screenBlockerPrefab, contentScreenLayer);
  }
  ScreenBlockerInterface* blocker = helper->instantiatedScreenBlocker.Get();
  // Handed out inactive, whether new or reused, so the caller decides when it starts to block.
  if (blocker) blocker->SetActive(false);
  return blocker;
}

void UIHelper::HighlightObject(RectTransform& rectTransform, Vector2 startPos, float rotationOffset, bool mask) {
  if (mask) {
    // The mask and the hand do not depend on each other: if the mask cannot be made, the hand
    // still appears.
    if (MaskIndicationInterface* spotlight = CreateMaskIndication()) spotlight->Set(rectTransform, true);
  }
  TouchIndicationInterface* hand = CreateTouchIndication(startPos, rotationOffset);
  if (!hand) return;
  const Platform::Engine::Handle<TouchIndicationInterface> held(hand);
  // startPos is only where the hand begins; from there it follows the rectangle. The action holds
  // a handle, so it does nothing if the hand is gone when it runs.
  hand->FollowRectTransformAndDoAction(&rectTransform, [held] {
    if (held) held->PlayPoint();
  });
}

void UIHelper::PromptClick(ButtonInterface& buttonInterface, Utility::ActionDelegate onClick) {
  // Earlier hints are cleared first, so the prompt does not share the screen with them.
  DestroyAllHelperObjects();
  if (ScreenBlockerInterface* blocker = GetBlockerInterface()) blocker->SetActive(false);
  RectTransform* target = buttonInterface.MyRectTransform();
  if (target) {
    if (MaskIndicationInterface* spotlight = CreateMaskIndication()) spotlight->Set(*target, true);
  }
  const Vector2 size = OverlayGeometry::ScreenSize();
  // The hand starts in the middle of the screen and glides to the button. With no target there is
  // no mask, and the hand plays its click but stays where it is.
  if (TouchIndicationInterface* hand = CreateTouchIndication({0.5f * size.x, 0.5f * size.y}, 0.0f)) {
    const Platform::Engine::Handle<TouchIndicationInterface> held(hand);
    hand->FollowRectTransformAndDoAction(target, [held] {
      if (held) held->PlayClick();
    });
  }
  // Set whether or not the mask and the hand could be made, so the click still leads on without
  // them.
  buttonInterface.SetOnNextClick(std::move(onClick));
}

// --- Claimed releases ---

void UIHelper::OnClickNext(SceneObject& object, Utility::ActionDelegate action) {
  OnClickNext(std::vector<SceneObject*>{&object}, std::move(action));
}

// Claims the next release on several objects for one action. The listeners share one claim list
// and one pending action, so the first release ends the claim on the whole group. Null objects are
// skipped.
void UIHelper::OnClickNext(const std::vector<SceneObject*>& objects, Utility::ActionDelegate action) {
  UIHelper* helper = RequireInstance();
  if (!helper) return;
  auto claims = std::make_shared<std::vector<OnNextClickObject>>();
  for (SceneObject* object : objects) {
    if (!object) continue;
    UIEventListener* listener = object->GetComponent<UIEventListener>();
    // Remembers whether the listener was added for this claim, so that DropClaims removes only
    // those and leaves an object's own listener in place.
    const bool temporary = listener == nullptr;
    if (temporary) listener = &UIEventListener::AssignUIEventListener(*object);
    const OnNextClickObject claim{listener, temporary};
    helper->onNextClickObjectList.push_back(claim);
    claims->push_back(claim);
  }
  const Platform::Engine::Handle<UIHelper> owner(helper);
  // The listeners hold the action and the claims share it, so a release on
  // any of them runs it at most once.
  auto pending = std::make_shared<Utility::ActionDelegate>(std::move(action));
  const Utility::ActionDelegate onRelease = [owner, claims, pending] {
    // The action is taken out before anything else happens, so a second release finds an empty
    // delegate and runs nothing.
    const Utility::ActionDelegate run = std::exchange(*pending, Utility::ActionDelegate());
    if (owner) {
      // The claims are dropped before the action runs. The other way round, an action that claims
      // the same objects again would have its new claims wiped here.
      owner->DropClaims(*claims);
    }
    if (run) run();
  };
  for (const OnNextClickObject& claim : *claims) {
    if (claim.listener) claim.listener->SetPointerUpNext(onRelease);
  }
}

void UIHelper::DropClaims(const std::vector<OnNextClickObject>& claims) {
  for (const OnNextClickObject& claim : claims) {
    // Matches by listener, so entries that other OnClickNext calls made for the same listener go
    // too. This comes before the check below, so a claim leaves the list even when its listener is
    // already destroyed.
    std::erase_if(onNextClickObjectList,
                  [&claim](const OnNextClickObject& held) { return held.listener == claim.listener; });
    UIEventListener* listener = claim.listener.Get();
    if (!listener) continue;
    // The callback is cleared on listeners that stay, or a later release would still reach the old
    // claim.
    listener->SetPointerUpNext({});
    if (claim.isTempListener) Platform::Engine::World::Destroy(listener);
  }
}

void UIHelper::UnregisterOnNextClickList() {
  UIHelper* helper = Instance();
  if (!helper) return;
  // The list is moved out first because DropClaims erases from onNextClickObjectList while it
  // walks its argument; passing the member itself would break that loop. The waiting actions are
  // dropped without being run.
  const std::vector<OnNextClickObject> claims = std::exchange(helper->onNextClickObjectList, {});
  helper->DropClaims(claims);
}

// --- Placement ---

void UIHelper::SnapRectTransformToScreen(RectTransform& rectTransform, Vector2 screenPos) {
  const Vector2 size = rectTransform.Size();
  Vector2 view = OverlayGeometry::ToView(screenPos);
  // With a world camera the point is taken relative to that camera's viewport; the plain screen
  // conversion above serves when there is none.
  if (const Platform::Render::Camera* camera = InputHandler::CurrentWorldCamera()) {
    const auto point = camera->ScreenToViewportPoint({screenPos.x, screenPos.y, 0.0f});
    view = {point.x, point.y};
  }
  OverlayGeometry::PinAnchors(rectTransform, view);
  const Vector2 screen = OverlayGeometry::ScreenSize();
  rectTransform.SetAnchoredPosition({Push(size.x, screenPos.x, screen.x), Push(size.y, screenPos.y, screen.y)});
}

}  // namespace TambleEngine::GraphicalInterface
