/*
 * Decides when the selected instance may be deleted, shows and opens the can to match, and carries
 * the deletion out. UpdateCallAllInstances drives each active can: UpdateCall reads the handler's
 * action, sets the hover flag shared by the cans and passes the verdict of CanDestroyNow to
 * SetIndicateDestroy. Pointer events on the drop zone lead to the same tests, through
 * TryRemoveDrag for a release and TryRemoveOnClick for a tap, and both end in
 * RemoveCurrentInstance. OnInit has to run first, as it puts the can on the shared list that
 * Instance and the updates walk.
 */
#include "editor/workspace/InstanceTrashCan.h"

#include <algorithm>
#include <cmath>

#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManager.h"
#include "editing/Tamble.h"
#include "level/Blueprint.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Native/Texture2D.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "play_screen/UICameraManager.h"
#include "shell/effects/UITweens.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Action = InstanceHandler::ActionType;
using TAG = Play::TagItem::TAG;

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

float ScreenWidth() { return static_cast<float>(Platform::UI::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(Platform::UI::Screen::Height()); }

bool Destructable(const Play::Instance* instance) {
  return instance && Play::TagItem::Contains(instance->GetTag(), TAG::Destructable);
}

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

}  // namespace

// Gives the first listed can whose object is active. Handles of freed cans give null and are
// passed over, and with no active can the result is null, which also makes CanDestroyNow false.
InstanceTrashCan* InstanceTrashCan::Instance() {
  for (const auto& handle : instances) {
    InstanceTrashCan* can = handle.Get();
    if (can && can->GetSceneObject().ActiveInHierarchy()) return can;
  }
  return nullptr;
}

bool InstanceTrashCan::Locked() { return locked; }

void InstanceTrashCan::Locked(bool value) { locked = value; }

bool InstanceTrashCan::IsDestructibleInstance() {
  const Play::Instance* selected = InstanceHandler::CurrentInstance();
  // Both tags count: an instance marked Destructable is still refused when it is DevExclusive as
  // well.
  return Destructable(selected) && !Play::TagItem::Contains(selected->GetTag(), TAG::DevExclusive);
}

bool InstanceTrashCan::CanDestroyInstance() {
  const Action action = InstanceHandler::CurrentActionType();
  // None is accepted beside Moving, so the can also shows, and takes a tap, while the selection
  // rests. The time test holds it back shortly after a scale or rotate gesture.
  return Now() >= inputSafeTimePoint && IsDestructibleInstance() &&
         (action == Action::Moving || action == Action::None);
}

bool InstanceTrashCan::CanDestroyNow() {
  // Stricter than CanDestroyInstance: the action must be Moving, and either the pointer is on the
  // drop zone or UpdateCall found the drag close enough.
  return !Locked() && CanDestroyInstance() && Instance() && (isHovering || isInstanceHovering) &&
         InstanceHandler::CurrentActionType() == Action::Moving;
}

// Keep the returned handle to unregister. Names are not compared, so registering the same action
// twice adds two entries.
InstanceTrashCan::CallbackHandle InstanceTrashCan::RegisterOnDeleted(std::function<void(Play::Instance&)> action,
                                                                     const std::string& name) {
  auto listener = std::make_shared<InstanceCallback>(std::move(action), name, true);
  onDeletedCallbackList.push_back(listener);
  return listener;
}

InstanceTrashCan::CallbackHandle InstanceTrashCan::RegisterOnDeleted(std::function<void()> action,
                                                                     const std::string& name) {
  auto listener = std::make_shared<InstanceCallback>(std::move(action), name, true);
  onDeletedCallbackList.push_back(listener);
  return listener;
}

void InstanceTrashCan::UnRegisterOnDeleted(const CallbackHandle& listener) {
  // Matches by pointer, so a handle that is not on the list removes nothing.
  std::erase(onDeletedCallbackList, listener);
}

void InstanceTrashCan::OnDestroyedCallbackEvent(Play::Instance& deleted) {
  // A copy: a listener may register or remove others.
  const auto listeners = onDeletedCallbackList;
  for (const CallbackHandle& listener : listeners) {
    // The second argument lets this listener be taken off the live list during the call. The copy
    // still holds a shared pointer to it, so the object outlives its own removal.
    listener->Invoke(deleted, [&] { UnRegisterOnDeleted(listener); });
  }
}

