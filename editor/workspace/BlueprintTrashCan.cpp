/*
 * Shares one set of static drag state among the trash cans of the scene. Tracking starts in
 * SetBlueprint, the pointer listeners wired in OnInit keep a frame counter up to date, and
 * UpdateCall turns both into visibility and lid sprite. A pointer release schedules the end of
 * tracking two frames later, which leaves time for TryRemove to see the drop. The cans are held by
 * handle, so dead ones can be dropped from the list.
 */
#include "editor/workspace/BlueprintTrashCan.h"

#include <algorithm>
#include <string>

#include "editing/Blueprint.h"
#include "editor/workspace/RemoveResourceConfirm.h"
#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

// Added to the pointer release once per collection of the cans.
const Utility::ActionDelegate& ResetOnRelease() {
  // One static delegate, so that Add and every Remove pass the same object.
  static const Utility::ActionDelegate reset = [] { BlueprintTrashCan::ResetBlueprintDelay(); };
  return reset;
}

}  // namespace

// --- Tracking ---

void BlueprintTrashCan::SetBlueprint(Edit::Blueprint* blueprint) {
  // A hover left over from the previous drag must not count for the new one.
  framesSinceHovering = never;
  trackedBlueprint = blueprint;
  if (blueprint) {
    isValidBlueprint = blueprint->GetName().find(protectedNamePart) == std::string::npos;
    // Cancels a reset still pending from the last release, which would otherwise end this new
    // drag.
    aboutToResetBlueprint = false;
  } else {
    isValidBlueprint = false;
  }
}

// The counter is 0 while the pointer is inside and 1 after one outside call, and both still count
// as hovering; 2 does not, and neither does never, being INT_MAX.
bool BlueprintTrashCan::IsHoveringAndDestructable() { return framesSinceHovering <= 1 && isValidBlueprint; }

void BlueprintTrashCan::ResetBlueprintDelay() {
  // Further releases while a reset is pending add no second one.
  if (aboutToResetBlueprint) return;
  aboutToResetBlueprint = true;
  // Two frames: the page's drop handling asks about the hover first.
  Utility::Coroutine::Invoke(
      [] {
        // SetBlueprint clears the flag when a new drag begins, so this late call then leaves the
        // new blueprint alone.
        if (!aboutToResetBlueprint) return;
        aboutToResetBlueprint = false;
        SetBlueprint(nullptr);
      },
      2);
}

void BlueprintTrashCan::TryRemove(Edit::Blueprint* blueprint, const std::function<void()>& onRemoved) {
  // The validity flag was computed for the tracked blueprint, so tracking must still be running
  // when the drop is handled.
  if (AllLocked() || !isValidBlueprint || !blueprint) return;
  RemoveResourceConfirm* dialog = RemoveResourceConfirm::CreateRemoveConfirmScreen(dialogTemplate);
  if (!dialog) return;
  dialog->Set(blueprint, removeText,
              [onRemoved] {
                MenuSoundPlayer::Current().PlayMenuSound(deleteSound);
                if (onRemoved) onRemoved();
              },
              {});
}

// --- The cans ---

void BlueprintTrashCan::CollectInstances() {
  // A scene that went without unloading its cans leaves only dead handles.
  std::erase_if(instances, [](const auto& can) { return !can; });
  // An empty list forces a new search even when the flag says the cans were collected.
  if (instancesCollected && !instances.empty()) return;
  instancesCollected = true;
  instances.clear();
  for (BlueprintTrashCan* can : Platform::Engine::World::FindComponents<BlueprintTrashCan>(true)) {
    instances.emplace_back(can);
  }
  if (InputHandler::Instance()) {
    auto& release = InputHandler::ClickUp().action;
    // Removing before adding keeps a single subscription however often the cans are collected
    // again.
    release.Remove(ResetOnRelease());
    release.Add(ResetOnRelease());
  }
}

void BlueprintTrashCan::UpdateCall() {
  // Dead handles go first, because the loop below uses each handle unchecked.
  std::erase_if(instances, [](const auto& can) { return !can; });
  const bool show = !AllLocked() && isValidBlueprint;
  for (const auto& can : instances) {
    can->SetActive(show);
    if (show) can->ShowSprite(IsHoveringAndDestructable());
  }
}

