/*
 * Plays the visual answer to a press: entering shrinks or reveals the button, leaving undoes that,
 * and releasing plays a punch, a ribbon selection or a hide. The enter, exit and release effects
 * share the same early checks for a lock, missing feedback and the NONE type. A release raises
 * isPlayingPointerReleaseAnim and starts a timer that lowers it, and exit effects are ignored in
 * between. Selecting a ribbon also tucks in the other displayed ribbons, so one button's release
 * changes the layout of others.
 */
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"

#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "shell/input/InputHandler.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/UIParticleBursts.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::UI::Color;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;
using Platform::UI::Vector3;
using ClickType = ButtonInterface::ClickEffect::ClickType;
using ColorTarget = BaseInterface::ColorState::ColorTarget;

constexpr float pressedShrink = 0.2f;
constexpr float exitTime = 0.2f;
constexpr float releaseStrength = 0.7f;
constexpr float bounceTime = 0.3f;
constexpr float ribbonTime = 0.2f;
constexpr int releaseVibrato = 3;
constexpr float wobbleScale = 1.06f;
constexpr int wobbleVibrato = 10;

// These types also swap to the pressed colour state, as HandlePressColorState asks the same
// question.
bool Shrinks(ClickType type) {
  return type == ClickType::BOUNCE || type == ClickType::RIBBONVERTICAL || type == ClickType::RIBBONHORIZONTAL;
}

Vector3 PointerPosition() { return InputHandler::Instance() ? InputHandler::CurrentPosition() : Vector3{}; }

// The two highlights are switched as a pair, so this call leaves exactly one of them requested.
void SetRibbonSelected(ButtonInterface& button, bool selected) {
  button.SetCustomHighlightActive(!selected, ButtonInterface::ClickEffect::RibbonHighlightDeselectedKey, false);
  button.SetCustomHighlightActive(selected, ButtonInterface::ClickEffect::RibbonHighlightSelectedKey, false);
}

}  // namespace

bool ButtonInterface::ClickEffect::IsRibbon(ClickType type) {
  return type == ClickType::RIBBONVERTICAL || type == ClickType::RIBBONHORIZONTAL || type == ClickType::RIBBONHIGHLIGHT;
}

// A button that is not interactable still gives feedback when it has a feedback action.
bool ButtonInterface::ClickEffect::IgnoresFeedback(const ButtonInterface& button) {
  return !button.Interactable() && !button.InteractableFeedback();
}

void ButtonInterface::ClickEffect::Set(ButtonInterface& button) {
  buttonInterface = Handle<ButtonInterface>(&button);
  // A mismatch is logged only; the handle set above stays in use.
  if (&button.ClickEffectObject() != this) Debug::LogError(std::string(className) + ": Missmatch in objects.");
  // An offset of -1 on all four channels brings white, with 1 in each, down to zero.
  if (clickEffect == ClickType::ENABLE) {
    // Invisible until pressed.
    button.SetDefaultColorState(ColorState({-1.0f, -1.0f, -1.0f, -1.0f}, ColorTarget::ALL));
    button.SetCurrentColorState(button.DefaultColorState());
  }
}

void ButtonInterface::ClickEffect::ResetClick() {
  isPlayingPointerReleaseAnim = false;
  // A timer left running from an earlier release would lower the flag during a later one.
  delayedIsPlayingPointerReleaseCo.Stop();
  delayedIsPlayingPointerReleaseCo = {};
}

void ButtonInterface::ClickEffect::PointerEnterEffect() {
  ButtonInterface* button = Button();
  if (!button || button->Locked() || IgnoresFeedback(*button) || clickEffect == ClickType::NONE || !playOnClicked) {
    return;
  }
  // Without this, a quick second press would leave the flag of the previous release raised, and
  // its exit effect would be ignored.
  ResetClick();
  if (Shrinks(clickEffect)) {
    if (RectTransform* root = button->GraphicRoot()) {
      // The shrink is capped: a force of 0.5 leaves 0.9 of the start scale, while a force of 2
      // would take 0.4 but is held at 0.2, leaving 0.8.
      root->SetLocalScale(button->GraphicRootStartScale() * (1.0f - std::min(pressedShrink * clickEffectForce, pressedShrink)));
    }
  } else if (clickEffect == ClickType::ENABLE) {
    button->SetColor(Color::White(), false, ColorTarget::ALL);
  }
  HandlePressColorState(true);
}

void ButtonInterface::ClickEffect::PointerExitEffect() {
  ButtonInterface* button = Button();
  // The flag check keeps an exit that follows a release from starting a scale tween on top of the
  // punch.
  if (!button || button->Locked() || IgnoresFeedback(*button) || clickEffect == ClickType::NONE ||
      isPlayingPointerReleaseAnim || !playOnClicked) {
    return;
  }
  if (Shrinks(clickEffect)) {
    if (RectTransform* root = button->GraphicRoot()) {
      UITweens::ScaleTo(*root, button->GraphicRootStartScale(), exitTime);
    }
  } else if (clickEffect == ClickType::ENABLE) {
    button->SetColor(Color::Clear(), false, ColorTarget::ALL);
  }
  HandlePressColorState(false);
}

void ButtonInterface::ClickEffect::HandlePressColorState(bool pressedDown) {
  ButtonInterface* button = Button();
  if (!button || !(Shrinks(clickEffect) || clickEffect == ClickType::RIBBONHIGHLIGHT)) return;
  const std::optional<ColorState>& current = button->GetCurrentColorState();
  // A press replaces only the default state, so a greyed-out button keeps its look.
  if (pressedDown && current == button->DefaultColorState()) {
    button->SetCurrentColorState(button->pressedColorState);
    return;
  }
  if (current == button->pressedColorState) button->SetCurrentColorState(button->DefaultColorState());
}

