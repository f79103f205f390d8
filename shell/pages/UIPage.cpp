/*
 * Ties a canvas page to the page it draws for. Reports and moves asked of the canvas page go
 * through MyUIObject() and are dropped when that yields null, so SetUIObject() has to connect a
 * page first.
 */
#include "shell/pages/UIPage.h"

#include <typeinfo>

#include "foundation/Debug.h"
#include "foundation/TypeName.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {

// The flag is set before the hooks, so they already read the new state from GetActiveState(). The
// scene object switches last: when hiding, OnSetInactive() runs before it is turned off.
void UIPage::SetActive(bool active) {
  isActive = active;
  if (active) {
    OnSetActive();
  } else {
    OnSetInactive();
  }
  GetSceneObject().SetActive(active);
}

void UIPage::ReportBack(std::string_view state) {
  if (UIObject* page = MyUIObject()) page->ReportBack(state);
}

void UIPage::ReportBack(bool success) {
  if (UIObject* page = MyUIObject()) page->ReportBack(success);
}

void UIPage::ReportBack(ReportCallback::ReportCallbackState state) {
  if (UIObject* page = MyUIObject()) page->ReportBack(state);
}

void UIPage::GoTo() {
  if (UIObject* page = MyUIObject()) page->GoTo();
}

void UIPage::BackToPrevious() {
  if (UIObject* page = MyUIObject()) page->BackToPrevious();
}

// A wrong count is only logged: with two pages connected the first is still returned, with none
// the result is null.
UIObject* UIPage::MyUIObject() const {
  if (connectedUIObjectList.size() != 1) {
    Debug::LogError(TambleEngine::Utility::DottedTypeName(typeid(*this)) + ": Tried getting the UIObject: " + GetSceneObject().Name() +
                    ", you are not allowed to do this when there is more/less than 1 UIObject for this UIPage.");
  }
  return connectedUIObjectList.empty() ? nullptr : connectedUIObjectList.front().Get();
}

void UIPage::SetUIObject(UIObject& page) {
  // Compares exact runtime types, skipping pages that are gone. A mismatch is logged, but the page
  // is connected all the same.
  for (const auto& connected : connectedUIObjectList) {
    const UIObject* other = connected.Get();
    if (other && typeid(*other) != typeid(page)) {
      Debug::LogError(TambleEngine::Utility::DottedTypeName(typeid(*this)) +
                      ": Tried setting the UIObject, the new UIObject wasn't of the same type as the other ones, you "
                      "probably are using the same naming of UIObjects with different types.");
    }
  }
  connectedUIObjectList.emplace_back(&page);
}

CanvasEventCaller* UIPage::GetCanvasEventCaller() {
  // A failed lookup leaves the handle empty, so the next call searches again.
  if (!canvasEventCaller) canvasEventCaller = GetSceneObject().GetComponent<CanvasEventCaller>();
  return canvasEventCaller.Get();
}

}  // namespace TambleEngine::GraphicalInterface
