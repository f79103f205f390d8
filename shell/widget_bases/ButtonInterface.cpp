/*
 * Turns listener events into clicks, drags and feedback for a button, and keeps its active,
 * interactable and grey states in step. OnInit hands the button to its click effect, records where
 * the graphic root sits and wires the listener; after that, events arrive through the virtual
 * operations. A release has its own rules and cooldown, while the other events only ask
 * AcceptsEvents. One static gate is shared by all buttons. Callbacks that wait for a transition
 * hold a Handle, since the button may be gone when they run.
 */
#include "shell/widget_bases/ButtonInterface.h"

#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/render/Texture.h"
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::UI::Color;
using Platform::UI::RectTransform;

bool& ClickableGate() {
  static bool clickable = true;
  return clickable;
}

float GameTime() { return static_cast<float>(Platform::Engine::Clock::Time()); }

}  // namespace

ButtonInterface::ButtonInterface() : clickEffectObject(std::make_unique<ClickEffect>()) {}

// Defined here, where ClickEffect is a complete type, because the unique_ptr needs that to destroy
// it.
ButtonInterface::~ButtonInterface() = default;

bool ButtonInterface::Clickable() { return ClickableGate(); }

void ButtonInterface::SetClickable(bool clickable) { ClickableGate() = clickable; }

void ButtonInterface::ResetForTests() { ClickableGate() = true; }

// --- Event operations ---

void ButtonInterface::OnPointerUpEvent(bool invokedManually) {
  // A refused release changes nothing: a pending one-shot action stays for the next accepted click
  // and the cooldown is not extended.
  if (Locked() || !Clickable() || GameTime() < nextCooldownClickEventReady) return;
  if (isInteractable || interactableFeedback) {
    PlayClickedEffect(invokedManually);
    PlaySound(onClickSound);
  }
  // This path returns before the cooldown is set, so the feedback action can run again on the very
  // next release.
  if (!isInteractable) {
    interactableFeedback();
    return;
  }
  // Set before the actions run, so with a positive cooldown a click triggered from inside them is
  // refused. With a cooldown of 0.5, a click at 10 blocks releases until 10.5, and one at exactly
  // 10.5 is accepted.
  nextCooldownClickEventReady = GameTime() + cooldownClickEventTime;
  // Cleared before it runs: what it sets up for the next release stays.
  if (onNextPointerUpAction) {
    const Action next = std::move(onNextPointerUpAction);
    onNextPointerUpAction = {};
    next();
  }
  // The one-shot action above has already run by now; the override only replaces the two calls
  // below.
  if (onOverrideClick) {
    onOverrideClick();
    return;
  }
  onPointerUpAction();
  onClickEvent.Invoke();
}

void ButtonInterface::OnPointerDownEvent() {
  // Unlike a release, this and the operations below do not ask the global gate or the cooldown, so
  // drag events still arrive while the gate is closed.
  if (AcceptsEvents()) onPointerDownAction();
}

void ButtonInterface::OnPointerInsideEvent() {
  if (AcceptsEvents()) onPointerInsideAction();
}

void ButtonInterface::OnPointerOutsideEvent() {
  if (AcceptsEvents()) onPointerOutsideAction();
}

void ButtonInterface::OnPointerUpConsistentEvent() {
  if (AcceptsEvents()) OnPointerUpConsistent();
}

void ButtonInterface::OnDragEvent() {
  if (AcceptsEvents()) OnDrag();
}

void ButtonInterface::OnBeginDragEvent() {
  if (AcceptsEvents()) PlaySound(onDragSound);
}

void ButtonInterface::OnBeginDragHorEvent() {
  if (AcceptsEvents()) OnBeginDragHor();
}

void ButtonInterface::OnEndDragHorEvent() {
  if (AcceptsEvents()) OnEndDragHor();
}

void ButtonInterface::OnDragHorEvent() {
  if (AcceptsEvents()) OnDragHor();
}

void ButtonInterface::PlaySound(const std::string& sound) const {
  MenuSoundPlayer::PlayIfNamed(sound);
}

// --- Interactable state and feedback ---

