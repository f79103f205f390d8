/*
 * Runs the badge banner through one slide in, wait and slide out cycle at a time, driven by
 * routines on the owning manager and anchor tweens on the banner. Init must come first, because it
 * finds the child widgets and records the resting and closed anchors that each slide uses. Animate
 * then ends the banner before it, fills in the new badge and starts the entry, which leads into
 * the exit by itself unless a tap starts the exit sooner. Each ending goes through
 * FinishCurrentCoroutine, which hides the banner and runs the stored action.
 */
#include "progression/AchievementPopupManager.h"

#include "foundation/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "progression/AchievementGraphicDictionary.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

// Null when the child is missing, so callers must check the result; the banner works without its
// icon or texts.
template <class T>
T* ChildComponent(const SceneObject& parent, std::string_view name) {
  SceneObject* child = Utility::FindGameObjectInChildren(parent, name);
  return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

// The banner must be at its on-screen place when this is called, since its current anchors become
// the resting position. It is left closed and inactive until Animate.
void AchievementPopupManager::Popup::Init(SceneObject& bannerObject) {
  if (isInit) {
    Debug::LogError(std::string(className) + ": Tried initializing when this was already initialized.");
    return;
  }
  isInit = true;
  obj = &bannerObject;
  myRecttransform = &UI::RectTransform::Of(bannerObject);
  iconHolder = ChildComponent<UI::Image>(bannerObject, "Icon");
  titleText = ChildComponent<UI::Label>(bannerObject, "Title");
  descriptionText = ChildComponent<UI::Label>(bannerObject, "Description");
  if (auto* button = bannerObject.GetComponent<UI::Button>()) {
    // The click holds a handle and tests it, so a tap arriving after the manager is gone does
    // nothing.
    const Platform::Engine::Handle<AchievementPopupManager> manager(&owner_);
    button->OnClick().Add([manager] {
      if (manager) manager->GetPopup().PlayClose();
    });
  }
  startAnchorMin = myRecttransform->AnchorMin();
  startAnchorMax = myRecttransform->AnchorMax();
  // Anchors are fractions of the parent, so subtracting 1 moves the banner down by one full parent
  // height: a resting y of 1.0 closes at 0.0.
  closedAnchorMin = {startAnchorMin.x, startAnchorMin.y - 1.0f};
  closedAnchorMax = {startAnchorMax.x, startAnchorMax.y - 1.0f};
  myRecttransform->SetAnchors(closedAnchorMin, closedAnchorMax);
  obj->SetActive(false);
}

void AchievementPopupManager::Popup::Animate(const Achievement& achievement, const std::string& unlockedText,
                                             Action onClaimed) {
  if (!isInit) {
    Debug::LogError(std::string(className) + ": Tried animating when this wasn't initialized.");
    return;
  }
  // Must run before the new action is stored below, or the previous banner's action would be
  // overwritten and never run.
  FinishCurrentCoroutine();
  auto* dictionary = AchievementGraphicDictionary::Instance();
  AchievementGraphic* badge = dictionary ? dictionary->GetAchievementGraphic(achievement.id) : nullptr;
  if (!badge) {
    Debug::LogError(std::string(className) + ": Couldn't show achievement because it hasn't been assigned graphic. (" +
                    std::to_string(achievement.id) + ")");
    // The action runs even though nothing is shown, so a caller waiting on it still goes on.
    if (onClaimed) onClaimed();
    return;
  }
  currentOnClaimCallback = std::move(onClaimed);
  obj->SetActive(true);
  if (iconHolder) {
    SceneObject& holder = iconHolder->GetSceneObject();
    // The holder is reused by each banner, so the previous badge copy has to go before the new one
    // is added.
    Utility::DestroyChildren(holder);
    if (SceneObject* copy = Platform::Engine::Templates::Instantiate(badge->templatePath, &holder)) {
      copy->SetActive(true);
      Utility::FitRecttransformInRecttransform(UI::RectTransform::Of(holder), UI::RectTransform::Of(*copy));
    }
  }
  // The banner shows the badge alone; the texts are kept for the screens that read them.
  if (titleText) {
    titleText->SetText(unlockedText);
    titleText->GetSceneObject().SetActive(false);
  }
  if (descriptionText) {
    descriptionText->SetText(achievement.description);
    descriptionText->GetSceneObject().SetActive(false);
  }
  PlayEnter();
}

// Stops both movers, the routine and the anchor tween; a tween left running would go on moving the
// banner against the next slide.
void AchievementPopupManager::Popup::StopRoutine() {
  if (currentCo.IsRunning()) owner_.StopRoutine(currentCo);
  currentCo = {};
  if (myRecttransform) UITweens::Runner().Kill(myRecttransform, false);
}

void AchievementPopupManager::Popup::PlayEnter() {
  isPlayingClose = false;
  StopRoutine();
  currentCo = Utility::Coroutine::SafeStartCoroutine(owner_, EnterIE(), false);
}

void AchievementPopupManager::Popup::PlayClose() {
  // A second tap during the exit is ignored; otherwise it would restart the slide and put off the
  // action.
  if (isPlayingClose || !isInit) return;
  isPlayingClose = true;
  StopRoutine();
  currentCo = Utility::Coroutine::SafeStartCoroutine(owner_, CloseIE(), false);
}

Platform::Engine::Routine AchievementPopupManager::Popup::EnterIE() {
  myRecttransform->SetAnchors(closedAnchorMin, closedAnchorMax);
  UITweens::AnchorsTo(*myRecttransform, startAnchorMin, startAnchorMax, slideTime);
  // The wait includes the 0.7 s slide, so an untouched banner rests for about 2.3 s, and its
  // action runs about 4 s after the entry began.
  co_await Platform::Engine::Seconds(closeAfter);
  // The exit goes on in this routine, so nothing stops the routine that runs it.
  isPlayingClose = true;
  co_await CloseIE();
}

Platform::Engine::Routine AchievementPopupManager::Popup::CloseIE() {
  UITweens::Runner().Kill(myRecttransform, false);
  UITweens::AnchorsTo(*myRecttransform, closedAnchorMin, closedAnchorMax, slideTime);
  co_await Platform::Engine::Seconds(finishAfter);
  // The handle is dropped first because FinishCurrentCoroutine calls StopRoutine, which would
  // otherwise stop the very routine that is executing here.
  currentCo = {};
  FinishCurrentCoroutine();
}

// Can be called with no banner showing: each step then has nothing to do. A banner cut short
// during its entry keeps its anchors, and the next EnterIE resets them.
void AchievementPopupManager::Popup::FinishCurrentCoroutine() {
  StopRoutine();
  if (isPlayingClose && myRecttransform) myRecttransform->SetAnchors(closedAnchorMin, closedAnchorMax);
  isPlayingClose = false;
  if (obj) obj->SetActive(false);
  // The action is moved out and the member cleared before the call, which comes last, so an action
  // that shows another banner can store its own without losing it.
  const Action callback = std::move(currentOnClaimCallback);
  currentOnClaimCallback = nullptr;
  if (callback) callback();
}

// The child names must match the ones Init looks up, and the anchors set here are the resting
// place Init records.
SceneObject& AchievementPopupManager::BuildBanner(SceneObject& parent) {
  UI::Image& card =
      UI::Controls::CreateImage(parent, "AchievementPopup", UI::BuiltinSprites::RoundedRect(), UI::Palette::Paper);
  card.SetType(UI::Image::Type::Sliced);
  UI::RectTransform& rect = UI::RectTransform::Of(card.GetSceneObject());
  rect.Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {160, 160});
  UI::Image& icon = UI::Controls::CreateImage(card.GetSceneObject(), "Icon", nullptr, UI::Color{0, 0, 0, 0});
  // The icon covers much of the card, so it must let taps through to the card's button.
  icon.SetRaycastTarget(false);
  UI::RectTransform::Of(icon.GetSceneObject()).Stretch({20, 20}, {20, 20});
  UI::Label& title = UI::Controls::CreateLabel(card.GetSceneObject(), "Title", "", UI::Palette::kSmallSize);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 1.0f}, {0, -4}, {300, 30});
  UI::Label& description = UI::Controls::CreateLabel(card.GetSceneObject(), "Description", "", UI::Palette::kSmallSize);
  UI::RectTransform::Of(description.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 1.0f}, {0, -34}, {300, 30});
  // A plain toolkit button: the banner sits on a canvas of its own, outside the pages' input.
  card.GetSceneObject().AddComponent<UI::Button>();
  return card.GetSceneObject();
}

}  // namespace TambleEngine::GraphicalInterface
