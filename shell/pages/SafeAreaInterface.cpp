/*
 * Fits one rectangle through its anchors, either to the manager's safe area or to its whole
 * parent. OnInit leaves the first fit to the manager's ready list and, when adaptive, joins the
 * border switch's listeners; OnDestroyElement leaves them again.
 */
#include "shell/pages/SafeAreaInterface.h"

#include <string>

#include "foundation/Debug.h"
#include "shell/pages/SafeAreaManager.h"

namespace TambleEngine::GraphicalInterface {

void SafeAreaInterface::OnInit() {
  UIElement::OnInit();
  if (!myRectTransform) {
    Debug::LogError(std::string(className) + ": Missing recttransform.");
    return;
  }
  SafeAreaManager* manager = SafeAreaManager::Instance();
  if (!manager) return;
  // Listeners hold a handle, so an element destroyed meanwhile is left alone.
  const Platform::Engine::Handle<SafeAreaInterface> self(this);
  // Runs at once when the manager is already initialised, otherwise at the end of its Init.
  manager->AddOnReady([self] {
    if (self) self->FitTo(true);
  });
  // The listener test keeps a repeated OnInit from registering twice.
  if (adaptiveSafeArea && !borderListener) {
    borderListener = [self](bool useBorders) {
      if (self) self->OnUseBordersChanged(useBorders);
    };
    SafeAreaManager::AddOnUseBorderChanged(borderListener);
  }
}

void SafeAreaInterface::OnUseBordersChanged(bool useBorders) { FitTo(useBorders); }

void SafeAreaInterface::FitTo(bool safeArea) {
  Platform::UI::RectTransform* rect = myRectTransform.Get();
  if (!rect) return;
  if (!safeArea) {
    rect->SetAnchors({0, 0}, {1, 1});
    return;
  }
  const SafeAreaManager* manager = SafeAreaManager::Instance();
  if (!manager) return;
  const SafeAreaManager::MinMax view = manager->MinMaxView();
  rect->SetAnchors(view.min, view.max);
}

// The listener list is static and outlives the element, so the stored delegate is needed here to
// find its entry.
void SafeAreaInterface::OnDestroyElement() {
  if (borderListener) SafeAreaManager::RemoveOnUseBorderChanged(borderListener);
  borderListener = {};
}

}  // namespace TambleEngine::GraphicalInterface