void ButtonInterface::SetInteractable(bool interactable, bool toggleGrayedGraphics, bool activate) {
  if (GraphicRoot()) {
    // Making a button interactable can also activate it, but making it non-interactable does not
    // deactivate it.
    if (interactable && activate) SetActive(true);
    if (toggleGrayedGraphics) ToggleGrayedGraphics(!interactable);
  }
  // Compared with the old value, so this has to come before isInteractable is assigned.
  if (interactable != isInteractable) SetListenerIdleFrames(idleFramesAfterChange);
  // Remembers whether the grey look was wanted; ToggleVisibilityWithEffect greys the button again
  // only while this is set.
  interactableApplyVisuals = toggleGrayedGraphics;
  isInteractable = interactable;
  if (toggleGrayedGraphics) SetIntervalEffectActive(interactable && IntervalPlayByDefault(), true, false);
}

void ButtonInterface::ToggleGrayedGraphics(bool doGrayed, const Graphics& graphics) {
  SetCurrentColorState(doGrayed ? grayedOutColorState : DefaultColorState(), graphics);
  interactableApplyVisuals = true;
  // A running transition may write the colours itself, so the state is applied again at its end.
  // The callback applies whichever state is current then, which may differ from the one set here.
  RegisterOnFinishedTransition([self = Handle<ButtonInterface>(this), graphics](TransitionEffectType) {
    if (self) self->ApplyCurrentColorState(1.0f, graphics);
  });
}

void ButtonInterface::PlayClickedEffect(bool invokedManually) {
  if (ClickEffect::IsRibbon(clickEffectObject->CurrentClickType())) {
    clickEffectObject->PointerReleaseEffect(invokedManually);
    // The replay goes through all checks of PointerReleaseEffect again, so a ribbon locked in the
    // meantime stays still.
    RegisterOnFinishedTransition([self = Handle<ButtonInterface>(this), invokedManually](TransitionEffectType) {
      if (StillExists(self)) self->clickEffectObject->PointerReleaseEffect(invokedManually);
    });
    return;
  }
  // Other click types skip the effect during a transition instead of repeating it later.
  if (!IsPlayingTransitionEffect()) clickEffectObject->PointerReleaseEffect(invokedManually);
}

// --- Overrides ---

void ButtonInterface::SetFlowActive(bool active) {
  if (active != GetFlowActive()) SetListenerIdleFrames(idleFramesAfterChange);
  UIElement::SetFlowActive(active);
}

void ButtonInterface::SetActive(bool active) {
  if (active != isActive) SetListenerIdleFrames(idleFramesAfterChange);
  BaseInterface::SetActive(active);
}

void ButtonInterface::ToggleVisibilityWithEffect(bool active, float time, Utility::ActionDelegate onFinishedEffect,
                                                 bool force, std::shared_ptr<UXData> uxData) {
  // The grey look is restored after the effect and before the caller's callback. That callback
  // runs even when the button no longer exists, because it stands outside the handle check.
  const Utility::ActionDelegate regrey = [self = Handle<ButtonInterface>(this), onFinishedEffect] {
    if (self && !self->isInteractable && self->interactableApplyVisuals) self->ToggleGrayedGraphics(true);
    onFinishedEffect();
  };
  BaseInterface::ToggleVisibilityWithEffect(active, time, regrey, force, std::move(uxData));
}

void ButtonInterface::ToggleColliders(bool active) {
  if (NonDrawingGraphic* hitArea = CollisionObject()) hitArea->SetRaycastTarget(active);
}

void ButtonInterface::OnEnterEffect(float time, bool /*toggleInteractable*/, Utility::ActionDelegate onFinishedEffect,
                                    std::shared_ptr<UXData> uxData) {
  // The toggleInteractable argument is ignored and false is passed on, so the base effect is not
  // asked to change the interactable state.
  if (!Exists()) return;
  // The effect then starts from the recorded layout and not from a pressed scale or a tucked-in
  // ribbon position.
  ResetGraphicRoot();
  BaseInterface::OnEnterEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
}

void ButtonInterface::OnLeaveEffect(float time, bool /*toggleInteractable*/, Utility::ActionDelegate onFinishedEffect,
                                    std::shared_ptr<UXData> uxData) {
  // On a button that is gone or inactive in the hierarchy this returns without running
  // onFinishedEffect, so callers cannot count on that callback here.
  if (!Exists() || !GetSceneObject().ActiveInHierarchy()) return;
  ResetGraphicRoot();
  BaseInterface::OnLeaveEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
}

