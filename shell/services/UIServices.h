// What the page machinery needs from its neighbours: the input snapshot and
// the canvas dispatch (by default the input handler and the canvas event
// caller), the spotlight masks and the UI helper's hint overlays, and which
// elements are widgets. The operations of neighbours still to come have a
// plain default so the UI core runs on its own; those layers install their
// services and tests install recorders. Main thread only.
#pragma once

#include <memory>

namespace TambleEngine::GraphicalInterface {

class UIElement;

class UIServices {
public:
  virtual ~UIServices() = default;

  // The installed services, or the defaults.
  static UIServices& Current();
  // None puts the defaults back.
  static void Install(std::unique_ptr<UIServices> services);

  // --- Input snapshot and pointer dispatch ---
  // By default the input handler and the canvas event dispatch.
  virtual void InitializeInput();
  virtual void UnInitializeInput();
  virtual void UpdateInput();
  virtual void InitializeCanvasDispatch();
  virtual void UnInitializeCanvasDispatch();
  virtual void UpdateCanvasDispatch();
  // Coming dispatch calls that reach no canvas.
  virtual int LockedFrames() const;
  virtual void SetLockedFrames(int frames);

  // --- Masks and hint overlays ---
  virtual void ClearMasks() {}
  virtual void DestroyAllHelperObjects() {}
  virtual void UnregisterOnNextClickList() {}

  // --- Widgets ---
  // Whether the element is a widget (BaseInterface or derived).
  virtual bool IsBaseInterface(const UIElement& element) const;
};

}  // namespace TambleEngine::GraphicalInterface