bool BlueprintTrashCan::AllLocked() {
  for (const auto& can : instances) {
    // The first live can answers for all, which holds as long as locks are written through
    // SetAllLocked.
    if (can) return can->canLocked;
  }
  return false;
}

void BlueprintTrashCan::SetAllLocked(bool value) {
  for (const auto& can : instances) {
    if (can) can->canLocked = value;
  }
}

void BlueprintTrashCan::Active(bool active) {
  for (const auto& can : instances) {
    if (can) can->SetActive(active);
  }
}

void BlueprintTrashCan::DisplayOpenGraphics(bool open) {
  for (const auto& can : instances) {
    if (can) can->ShowSprite(open);
  }
}

void BlueprintTrashCan::ClearAllInstances() {
  for (const auto& can : instances) {
    if (can) can->Clear();
  }
}

void BlueprintTrashCan::ResetForTests() {
  instances.clear();
  instancesCollected = false;
  trackedBlueprint = nullptr;
  isValidBlueprint = false;
  framesSinceHovering = never;
  aboutToResetBlueprint = false;
}

void BlueprintTrashCan::OnInsideCan() { framesSinceHovering = 0; }

void BlueprintTrashCan::OnOutsideCan() {
  // Skipping never keeps the counter from overflowing past INT_MAX and keeps "not hovered yet"
  // distinct from a count.
  if (framesSinceHovering != never) ++framesSinceHovering;
}

void BlueprintTrashCan::ShowSprite(bool open) {
  if (Platform::UI::Image* image = trashCanGraphicImage.Get()) {
    image->SetSprite(open ? openTrashCanSprite : closedTrashCanSprite);
  }
}

bool BlueprintTrashCan::ShowsOpen() const {
  const Platform::UI::Image* image = trashCanGraphicImage.Get();
  // Without the check on the open sprite, an image with no sprite would compare equal to a missing
  // one and read as open.
  return image && openTrashCanSprite && image->GetSprite() == openTrashCanSprite;
}

void BlueprintTrashCan::OnInit() {
  UIElement::OnInit();
  CollectInstances();
  // Adds this can if an earlier collection, or the search itself, did not include it; the check
  // prevents a duplicate entry.
  if (std::none_of(instances.begin(), instances.end(), [this](const auto& can) { return can.Get() == this; })) {
    instances.emplace_back(this);
  }
  if (!rootCollider || !trashCanGraphicImage || !openTrashCanSprite || !closedTrashCanSprite) {
    Debug::LogError(std::string(className) + ": Variable was missing.");
    // The can stays in the shared list but gets no pointer listeners.
    return;
  }
  Platform::Engine::SceneObject& area = rootCollider->GetSceneObject();
  UIEventListener* listener = area.GetComponent<UIEventListener>();
  if (!listener) {
    CanvasEventCaller* caller = area.GetComponentInParent<CanvasEventCaller>(true);
    listener = caller ? &Utility::AssignUIEventListener(area, *caller) : &Utility::AssignUIEventListener(area);
  }
  // The listeners hold a handle and not this, so a call after the can is gone does nothing.
  const Platform::Engine::Handle<BlueprintTrashCan> self(this);
  listener->SetPointerInside([self] {
    if (self) self->OnInsideCan();
  });
  listener->SetPointerOutside([self] {
    if (self) self->OnOutsideCan();
  });
  ShowSprite(false);
}

void BlueprintTrashCan::OnUnload() {
  UIElement::OnUnload();
  // Empties the list for every can, not just this one; with the flag reset, the next OnInit
  // searches the scene again.
  instances.clear();
  instancesCollected = false;
  if (InputHandler::Instance()) InputHandler::ClickUp().action.Remove(ResetOnRelease());
}

void BlueprintTrashCan::OnSetInactive() { UIElement::OnSetInactive(); }

void BlueprintTrashCan::OnClear() {
  UIElement::OnClear();
  // Ends tracking for all cans, while the lock below is this can's own.
  SetBlueprint(nullptr);
  canLocked = false;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
