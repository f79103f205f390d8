// A canvas page: what one page (normally exactly one) draws. It owns the
// widgets on it, is paired with its pages by full name at start-up, and is
// shown and hidden by the page moves.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;
class UIObject;

class UIPage : public UIElement {
public:
  UIPage() = default;

  // Runs its activation hook every time, changed or not; neither the lock
  // nor the flow gate applies.
  void SetActive(bool active) override;
  bool GetActiveState() const override { return isActive; }

  // Forward to the connected page.
  virtual void ReportBack(std::string_view state);
  void ReportBack(const char* state) { ReportBack(std::string_view(state)); }
  void ReportBack(bool success);
  void ReportBack(ReportCallback::ReportCallbackState state);
  void GoTo();
  void BackToPrevious();

  // The one connected page; logs when there is not exactly one.
  UIObject* MyUIObject() const;
  // Connects a page.
  void SetUIObject(UIObject& page);
  const std::vector<Platform::Engine::Handle<UIObject>>& ConnectedUIObjects() const { return connectedUIObjectList; }

  std::vector<Platform::Engine::Handle<UIElement>>& OwnedItems() { return ownedItems; }
  const std::vector<Platform::Engine::Handle<UIElement>>& OwnedItems() const { return ownedItems; }
  // The part of the canvas the safe area constrains, or null.
  Platform::UI::RectTransform* ContentAreaRoot() const { return contentAreaRoot.Get(); }
  void SetContentAreaRoot(Platform::UI::RectTransform* root) { contentAreaRoot = root; }
  // The canvas event caller on its own object, looked up once.
  CanvasEventCaller* GetCanvasEventCaller();
  bool IsInitPage() const { return isInitPage; }
  void SetIsInitPage(bool value) { isInitPage = value; }

private:
  std::vector<Platform::Engine::Handle<UIElement>> ownedItems;
  std::vector<Platform::Engine::Handle<UIObject>> connectedUIObjectList;
  bool isInitPage = false;
  Platform::Engine::Handle<Platform::UI::RectTransform> contentAreaRoot;
  Platform::Engine::Handle<CanvasEventCaller> canvasEventCaller;
};

}  // namespace TambleEngine::GraphicalInterface
