// The base of every widget: cards, panels, pop-ups, buttons, counters,
// bubbles and overlays. On top of the UI element it keeps
//   - a registry of the widget's graphics (images and texts), each with its
//     authored start colour, start flags and the base colour that colour
//     states are added to;
//   - colour states: an additive offset on all, only the image or only the
//     text graphics;
//   - visibility: graphics on or off, pointer hits on or off, excluded
//     sub-objects shown or hidden, and a visibility lock;
//   - a graphic root, the sub-rectangle that transitions animate, whose rest
//     geometry is recorded at start-up and restored on demand;
//   - the enter and leave transition and the attention effect
//     (BaseInterfaceEffectTransition.h, BaseInterfaceEffectInterval.h), with
//     actions that wait until the running transition has finished;
//   - destroy actions, and destruction that hands pooled instances back to
//     their template pool.
//
// Most of it is authored: the template that builds the widget fills the
// graphic lists, the graphic root, the excluded objects, the colour state
// and the two effect records before the widget starts up.
//
// Delayed work (the waiting actions one frame after a transition, hide
// actions, colour changes) runs on the UI utility's host, not on the
// widget, and finds a destroyed widget gone. Main thread only.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Delegate.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace Platform::UI {
class Animator;
}

namespace TambleEngine::GraphicalInterface {

class UIAnimator;

class BaseInterface : public UIElement {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::BaseInterface>();
  // What OnEnterPage and OnLeavePage ask of the transition.
  static constexpr float pageTransitionTime = 0.4f;

  enum class TransitionEffectType { NONE = 0, ENTER = 1, LEAVE = 2 };
  using TransitionAction = Delegate<TransitionEffectType>;
  using MaskableGraphic = Platform::UI::Graphic;
  // Some of the widget's graphics; none means all of them.
  using Graphics = std::optional<std::vector<MaskableGraphic*>>;

  // One registered graphic. Authored: the template makes the records; the
  // one-argument form takes the graphic's current colour as start colour.
  class GraphicObject {
  public:
    explicit GraphicObject(MaskableGraphic* graphic);
    GraphicObject(MaskableGraphic* graphic, Platform::UI::Color startColor, bool startRaycastTarget = true,
                  bool startDisabled = false);

    MaskableGraphic* Graphic() const { return maskableGraphic.Get(); }
    Platform::UI::Color StartColor() const { return startColor; }
    bool StartRaycastTarget() const { return startRaycastTarget; }
    bool StartDisabled() const { return startDisabled; }
    // Latched from the start colour on first read.
    Platform::UI::Color BaseColor();
    // Also shows the colour.
    void SetBaseColor(Platform::UI::Color color);
    // The displayed colour; writing leaves the base colour alone.
    Platform::UI::Color Color() const;
    void SetColor(Platform::UI::Color color);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool RaycastTarget() const;
    void SetRaycastTarget(bool value);
    // Fades the alpha; raw images fade their render alpha, their colour
    // alpha stays 1. Nothing when already within 0.001 of the end.
    void DoFade(float endAlpha, float duration);
    void KillTween();

  private:
    bool IsRawImage() const;

    Platform::Engine::Handle<MaskableGraphic> maskableGraphic;
    Platform::UI::Color startColor;
    Platform::UI::Color baseColor;
    bool baseColorSet = false;
    bool startRaycastTarget = true;
    bool startDisabled = false;
  };

  // An additive colour offset on some of the widget's graphics.
  class ColorState {
  public:
    enum class ColorTarget { ALL = 0, IMAGESONLY = 1, TEXTONLY = 2 };

    ColorState() = default;
    ColorState(Platform::UI::Color initialOffsetColor, ColorTarget initialColorTarget)
        : offsetColor(initialOffsetColor), colorTarget(initialColorTarget) {}

    Platform::UI::Color OffsetColor() const { return offsetColor * offsetColorMult; }
    ColorTarget Target() const { return colorTarget; }
    float OffsetColorMult() const { return offsetColorMult; }
    void SetOffsetColorMult(float mult) { offsetColorMult = mult; }
    // Given graphics: only those of them that belong to the widget. None:
    // every graphic back to its base colour first, then the target group.
    // Colour = (base + offset) with its alpha times alphaMult; not clamped.
    void ApplyColor(BaseInterface& widget, float alphaMult, const Graphics& graphics) const;

