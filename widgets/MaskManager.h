// Lifts chosen UI elements above a full-screen dark overlay: each lifted
// element draws on a canvas of its own (added when it has none) at the mask
// sort order + 1 + its own order, reapplied every frame, while a
// full-screen button below them swallows every other tap. The overlay
// fades in the first time the player releases a click anywhere. Clear puts
// every element back exactly as it was: its own canvas's order and override
// flag, or the added canvas removed and its listeners handed back to their
// former callers. A persistent manager; the page queue clears it before
// every move. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;
class UIEventListener;

class MaskManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MaskManager>();
  static constexpr const char* shortName = "MaskManager";
  // The overlay's alpha while shown, and the seconds of its fades.
  static constexpr float visibleAlpha = 0.75f;
  static constexpr float fadeTime = 0.3f;

  // One lifted element.
  class MaskState {
  public:
    Platform::Engine::Handle<Platform::UI::RectTransform> rectTransform;
    bool canvasWasAdded = false;
    int oldCanvasSortingOrder = 0;
    bool oldCanvasOverrideSorting = false;
    Platform::Engine::Handle<Platform::UI::Canvas> canvas;
    Platform::Engine::Handle<CanvasEventCaller> addedEventCaller;
    std::vector<Platform::Engine::Handle<UIEventListener>> listenerList;
    std::vector<Platform::Engine::Handle<CanvasEventCaller>> oldCanvasEventCallerList;
    int addSortOrder = 0;

    Platform::UI::RectTransform* MyRectTransform() const { return rectTransform.Get(); }
  };

  // Authored by the template.
  Platform::UI::Canvas* maskCanvas = nullptr;
  Platform::UI::Button* collisionButton = nullptr;
  Platform::UI::Image* visualInterface = nullptr;

  // The manager under the persistent host, or none (quietly).
  static MaskManager* Instance();

  static void Add(Platform::UI::RectTransform* rectTransform, bool startVisible, int addSortOrder);
  static void ActivateMask(bool startVisible);
  // Drops every lifted element and hides the overlay, at once or fading.
  static void Clear(bool instant);
  static bool AllowVisible();
  // Also fades the overlay in or out to match.
  static void SetAllowVisible(bool allow);
  static bool Visible() { return visible; }
  static void SetVisible(bool value) { visible = value; }

  // setValue: Visible takes `active`. Shows nothing while visuals are not allowed.
  void SetVisualsActive(bool active, bool setValue, bool instant);
  // Registered with the input handler's click-up at most once.
  void SetPointerUpCallbackActive(bool active);
  void TriggerVisualsActive();

  void Init() override;
  void OnUpdate() override;

  const std::vector<MaskState>& MaskStates() const { return maskStateList; }

  // Forgets the cached manager and the static flag (tests).
  static void ResetForTests();

private:
  void AddState(Platform::UI::RectTransform& rectTransform, int addSortOrder);
  static void ClearState(MaskState& state);
  void FadeTo(float alpha, bool instant);

  std::vector<MaskState> maskStateList;
  bool allowVisible = true;
  Utility::ActionDelegate triggerVisuals;

  static bool visible;
  static Platform::Engine::Handle<MaskManager> instance;
};

}  // namespace TambleEngine::GraphicalInterface
