// What the page machinery needs from its neighbours: the UI utility's
// routine services, the loading screen, the input snapshot and the canvas
// dispatch, the hint overlays and spotlight masks, the interface manager's
// roots and element start-up, the persistent host, the safe area and the
// widget base. Each operation has a plain default so the UI core runs on its
// own; the shell installs the real services and tests install recorders.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/Routine.h"

namespace Platform::Engine {
class Component;
class SceneObject;
}  // namespace Platform::Engine

namespace TambleEngine::GraphicalInterface {

class UIElement;
class UIPage;

class UIServices {
public:
  using Action = std::function<void()>;

  virtual ~UIServices() = default;

  // The installed services, or the defaults.
  static UIServices& Current();
  // Null goes back to the defaults.
  static void Install(std::unique_ptr<UIServices> services);

  // --- Routine services ---
  // Starts a routine that turns an exception into a fatal error and does no
  // more work once a fatal error has occurred; its first step runs inside
  // the call. Without a host it belongs to the utility's routine host.
  virtual Platform::Engine::RoutineHandle SafeStartCoroutine(Platform::Engine::Routine routine,
                                                             Platform::Engine::Component* host = nullptr);
  // Runs the action once after `seconds` of game time.
  virtual void Invoke(Action action, double seconds);
  // Runs the action `frames` frames later; with 0 inside the call.
  virtual void InvokeFrames(Action action, int frames);

  // --- Loading screen ---
  virtual void BeginLoading(std::string_view /*text*/) {}
  virtual void HandleLoading(float /*progress*/, std::string_view /*subText*/) {}

  // --- Input snapshot and pointer dispatch ---
  virtual void InitializeInput() {}
  virtual void UnInitializeInput() {}
  virtual void UpdateInput() {}
  virtual void InitializeCanvasDispatch() {}
  virtual void UnInitializeCanvasDispatch() {}
  virtual void UpdateCanvasDispatch() {}
  // Coming dispatch calls that reach no canvas.
  virtual int LockedFrames() const { return lockedFrames; }
  virtual void SetLockedFrames(int frames) { lockedFrames = frames; }

  // --- Overlays ---
  virtual void ClearMasks() {}
  virtual void DestroyAllHelperObjects() {}
  virtual void UnregisterOnNextClickList() {}

  // --- Interface manager, sections, persistent host ---
  // Parents of the scene's canvas pages and of its page objects; null when missing.
  virtual Platform::Engine::SceneObject* RootUIPages() { return nullptr; }
  virtual Platform::Engine::SceneObject* RootUIObjects() { return nullptr; }
  // Starts up and initialises an element made while the UI runs, when the UI is ready.
  virtual void StartUpUIElement(UIElement& element);
  virtual bool RunTutorial() const { return true; }
  virtual void OnUILoaded() {}

  // --- Safe area ---
  virtual void UseSafeAreaBorders(bool /*use*/) {}
  virtual void FitContentArea(UIPage& /*page*/) {}

  // --- Canvases and widgets ---
  virtual bool CarriesCanvas(const Platform::Engine::SceneObject& object) const;
  // Whether the element is a widget (BaseInterface or derived).
  virtual bool IsBaseInterface(const UIElement& /*element*/) const { return false; }

private:
  int lockedFrames = 0;
};

}  // namespace TambleEngine::GraphicalInterface
