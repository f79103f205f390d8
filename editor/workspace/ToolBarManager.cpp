/*
 * Keeps a shared list of the scene's toolbars and applies tool decisions, forced states and the
 * lock to them. The static calls walk that list and skip handles whose toolbar is gone. Visibility
 * depends on the shared isShow flag as well as on the single call, because both activation
 * overrides combine their argument with it. Pages first store their decisions in a ToolLayout;
 * UpdateButtons then carries them to the button objects.
 */
#include "editor/workspace/ToolBarManager.h"

#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/pages/UIHandler.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

bool ToolBarManager::ToolButton::Active() const {
  // A forced state wins over everything else: FORCESHOW shows even a tool the layout doesn't
  // offer.
  if (forceState == ForceState::FORCESHOW) return true;
  if (forceState == ForceState::FORCEINVISIBLE) return false;
  return shouldBeUsed && active;
}

// The pointers lead into this layout, so they are valid as long as it lives. A tool missing from
// this list is skipped by every loop that updates, clears or forces buttons.
std::vector<ToolBarManager::ToolButton*> ToolBarManager::ToolLayout::GetAllToolButtons() {
  return {&cropButton,           &flipButton,
          &colorSamplingButton,  &themeSelectionButton,
          &placeCharacterButton, &behaviourViewerButton,
          &duplicateButton,      &resetToRectangleButton,
          &themeButton,          &drawToolButton};
}

void ToolBarManager::ToolLayout::UpdateButtons() {
  for (ToolButton* tool : GetAllToolButtons()) {
    if (ButtonInterface* widget = tool->button.Get()) widget->GetSceneObject().SetActive(tool->Active());
  }
}

void ToolBarManager::ToolLayout::SetAllActive(bool value) {
  for (ToolButton* tool : GetAllToolButtons()) tool->Active(value);
}

void ToolBarManager::ToolLayout::ResetButtons() {
  for (ToolButton* tool : GetAllToolButtons()) tool->forceState = ForceState::NONE;
}

ToolBarManager* ToolBarManager::Instance() {
  // Skips toolbars that are gone or not engaged; if several are engaged, the first in the list
  // wins.
  for (const auto& handle : instances) {
    if (ToolBarManager* toolbar = handle.Get(); toolbar && toolbar->GetEngaged()) return toolbar;
  }
  Debug::LogError(std::string(className) + noEngagedText);
  return nullptr;
}

bool ToolBarManager::ToolbarsLocked() {
  for (const auto& handle : instances) {
    // The first live toolbar answers for all, since the setter writes the same value to each of
    // them.
    if (ToolBarManager* toolbar = handle.Get()) return toolbar->toolbarLocked;
  }
  return false;
}

void ToolBarManager::ToolbarsLocked(bool value) {
  if (instances.empty() || !UIHandler::IsInit()) return;
  for (const auto& handle : instances) {
    ToolBarManager* toolbar = handle.Get();
    if (!toolbar) continue;
    toolbar->toolbarLocked = value;
    // Unlocking refreshes the buttons of engaged toolbars but doesn't bring a toolbar back; that
    // takes a later Show(true).
    if (!value && toolbar->GetEngaged()) toolbar->toolLayout.UpdateButtons();
  }
  if (value) Show(false);
}

void ToolBarManager::Show(bool show) {
  // Has to be set before the loop, because the SetUIObjectActive override below combines its
  // argument with this flag.
  isShow = show;
  const bool locked = ToolbarsLocked();
  for (const auto& handle : instances) {
    ToolBarManager* toolbar = handle.Get();
    if (!toolbar) continue;
    if (locked) {
      // While locked, every toolbar is hidden, engaged or not, whatever the caller asked for.
      toolbar->SetUIObjectActive(false, true);
    } else if (toolbar->GetEngaged()) {
      toolbar->SetUIObjectActive(show, true);
      toolbar->toolLayout.UpdateButtons();
    }
  }
}

void ToolBarManager::ForceHideAllBut(ToolButton ToolLayout::*keep) {
  for (const auto& handle : instances) {
    ToolBarManager* toolbar = handle.Get();
    if (!toolbar || !toolbar->GetEngaged()) continue;
    // All tools are hidden first and the kept one is released afterwards. NONE doesn't force it
    // visible; its own active and shouldBeUsed values decide again.
    for (ToolButton* tool : toolbar->toolLayout.GetAllToolButtons()) tool->forceState = ForceState::FORCEINVISIBLE;
    (toolbar->toolLayout.*keep).forceState = ForceState::NONE;
  }
}

void ToolBarManager::ClearAllInstances() {
  for (const auto& handle : instances) {
    if (ToolBarManager* toolbar = handle.Get(); toolbar && toolbar->IsInit() && toolbar->GetEngaged()) {
      toolbar->Clear();
    }
  }
}

void ToolBarManager::SetAction(ToolButton ToolLayout::*tool, ToolAction action) {
  for (const auto& handle : instances) {
    ToolBarManager* toolbar = handle.Get();
    if (!toolbar) continue;
    // Toolbars that aren't engaged get the action too, so a later change of layout needs no new
    // registration.
    if (ButtonInterface* widget = (toolbar->toolLayout.*tool).button.Get()) widget->SetOnClick(action);
  }
}

void ToolBarManager::SetCropButton(ToolAction action) { SetAction(&ToolLayout::cropButton, std::move(action)); }
void ToolBarManager::SetFlipButton(ToolAction action) { SetAction(&ToolLayout::flipButton, std::move(action)); }
void ToolBarManager::SetColorSamplingButton(ToolAction action) {
  SetAction(&ToolLayout::colorSamplingButton, std::move(action));
}
void ToolBarManager::SetBehaviorViewerButton(ToolAction action) {
  SetAction(&ToolLayout::behaviourViewerButton, std::move(action));
}
void ToolBarManager::SetDuplicateButton(ToolAction action) {
  SetAction(&ToolLayout::duplicateButton, std::move(action));
}
void ToolBarManager::SetThemeButton(ToolAction action) { SetAction(&ToolLayout::themeButton, std::move(action)); }
void ToolBarManager::SetDrawToolButton(ToolAction action) { SetAction(&ToolLayout::drawToolButton, std::move(action)); }

void ToolBarManager::SetActive(bool active) {
  // Page moves may activate the toolbar; it shows only while an editing page wants it.
  UIObject::SetActive(active && isShow);
}

void ToolBarManager::SetUIObjectActive(bool active, bool ignoreMoveUIType) {
  UIObject::SetUIObjectActive(active && isShow, ignoreMoveUIType);
}

void ToolBarManager::OnInit() {
  SetPassGoTo(nullptr);
  UIObject::OnInit();
  // The first toolbar to initialise collects all of them; the others find the list filled and
  // leave it alone.
  if (instances.empty()) {
    for (ToolBarManager* toolbar : Platform::Engine::World::FindComponents<ToolBarManager>(true)) {
      instances.emplace_back(toolbar);
    }
  }
  UIObject::SetUIObjectActive(false, true);
}

void ToolBarManager::OnUnload() {
  UIObject::OnUnload();
  // Empties the list for all toolbars, so the next OnInit searches the scene again.
  instances.clear();
}

void ToolBarManager::OnClear() {
  UIObject::OnClear();
  // Releases the lock on every toolbar, while the forced states below are reset for this one
  // alone.
  ToolbarsLocked(false);
  toolLayout.ResetButtons();
}

void ToolBarManager::OnGoTo() {
  UIObject::OnGoTo();
  SetPassBackTo(PreviousUIObject());
}

void ToolBarManager::ResetForTests() {
  instances.clear();
  isShow = false;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