void ButtonInterface::ResetGraphicRoot() {
  BaseInterface::ResetGraphicRoot();
  RectTransform* root = GraphicRoot();
  // The anchored position is recorded in OnInit, so before initialisation there is no start layout
  // to restore.
  if (!root || !isInit) return;
  root->SetAnchorMax(StartGraphicAnchorMax());
  root->SetAnchorMin(StartGraphicAnchorMin());
  root->SetAnchoredPosition(graphicRootStartAnchoredPosition);
  root->SetLocalScale(GraphicRootStartScale());
  root->SetLocalRotation(0.0f);
}

void ButtonInterface::OnClear() {
  BaseInterface::OnClear();
  // Click effects tween the root itself, so they are stopped when the button is cleared.
  if (RectTransform* root = GraphicRoot()) UITweens::Runner().Kill(root);
}

std::string ButtonInterface::TemplateErrorPrefix() const {
  return ClassName() + ": " + GetSceneObject().Name() + " ,";
}

void ButtonInterface::OnInit() {
  PageItemInterface::OnInit();
  // Has to happen before events arrive: until then the click effect has no button to act on.
  clickEffectObject->Set(*this);
  if (RectTransform* root = GraphicRoot()) graphicRootStartAnchoredPosition = root->AnchoredPosition();
  if (NonDrawingGraphic* hitArea = CollisionObject()) {
    hitArea->SetRaycastTarget(true);
  } else {
    // The error is only logged. The listener is still wired, and ToggleColliders does nothing
    // without a hit area.
    Debug::LogError(TemplateErrorPrefix() + "Was missing Collision component on root.");
  }
  WireListener();
}

NonDrawingGraphic* ButtonInterface::CollisionObject() {
  // The lookup is cached, and repeated when the handle is empty, which includes a component that
  // was not found before.
  if (!collisionObject) collisionObject = GetSceneObject().GetComponent<NonDrawingGraphic>();
  return collisionObject.Get();
}

void ButtonInterface::SetListenerIdleFrames(int frames) { Listener().SetIdleFrames(frames); }

namespace {

// What the listener already had, then the addition.
UIEventListener::Action Appended(const UIEventListener::Action& existing, UIEventListener::Action added) {
  if (!existing) return added;
  // Both actions are captured by value, so replacing the listener's slot afterwards does not
  // affect the chain.
  return [existing, added] {
    existing();
    added();
  };
}

}  // namespace

// Every call goes through the virtual slot, so subclasses' overrides are reached.
void ButtonInterface::WireListener() {
  // Enter, exit, up, down, inside and outside replace what the listener had. The consistent
  // release and the drags are appended, so earlier handlers run first; wiring the same listener
  // twice would run this button's part twice.
  UIEventListener& events = Listener();
  const Handle<ButtonInterface> self(this);
  if (GraphicRoot()) {
    events.SetPointerEnter([self] {
      if (self) self->ClickEffectObject().PointerEnterEffect();
    });
    events.SetPointerExit([self] {
      if (self) self->ClickEffectObject().PointerExitEffect();
    });
  }
  auto call = [self](void (ButtonInterface::*operation)()) -> UIEventListener::Action {
    return [self, operation] {
      if (self) (self.Get()->*operation)();
    };
  };
  // Wired separately because it takes an argument, which the helper's signature does not allow;
  // false marks a real pointer release.
  events.SetPointerUp([self] {
    if (self) self->OnPointerUpEvent(false);
  });
  events.SetPointerDown(call(&ButtonInterface::OnPointerDownEvent));
  events.SetPointerInside(call(&ButtonInterface::OnPointerInsideEvent));
  events.SetPointerOutside(call(&ButtonInterface::OnPointerOutsideEvent));
  events.SetPointerUpConsistent(
      Appended(events.PointerUpConsistent(), call(&ButtonInterface::OnPointerUpConsistentEvent)));
  events.SetDrag(Appended(events.Drag(), call(&ButtonInterface::OnDragEvent)));
  events.SetBeginDrag(Appended(events.BeginDrag(), call(&ButtonInterface::OnBeginDragEvent)));
  events.SetBeginDragHorizontal(Appended(events.BeginDragHorizontal(), call(&ButtonInterface::OnBeginDragHorEvent)));
  events.SetEndDragHorizontal(Appended(events.EndDragHorizontal(), call(&ButtonInterface::OnEndDragHorEvent)));
  events.SetDragHorizontal(Appended(events.DragHorizontal(), call(&ButtonInterface::OnDragHorEvent)));
}