void InstanceTrashCan::OnInit() {
  // A can lacking one of these four is not put on the list, so it gets no updates and no pointer
  // listener.
  if (!instanceCollider || !trashcanImage || !openTrashCanSprite || !closedTrashCanSprite) {
    Debug::LogError(std::string(className) + ": Variable was missing.");
    return;
  }
  // Running OnInit again must not list the can twice, or it would be updated twice a frame.
  if (std::none_of(instances.begin(), instances.end(), [this](const auto& handle) { return handle.Get() == this; })) {
    instances.emplace_back(this);
  }
  if (instanceImageDisplay) {
    instanceImageAspectRatioFitter =
        instanceImageDisplay->GetSceneObject().GetComponent<Platform::UI::AspectRatioFitter>();
    if (instanceImageHolder) instanceImageDisplay->GetSceneObject().SetParent(&instanceImageHolder->GetSceneObject());
  }
  UpdateColliderViewPos();
  // The list is shared by all cans, so a listener has to be registered after a can's Start to stay
  // on it.
  onDeletedCallbackList.clear();
  // Hidden until the editing page finds something to delete.
  ShowGraphics(false);
  // Recorded before SetIndicateDestroy, which moves the graphics back to this position.
  if (graphicRoot) graphicRootStartPos = {graphicRoot->AnchoredPosition().x, graphicRoot->AnchoredPosition().y};
  SetIndicateDestroy(false, true);
}

void InstanceTrashCan::OnClear() {
  inputSafeTimePoint = 0;
  isHovering = false;
  locked = false;
  punchScale = 1;
  StopTweens();
  graphicsShown = false;
  ShowGraphics(false);
  if (graphicRoot) {
    // The position is read again after the offsets change, so that later resets use the new place.
    graphicRoot->SetOffsetMin({0.0f, 0.0f});
    graphicRoot->SetOffsetMax({0.0f, 0.0f});
    graphicRootStartPos = {graphicRoot->AnchoredPosition().x, graphicRoot->AnchoredPosition().y};
  }
}

void InstanceTrashCan::AttachListener() {
  if (listenerAttached || !instanceCollider) return;
  listenerAttached = true;
  // The drop zone's own pointer events; a listener already there is reused.
  UIEventListener& listener = UIEventListener::AssignUIEventListener(instanceCollider->GetSceneObject());
  // The callbacks hold a handle instead of a plain pointer, so they can tell when the can is gone.
  const Platform::Engine::Handle<InstanceTrashCan> self(this);
  listener.SetPointerEnter([self] {
    if (self && self->GetSceneObject().ActiveInHierarchy()) PointerEnter();
  });
  listener.SetPointerExit([self] {
    if (self && self->GetSceneObject().ActiveInHierarchy()) PointerExit();
  });
  // Heard wherever the pointer is released, since UpdateCall accepts a drag that ends near the
  // zone as well as on it.
  listener.SetPointerUpAnywhere([] { TryRemoveDrag(); });
  listener.SetPointerUp([self] {
    if (self) self->TryRemoveOnClick();
  });
}

void InstanceTrashCan::StopTweens() {
  shakeTween.Kill();
  punchTween.Kill();
}

void InstanceTrashCan::UpdateColliderViewPos() {
  if (!instanceCollider) return;
  const Platform::UI::Vector2 view = Utility::GetRealViewPos(*instanceCollider);
  colliderViewPos = {view.x, view.y};
}

// Switches the graphics and the drop zone but not the can's own object, so a hidden can stays
// active and keeps being updated.
void InstanceTrashCan::ShowGraphics(bool show) {
  if (graphicRoot) graphicRoot->GetSceneObject().SetActive(show);
  if (instanceCollider) instanceCollider->GetSceneObject().SetActive(show);
}

void InstanceTrashCan::ClearAllInstances() {
  for (const auto& handle : instances)
    if (InstanceTrashCan* can = handle.Get()) can->OnClear();
}

void InstanceTrashCan::UpdateCallAllInstances() {
  std::erase_if(instances, [](const auto& handle) { return !handle; });
  for (const auto& handle : instances)
    if (InstanceTrashCan* can = handle.Get(); can && can->GetSceneObject().ActiveInHierarchy()) can->UpdateCall();
}

