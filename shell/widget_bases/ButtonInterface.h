// The base of every pressable widget: plain buttons, tab ribbons, shelf
// cards, reward and level cards. A button
//   - turns its listener's pointer events into its own virtual event
//     operations and into the actions screens assign (click, press, inside,
//     outside, drag);
//   - decides whether a release counts as a click: not while locked, not
//     while the global gate is closed (a shelf drag runs), not within the
//     cooldown after the last click, and only the feedback action while it
//     is not interactable;
//   - gives feedback: a press-and-release animation chosen per button
//     (ButtonInterfaceClickEffect.h), a pressed colour state, a click sound
//     and a particle burst;
//   - has an interactable state with a greyed-out look;
//   - shows a label, a sprite or a texture, and colours its border and
//     background panels.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/utility/Delegate.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "shell/widget_bases/PageItemInterface.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Texture;
}

namespace TambleEngine::GraphicalInterface {

class ButtonInterface : public PageItemInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ButtonInterface>();
  // Pointer events are ignored this many frames after a change of active
  // or interactable state, so the press that caused it cannot act.
  static constexpr int idleFramesAfterChange = 2;

  class ClickEffect;
  using Action = Utility::ActionDelegate;

  ButtonInterface();
  ~ButtonInterface() override;

  std::string ClassName() const override { return className; }

  // --- Event operations (the listener calls them through these slots) ---
  // The click rules.
  virtual void OnPointerUpEvent(bool invokedManually);
  virtual void OnPointerDownEvent();
  virtual void OnPointerInsideEvent();
  virtual void OnPointerOutsideEvent();
  virtual void OnPointerUpConsistentEvent();
  virtual void OnDragEvent();
  virtual void OnBeginDragEvent();
  virtual void OnBeginDragHorEvent();
  virtual void OnEndDragHorEvent();
  virtual void OnDragHorEvent();

  // A click made by code (a tutorial step, for example).
  void TriggerClickEvent() { OnPointerUpEvent(true); }
  void SetInteractable(bool interactable, bool toggleGrayedGraphics = true, bool activate = true);
  // The greyed (or default) state made current on the graphics, kept after
  // a running transition.
  void ToggleGrayedGraphics(bool doGrayed, const Graphics& graphics = std::nullopt);
  // The release feedback; ribbons play it now and once more after a running transition.
  void PlayClickedEffect(bool invokedManually);

  // --- Overrides ---
  void SetFlowActive(bool active) override;
  void SetActive(bool active) override;
  void ToggleVisibilityWithEffect(bool active, float time = pageTransitionTime,
                                  Utility::ActionDelegate onFinishedEffect = {}, bool force = false,
                                  std::shared_ptr<UXData> uxData = nullptr) override;
  // Only the hit area; the graphics' own hit flags stay as they are.
  void ToggleColliders(bool active) override;
  void OnEnterEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;
  void OnLeaveEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;
  // Also the anchors, the anchored position, the scale and the rotation.
  void ResetGraphicRoot() override;

  // --- The global gate ---
  // True exactly while no shelf drag runs; only the shelves' drag state writes it.
  static bool Clickable();
  static void SetClickable(bool clickable);

  // --- Actions and state ---
  bool Interactable() const { return isInteractable; }
  bool InteractableApplyVisuals() const { return interactableApplyVisuals; }
  void SetInteractableApplyVisuals(bool value) { interactableApplyVisuals = value; }
  const Action& InteractableFeedback() const { return interactableFeedback; }
  void SetInteractableFeedback(Action action) { interactableFeedback = std::move(action); }
  const Action& OnClick() const { return onPointerUpAction; }
  void SetOnClick(Action action) { onPointerUpAction = std::move(action); }
  const Action& OnClickDown() const { return onPointerDownAction; }
  void SetOnClickDown(Action action) { onPointerDownAction = std::move(action); }
  // One-shot: runs on the next accepted click, before an override click.
  const Action& OnNextClick() const { return onNextPointerUpAction; }
  void SetOnNextClick(Action action) { onNextPointerUpAction = std::move(action); }
  // When set, replaces the click action and the authored click event.
  const Action& OnOverrideClick() const { return onOverrideClick; }
  void SetOnOverrideClick(Action action) { onOverrideClick = std::move(action); }
  const Action& OnPointerInside() const { return onPointerInsideAction; }
  void SetOnPointerInside(Action action) { onPointerInsideAction = std::move(action); }
  const Action& OnPointerOutside() const { return onPointerOutsideAction; }
  void SetOnPointerOutside(Action action) { onPointerOutsideAction = std::move(action); }
  // A release that stayed on the button since the press, and the drags.
  Action OnPointerUpConsistent;
  Action OnDrag;
  Action OnDragHor;
  Action OnBeginDragHor;
  Action OnEndDragHor;