    friend bool operator==(const ColorState&, const ColorState&) = default;

  private:
    Platform::UI::Color offsetColor;
    float offsetColorMult = 1.0f;
    ColorTarget colorTarget = ColorTarget::ALL;
  };

  class EffectTransition;
  class EffectInterval;

  BaseInterface();
  ~BaseInterface() override;

  // The full class name (points between the namespace parts) that starts
  // this widget's messages; subclasses give their own.
  virtual std::string ClassName() const { return className; }

  // --- Virtual operations ---
  virtual bool LockedVisibility() const { return lockedVisibility; }
  // Switching the lock on hides the widget once; while it is on, graphics
  // are not switched on or off.
  virtual void SetLockedVisibility(bool value);
  // True while the widget has not been destroyed.
  virtual bool CanDestroy() const;
  // Runs the destroy actions, hands the object back to its template pool
  // or destroys it. False when the widget cannot be destroyed.
  virtual bool DestroyInterface();
  // Shows or hides with the transition; a hidden widget stays visible until
  // its leave transition has finished. Without `force` nothing happens while
  // the object is inactive in the hierarchy.
  virtual void ToggleVisibilityWithEffect(bool active, float time = pageTransitionTime,
                                          Utility::ActionDelegate onFinishedEffect = {}, bool force = false,
                                          std::shared_ptr<UXData> uxData = nullptr);
  virtual void ToggleColliders(bool active);
  virtual void ToggleVisibility(bool active);
  virtual void ToggleGraphicsOnly(bool active);
  virtual void OnEnterEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                             std::shared_ptr<UXData> uxData);
  virtual void OnLeaveEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                             std::shared_ptr<UXData> uxData);
  // Back to the rest scale and offsets; fades and tweens on the root stop.
  virtual void ResetGraphicRoot();

  // --- Overrides ---
  // Unlocking also shows the widget at once.
  void SetLocked(bool value) override;
  void OnEnterPage(const std::shared_ptr<UXData>& uxData) override;
  void OnLeavePage() override;
  void SetActive(bool active) override;

  // --- Colours ---
  // One graphic of this widget (none: all of them), after any running
  // transition; as base colour or as displayed colour only.
  void SetColor(Platform::UI::Color color, bool setAsBaseColor, MaskableGraphic* graphic);
  void SetColor(Platform::UI::Color color, bool setAsBaseColor, ColorState::ColorTarget colorTarget);
  void SetCurrentColorState(const ColorState& state, const Graphics& graphics = std::nullopt);
  const std::optional<ColorState>& GetCurrentColorState() const;
  void ApplyCurrentColorState(float alphaMult, const Graphics& graphics = std::nullopt);
  const ColorState& DefaultColorState() const { return defaultColorState; }
  void SetDefaultColorState(const ColorState& state) { defaultColorState = state; }

  // --- Transitions and attention effect ---
  // After any running transition.
  void SetIntervalEffectActive(bool active, bool refresh, bool important);
  // Runs the action when the running transition has finished (one frame
  // later), or at once with NONE when none runs.
  void RegisterOnFinishedTransition(TransitionAction action);
  EffectTransition& EffectTransitionHandler() { return *effectTransition; }
  const EffectTransition& EffectTransitionHandler() const { return *effectTransition; }
  EffectInterval& EffectIntervalHandler() { return *effectInterval; }
  // False also stops a running transition.
  void SetUseTransitionEffects(bool use);
  bool IsPlayingTransitionEffect() const;
  bool IntervalPlayByDefault() const;

  // --- Destruction ---
  // Each added action runs once, in the order added.
  void AddOnDestroyCallback(Utility::ActionDelegate action);
  // False once DestroyInterface destroyed the object (or it is gone).
  bool Exists() const { return !isDestroyed; }
  // Whether the handle names a widget that still exists.
  template <class Widget>
  static bool StillExists(const Platform::Engine::Handle<Widget>& widget) {
    return widget && widget->Exists();
  }

  void ToggleExcludeObjectsVisible(bool active);

  // --- Authored data and accessors ---
  std::vector<GraphicObject>& AllGraphicImages() { return allGraphicImage; }
  std::vector<GraphicObject>& AllGraphicTexts() { return allGraphicText; }
  // Every registered graphic, images first; built on first use, so the
  // lists must be complete by then.
  const std::vector<GraphicObject*>& AllGraphicObjects();
  GraphicObject* FindGraphicObject(const MaskableGraphic* graphic);
  // Sub-objects shown and hidden by activating their objects.
  std::optional<std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>>>& ExcludedArray() {
    return excludedArray;
  }
  Platform::UI::RectTransform* GraphicRoot() const { return graphicRoot.Get(); }
  void SetGraphicRoot(Platform::UI::RectTransform* root) { graphicRoot = root; }
  Platform::UI::RectTransform* MyRectTransform();
  Platform::UI::Vector3 LocalScale();
  void SetLocalScale(Platform::UI::Vector3 scale);
  Platform::UI::Vector3 GraphicRootStartScale() const { return graphicRootStartScale; }
  Platform::UI::Vector2 StartGraphicAnchorMin() const { return startGraphicAnchorMin; }
  Platform::UI::Vector2 StartGraphicAnchorMax() const { return startGraphicAnchorMax; }
  Platform::UI::Vector2 StartGraphicOffsetMin() const { return startGraphicOffsetMin; }
  Platform::UI::Vector2 StartGraphicOffsetMax() const { return startGraphicOffsetMax; }
  Platform::UI::Vector3 StartGraphicWorldPos() const { return startGraphicWorldPos; }
  Platform::UI::Vector3 StartPosition() const { return startPosition; }
  Platform::UI::Vector3 StartLocalScale() const { return startScale; }
  // Every animator in the hierarchy, inactive ones included; looked up once.
  std::vector<Platform::UI::Animator*> AllAnimators();
  // Each animator of the hierarchy on or off.
  void SetAnimatorsEnabled(bool enabled);