// --- Label, picture and panels ---

std::string ButtonInterface::Text() const {
  // Reading prefers textField, while SetText writes both labels so that they show the same text.
  if (textField) return textField->Text();
  if (oldTextField) return oldTextField->Text();
  return {};
}

void ButtonInterface::SetText(const std::string& text) {
  if (textField) textField->SetText(text);
  if (oldTextField) oldTextField->SetText(text);
}

std::shared_ptr<const Platform::UI::Sprite> ButtonInterface::Sprite() {
  const Platform::UI::Image* picture = FetchDisplayImage();
  return picture ? picture->GetSprite() : nullptr;
}

void ButtonInterface::SetSprite(std::shared_ptr<const Platform::UI::Sprite> sprite) {
  Platform::UI::Image* picture = FetchDisplayImage();
  // A null sprite leaves the present picture and its colour untouched; it does not clear them.
  if (!sprite || !picture) return;
  picture->SetColor(Color::White());
  picture->SetSprite(std::move(sprite));
  picture->SetPreserveAspect(true);
}

std::shared_ptr<Platform::Render::Texture> ButtonInterface::Texture() {
  const Platform::UI::RawImage* picture = FetchDisplayRawImage();
  return picture ? picture->GetTexture() : nullptr;
}

void ButtonInterface::SetTexture(std::shared_ptr<Platform::Render::Texture> texture) {
  Platform::UI::RawImage* picture = FetchDisplayRawImage();
  if (!texture || !picture) return;
  picture->SetColor(Color::White());
  // Read before the texture is moved away below. The cast avoids integer division: 100 by 200
  // gives 0.5, not 0. A height of zero falls back to 1.
  const float ratio = texture->Height() > 0 ? static_cast<float>(texture->Width()) / texture->Height() : 1.0f;
  picture->SetTexture(std::move(texture));
  if (Platform::UI::AspectRatioFitter* fitter = FetchDisplayAspectRatioFitter()) fitter->SetAspectRatio(ratio);
}

namespace {

Platform::UI::Image* PanelImage(const Handle<Platform::Engine::SceneObject>& panel) {
  return panel ? panel->GetComponent<Platform::UI::Image>() : nullptr;
}

}  // namespace

Color ButtonInterface::BorderColor() const {
  // A missing panel or image reads as clear, and the setter then does nothing.
  const Platform::UI::Image* image = PanelImage(panelBorder);
  return image ? image->GetColor() : Color::Clear();
}

void ButtonInterface::SetBorderColor(Color color) {
  if (Platform::UI::Image* image = PanelImage(panelBorder)) image->SetColor(color);
}

Color ButtonInterface::BackgroundColor() const {
  const Platform::UI::Image* image = PanelImage(panelBackground);
  return image ? image->GetColor() : Color::Clear();
}

void ButtonInterface::SetBackgroundColor(Color color) {
  if (Platform::UI::Image* image = PanelImage(panelBackground)) image->SetColor(color);
}

void ButtonInterface::LogFetched() const {
  Debug::Log(GetSceneObject().Name() + ": Had to fetch component, Update Instance to serialize instead.");
}

Platform::UI::Image* ButtonInterface::FetchDisplayImage() {
  // An authored image is used as it is. Otherwise the component is looked up on display and
  // logged, found or not, so a display without one repeats both on each call. The two fetches
  // below work alike.
  if (!displayImage && display) {
    displayImage = display->GetComponent<Platform::UI::Image>();
    LogFetched();
  }
  return displayImage.Get();
}

Platform::UI::RawImage* ButtonInterface::FetchDisplayRawImage() {
  if (!displayRawImage && display) {
    displayRawImage = display->GetComponent<Platform::UI::RawImage>();
    LogFetched();
  }
  return displayRawImage.Get();
}

Platform::UI::AspectRatioFitter* ButtonInterface::FetchDisplayAspectRatioFitter() {
  if (!displayAspectRatioFitter && display) {
    displayAspectRatioFitter = display->GetComponent<Platform::UI::AspectRatioFitter>();
    LogFetched();
  }
  return displayAspectRatioFitter.Get();
}

}  // namespace TambleEngine::GraphicalInterface