  // --- Authored data ---
  // Invoked after the click action.
  CombinedAction<> onClickEvent;
  float cooldownClickEventTime = 0.0f;
  std::string onClickSound = "UI_Click";
  std::string onDragSound;
  ColorState grayedOutColorState{{-0.4f, -0.4f, -0.4f, 0.0f}, ColorState::ColorTarget::IMAGESONLY};
  ColorState pressedColorState{{-0.2f, -0.2f, -0.2f, 0.0f}, ColorState::ColorTarget::IMAGESONLY};
  Platform::Engine::Handle<Platform::UI::Label> textField;
  Platform::Engine::Handle<Platform::UI::Label> oldTextField;
  Platform::Engine::Handle<Platform::Engine::SceneObject> display;
  Platform::Engine::Handle<Platform::UI::Image> displayImage;
  Platform::Engine::Handle<Platform::UI::RawImage> displayRawImage;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> displayAspectRatioFitter;
  Platform::Engine::Handle<Platform::Engine::SceneObject> panelBorder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> panelBackground;
  ClickEffect& ClickEffectObject() { return *clickEffectObject; }

  // --- Label, picture and panels ---
  std::string Text() const;
  void SetText(const std::string& text);
  std::shared_ptr<const Platform::UI::Sprite> Sprite();
  void SetSprite(std::shared_ptr<const Platform::UI::Sprite> sprite);
  std::shared_ptr<Platform::Render::Texture> Texture();
  void SetTexture(std::shared_ptr<Platform::Render::Texture> texture);
  Platform::UI::Color BorderColor() const;
  void SetBorderColor(Platform::UI::Color color);
  Platform::UI::Color BackgroundColor() const;
  void SetBackgroundColor(Platform::UI::Color color);

  NonDrawingGraphic* CollisionObject();
  float NextCooldownClickEventReady() const { return nextCooldownClickEventReady; }

  // Back to the start: the gate open (tests).
  static void ResetForTests();

protected:
  void OnInit() override;
  void OnClear() override;

private:
  Platform::UI::Image* FetchDisplayImage();
  Platform::UI::RawImage* FetchDisplayRawImage();
  Platform::UI::AspectRatioFitter* FetchDisplayAspectRatioFitter();
  void LogFetched() const;
  // The prefix of the template errors found at initialisation.
  std::string TemplateErrorPrefix() const;
  // Whether the event operations (all but the click rules) may run.
  bool AcceptsEvents() const { return !Locked() && isInteractable; }
  void SetListenerIdleFrames(int frames);
  void WireListener();
  void PlaySound(const std::string& sound) const;

  bool isInteractable = true;
  float nextCooldownClickEventReady = 0.0f;
  Platform::Engine::Handle<NonDrawingGraphic> collisionObject;
  Platform::UI::Vector2 graphicRootStartAnchoredPosition;
  Action onPointerUpAction;
  Action onNextPointerUpAction;
  Action onOverrideClick;
  Action onPointerDownAction;
  Action onPointerInsideAction;
  Action onPointerOutsideAction;
  std::unique_ptr<ClickEffect> clickEffectObject;
  bool interactableApplyVisuals = true;
  Action interactableFeedback;
};

}  // namespace TambleEngine::GraphicalInterface