protected:
  void OnStartUp() override;
  void OnInit() override;
  void OnClear() override;

  // Runs the destroy actions once, while the widget exists.
  void TryInvokeOnDestroyCallback();
  Platform::Engine::Handle<BaseInterface> Self() { return Platform::Engine::Handle<BaseInterface>(this); }

private:
  static constexpr float negativeInfinity = -std::numeric_limits<float>::infinity();

  // The transition's finish callback is ReleaseWaitingActions with its type.
  void StartTransition(TransitionEffectType type, float time, bool toggleInteractable,
                       Utility::ActionDelegate onFinishedEffect, std::shared_ptr<UXData> uxData);
  // One frame later: every waiting action with the type, then the list is emptied.
  void ReleaseWaitingActions(TransitionEffectType type);
  void SetColorOn(const std::vector<GraphicObject*>& entries, Platform::UI::Color color, bool setAsBaseColor);

  Platform::Engine::Handle<Platform::UI::RectTransform> graphicRoot;
  Platform::UI::Vector3 graphicRootStartScale{1.0f, 1.0f, 1.0f};
  Platform::UI::Vector2 startGraphicAnchorMin;
  Platform::UI::Vector2 startGraphicAnchorMax;
  Platform::UI::Vector2 startGraphicOffsetMin;
  Platform::UI::Vector2 startGraphicOffsetMax;
  Platform::UI::Vector3 startGraphicWorldPos;
  std::vector<TransitionAction> onFinishedTransitionCallbackList;
  std::vector<GraphicObject> allGraphicImage;
  std::vector<GraphicObject> allGraphicText;
  std::vector<GraphicObject*> allGraphicObjects;
  std::map<const MaskableGraphic*, GraphicObject*> allGraphicObjectDict;
  std::optional<std::vector<Platform::Engine::Handle<UIAnimator>>> allAnimators;
  std::optional<std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>>> excludedArray;
  std::unique_ptr<EffectTransition> effectTransition;
  std::unique_ptr<EffectInterval> effectInterval;
  std::optional<ColorState> currColorState;
  ColorState defaultColorState;
  CombinedAction<> onDestroyCallback;
  Platform::UI::Vector3 startPosition{negativeInfinity, negativeInfinity, negativeInfinity};
  Platform::UI::Vector3 startScale{negativeInfinity, negativeInfinity, negativeInfinity};
  Platform::Engine::Handle<Platform::UI::RectTransform> myRectTransform;
  bool lockedVisibility = false;
  bool isDestroyed = false;
};

}  // namespace TambleEngine::GraphicalInterface