void InstanceTrashCan::UpdateCall() {
  // Once the editing page runs the can, its canvas hears the pointer.
  AttachListener();
  isInstanceHovering = false;
  const float now = Now();
  const Action action = InstanceHandler::CurrentActionType();
  if (action == Action::Scaling || action == Action::Rotating || action == Action::ScalingAndRotating) {
    // Pushed forward on each frame of the gesture. If the last such frame is at 10.0, the can
    // stays barred until 10.3, so letting go of a scale or rotate does not delete by accident.
    inputSafeTimePoint = now + safeTimeAfterGesture;
  }
  // The second test keeps the can up for 0.6 seconds after a deletion, when there may be no
  // selection left to justify it, so its effects can be seen.
  graphicsShown = CanDestroyInstance() || now < deactivatePreventTimePoint;
  ShowGraphics(graphicsShown);

  Play::Instance* selected = InstanceHandler::CurrentInstance();
  if (!Destructable(selected) || action != Action::Moving) {
    SetIndicateDestroy(false, false);
    return;
  }
  UpdateColliderViewPos();
  // Stays this large without a camera or game object, so then only the pointer's distance can
  // count.
  float a = 1e9f;
  UICameraManager::Camera* camera = UICameraManager::WorldCamera();
  if (camera && selected->GetGameObject()) {
    const auto position = selected->GetGameObject()->Position();
    const auto screen = camera->View().WorldToScreenPoint({position.x, position.y, position.z});
    a = Distance(screen.x / ScreenWidth(), screen.y / ScreenHeight(), colliderViewPos.x, colliderViewPos.y);
  }
  const auto pointer = InputHandler::CurrentPosition();
  const float b = Distance(pointer.x / ScreenWidth(), pointer.y / ScreenHeight(), colliderViewPos.x, colliderViewPos.y);
  const auto [viewWidth, viewHeight] = InstanceManager::GetInstanceViewSize(InstanceHandler::InputRect());
  // A huge instance would cover the can wherever it is dragged.
  const bool huge = viewWidth > 0.6f || viewHeight > 0.6f;
  // Distances are in screen shares. With the zone at (0.9, 0.29), a pointer at (0.8, 0.2) is about
  // 0.135 away and is enough alone. At (0.7, 0.2) it is about 0.219 away, so the instance itself
  // must also be within 0.1.
  isInstanceHovering = !huge && (b < 0.155f || (a < 0.1f && b < 0.279f));
  SetIndicateDestroy(CanDestroyNow(), true);
}

// Called on every frame of a drag, so the shake and the picture's setup are tied to the change
// from closed to open. Closing undoes what opening did.
void InstanceTrashCan::SetIndicateDestroy(bool show, bool tween) {
  if (!show) {
    if (tween) shakeTween.Kill();
    if (trashcanImage && closedTrashCanSprite) {
      trashcanImage->SetSprite(closedTrashCanSprite);
      trashcanImage->SetColor(closedColor);
    }
    if (graphicRoot) graphicRoot->SetAnchoredPosition({graphicRootStartPos.x, graphicRootStartPos.y});
    // Only a can that was open gives visibility back. Without this test, the closing call of each
    // idle frame would force the instance and info bar visible.
    if (isOpen || pictureShown) {
      InstanceHandler::SetInstanceVisible(true);
      InstanceInfoBar::Visible(true);
    }
    isOpen = false;
    pictureShown = false;
    hasPicture = false;
    if (instanceImageDisplay) {
      instanceImageDisplay->SetTexture(nullptr);
      instanceImageDisplay->GetSceneObject().SetActive(false);
    }
    return;
  }
  const bool opening = !isOpen;
  isOpen = true;
  if (trashcanImage && openTrashCanSprite) {
    trashcanImage->SetSprite(openTrashCanSprite);
    trashcanImage->SetColor(openColor);
  }
  if (opening && tween && graphicRoot) {
    shakeTween.Kill();
    // A shake cut short may leave the graphics off their place, so the new one starts from the
    // recorded position.
    graphicRoot->SetAnchoredPosition({graphicRootStartPos.x, graphicRootStartPos.y});
    shakeTween = UITweens::ShakeAnchorPos(*graphicRoot, 0.2f, 3.0f, 30, 90.0f, false, true);
  }
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  if (opening && selected && selected->GetGameObject()) {
    // A mirrored instance shows mirrored.
    const auto scale = selected->GetGameObject()->Scale();
    const auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    // Only the signs are kept, zero counting as positive: a scale of (-2, 0.5, 1) gives (-1, 1,
    // 1). The holder's own size sets how large the picture is.
    pictureScale = {sign(scale.x), sign(scale.y), sign(scale.z)};
    // The picture is the instance's drawn sheet, at its colour texture's aspect.
    const Play::Blueprint* blueprint = selected->GetBlueprint();
    const Edit::Tamble* sheet = blueprint ? blueprint->GetResource<Edit::Tamble>() : nullptr;
    const auto* colour = sheet ? dynamic_cast<const DataType::Texture2D*>(sheet->GetColorTexture()) : nullptr;
    // Guards the division. A 200 by 100 texture gives 2, and without a usable texture the earlier
    // aspect stays.
    if (colour && colour->GetWidth() > 0 && colour->GetHeight() > 0)
      pictureAspect = static_cast<float>(colour->GetWidth()) / static_cast<float>(colour->GetHeight());
    hasPicture = sheet != nullptr;
    if (instanceImageHolder) {
      instanceImageHolder->SetLocalScale({pictureScale.x, pictureScale.y, pictureScale.z});
      float rx = 0, ry = 0, rz = 0;
      selected->GetGameObject()->GetRotation(rx, ry, rz);
      instanceImageHolder->SetLocalRotation(rz);
    }
    if (instanceImageDisplay) {
      const auto* native = dynamic_cast<const DataType::Native::Texture2D*>(colour);
      instanceImageDisplay->SetTexture(native ? native->GetTexture() : nullptr);
    }
    if (instanceImageAspectRatioFitter) instanceImageAspectRatioFitter->SetAspectRatio(pictureAspect);
  }
  pictureShown = hasPicture;
  if (instanceImageDisplay) instanceImageDisplay->GetSceneObject().SetActive(pictureShown);
  if (pictureShown) {
    // The picture stands in for the instance while the can is open, so the instance and its info
    // bar are hidden until the closing branch shows them again.
    InstanceHandler::SetInstanceVisible(false);
    InstanceInfoBar::Visible(false);
  }
}