void ButtonInterface::ClickEffect::PointerReleaseEffect(bool invokedManually) {
  ButtonInterface* button = Button();
  if (!button) {
    Debug::LogError(std::string(className) + ": Null button");
    return;
  }
  RectTransform* root = button->GraphicRoot();
  if (button->Locked() || IgnoresFeedback(*button) || clickEffect == ClickType::NONE || !root ||
      (!playOnClicked && !invokedManually)) {
    return;
  }
  // With a start scale of 1 and a force of 1 the punch is 0.7 on each axis.
  const Vector3 punch = button->GraphicRootStartScale() * (releaseStrength * clickEffectForce);
  float releaseDuration = ribbonTime;
  if (clickEffect == ClickType::BOUNCE) {
    // Undoes the press shrink first, so the punch starts from the start scale.
    button->ResetGraphicRoot();
    UITweens::PunchScale(*root, punch, bounceTime, releaseVibrato, 0.0f);
    releaseDuration = bounceTime;
  } else if (IsRibbon(clickEffect)) {
    HandleRibbons(ribbonTime);
    // A ribbon selected by code still changes the selection but skips the punch.
    if (!invokedManually) UITweens::PunchScale(*root, punch, ribbonTime, releaseVibrato, 0.0f);
  } else if (clickEffect == ClickType::ENABLE) {
    button->SetColor(Color::Clear(), false, ColorTarget::ALL);
  }
  // A click made by code has no pointer position of its own, so it plays no burst.
  if (!invokedManually) {
    UIParticleBursts::Current().PlayAt(UIParticleBursts::clickEffectKind, PointerPosition(), true, 1.0f);
  }
  HandlePressColorState(false);
  // The old timer is stopped before the new one starts, or it would end this release's protected
  // time early.
  delayedIsPlayingPointerReleaseCo.Stop();
  isPlayingPointerReleaseAnim = true;
  // The timer holds the button's handle rather than this, because the effect is owned by the
  // button and is destroyed with it.
  delayedIsPlayingPointerReleaseCo = Utility::Coroutine::Invoke([owner = buttonInterface] {
    if (!owner) return;
    ClickEffect& effect = owner->ClickEffectObject();
    effect.isPlayingPointerReleaseAnim = false;
    effect.delayedIsPlayingPointerReleaseCo = {};
  }, releaseDuration);
}

void ButtonInterface::ClickEffect::HandleRibbons(float animationTime) {
  ButtonInterface* button = Button();
  if (!button) return;
  button->ResetGraphicRoot();
  if (!IsRibbon(clickEffect)) return;
  RectTransform* root = button->GraphicRoot();
  // An override click counts as not selectable too, so the other ribbons stay as they are.
  if (!button->Interactable() || button->Locked() || button->OnOverrideClick()) {
    // A ribbon that cannot be selected only wobbles.
    if (root) UITweens::PunchScale(*root, {wobbleScale, wobbleScale, wobbleScale}, ribbonTime, wobbleVibrato, 1.0f);
    return;
  }
  if (UIHandler::IsInit()) {
    const auto displayed = UIHandler::Instance()->CurrentlyDisplayedBaseInterfaceList();
    for (const Handle<UIElement>& element : displayed) {
      auto* other = dynamic_cast<ButtonInterface*>(element.Get());
      // Every other displayed ribbon is tucked in, whatever its ribbon type; no grouping is
      // applied.
      if (!other || other == button || !IsRibbon(other->ClickEffectObject().clickEffect)) continue;
      DoRibbonTuckIn(*other, animationTime);
      // Repeated after the other ribbon's own transition, which may have moved its root back in
      // the meantime.
      other->RegisterOnFinishedTransition([tucked = Handle<ButtonInterface>(other), animationTime](TransitionEffectType) {
        if (StillExists(tucked)) DoRibbonTuckIn(*tucked, animationTime);
      });
    }
  }
  button->ResetGraphicRoot();
  if (clickEffect == ClickType::RIBBONHIGHLIGHT) SetRibbonSelected(*button, true);
}

void ButtonInterface::ClickEffect::DoRibbonTuckIn(ButtonInterface& button, float animationTime) {
  const ClickType type = button.ClickEffectObject().clickEffect;
  RectTransform* root = button.GraphicRoot();
  if (button.Locked() || type == ClickType::NONE || !root) return;
  const float force = button.ClickEffectObject().clickEffectForce;
  Vector2 offset;
  if (type == ClickType::RIBBONHORIZONTAL) {
    offset = {force, 0.0f};
  } else if (type == ClickType::RIBBONVERTICAL) {
    offset = {0.0f, force};
  } else {
    // A highlight ribbon does not move; it only changes which highlight is shown.
    if (type == ClickType::RIBBONHIGHLIGHT) SetRibbonSelected(button, false);
    return;
  }
  // Both anchors get the same offset, so their span is kept: a force of 0.1 turns 0 to 1 into 0.1
  // to 1.1. Counting from the start anchors keeps repeated calls from moving the ribbon further.
  UITweens::AnchorsTo(*root, button.StartGraphicAnchorMin() + offset, button.StartGraphicAnchorMax() + offset, animationTime);
}

}  // namespace TambleEngine::GraphicalInterface