void InstanceTrashCan::TryRemoveDrag() {
  if (!CanDestroyNow()) return;
  if (InstanceTrashCan* can = Instance()) can->TryRemove(false);
}

void InstanceTrashCan::TryRemove(bool force) {
  // Force skips the lock, the timing, the action and the hover, but the tags must still allow
  // deletion.
  if (force ? IsDestructibleInstance() : CanDestroyNow()) RemoveCurrentInstance();
}

void InstanceTrashCan::TryRemoveOnClick() {
  if (!Locked() && Now() >= inputSafeTimePoint && CanDestroyInstance() && GetSceneObject().ActiveInHierarchy()) {
    RemoveCurrentInstance();
  }
}

void InstanceTrashCan::RemoveCurrentInstance() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  if (!selected) return;
  // Closing comes first, so the instance and info bar are visible again before the selection goes.
  // Listeners are called next, while the instance has not yet been destroyed.
  SetIndicateDestroy(false, true);
  OnDestroyedCallbackEvent(*selected);
  InstanceHandler::DestroyInstance();
  // Disabling the can kills its tweens, so it must be active before the punch starts.
  GetSceneObject().SetActive(true);
  punchScale = 1.05f;
  if (auto* own = GetSceneObject().GetComponent<Platform::UI::RectTransform>()) {
    punchTween.Kill();
    // A killed punch may leave the can at an odd scale, and the next would build on it.
    own->SetLocalScale({1.0f, 1.0f, 1.0f});
    punchTween = UITweens::PunchScale(*own, {punchScale, punchScale, punchScale}, visibleAfterDelete, 10, 1.0f);
  }
  // Switched off and on: each effect starts again.
  for (const auto& effect : destroyInstanceEffects) {
    if (Platform::Engine::SceneObject* object = effect.Get()) {
      object->SetActive(false);
      object->SetActive(true);
    }
  }
  deactivatePreventTimePoint = Now() + visibleAfterDelete;
  graphicsShown = true;
  ShowGraphics(true);
  // A set hook replaces the camera shake.
  if (shakeHook) {
    shakeHook(0.13f, 0.5f);
  } else {
    UICameraManager::ShakeCamera(0.13f, 0.5f);
  }
  MenuSoundPlayer::Current().PlayMenuSound("Editor_Delete_Instance");
}

void InstanceTrashCan::ResetForTests() {
  // These members are static and would carry over from one test to the next. A can must run OnInit
  // again to be listed.
  instances.clear();
  onDeletedCallbackList.clear();
  isHovering = false;
  isInstanceHovering = false;
  locked = false;
  inputSafeTimePoint = 0;
  deactivatePreventTimePoint = 0;
  shakeHook = {};
}

}  // namespace TambleEngine::GraphicalInterface::Editor
