/*
 * Turns gestures into a wanted position and zoom, then moves the world camera towards them.
 * UpdateCall reads the input and does nothing while locked; UpdateCallPersistent glides and
 * clamps, and only lockedLerping stops it. An ordinary lock therefore lets a glide already under
 * way finish. Setters change the wanted values, which the next glide step picks up, while the
 * instant variants also place the camera directly.
 */
#include "editor/workspace/NavigationHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/GameObjectValues.h"
#include "editor/workspace/SheetRenderer.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/UICameraManager.h"
#include "shell/input/InputHandler.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Camera = UICameraManager::Camera;
using FrameInputType = InputHandler::FrameInputType;

float GameTime() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// Null when the persistent scene does not exist; callers then skip the camera but still keep the
// wanted values up to date.
Camera* WorldCamera() { return ScenePersistent::Exists() ? UICameraManager::WorldCamera() : nullptr; }

// The limit on t makes a long frame end on the target instead of beyond it.
float Blend(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

NavigationHandler& NavigationHandler::Instance() {
  if (!instance) {
    instance = &Platform::Engine::SceneObject::Create(objectName)->AddComponent<NavigationHandler>();
  }
  return *instance;
}

bool NavigationHandler::Locked() { return locked || GameTime() < nextReleaseLockedTime; }

// Setting true leaves a running timed lock alone, so only false clears both.
void NavigationHandler::Locked(bool value) {
  locked = value;
  if (!value) nextReleaseLockedTime = 0;
}

void NavigationHandler::SetLockedFor(float time) { nextReleaseLockedTime = GameTime() + time; }

void NavigationHandler::SetWantedZoom(float wantedZoom, bool ignoreLocked) {
  if (ignoreLocked || !Locked()) Instance().wantedCamZoom = wantedZoom;
}

void NavigationHandler::SetWantedPosition(float x, float y, bool ignoreLocked) {
  if (!ignoreLocked && Locked()) return;
  NavigationHandler& self = Instance();
  self.wantedCamPos = {x, y, self.wantedCamPos.z};
}

// Unlike Locked(false), this also lets the glide run again.
void NavigationHandler::Clear() {
  locked = false;
  lockedLerping = false;
  nextReleaseLockedTime = 0;
}

// Stays true for the action delay after the last frame with input, which bridges short gaps in a
// gesture.
bool NavigationHandler::IsPerformingAction() { return GameTime() <= Instance().performingActionTimer; }

void NavigationHandler::UpdateCall() {
  if (Locked() || !InputHandler::IsInputting()) return;
  NavigationHandler& self = Instance();
  switch (InputHandler::CurrentControllerType()) {
    case InputHandler::ControllerType::Desktop:
      self.performingActionTimer = GameTime() + self.actionDelayCheckDesktop;
      break;
    case InputHandler::ControllerType::Touch:
      self.performingActionTimer = GameTime() + self.actionDelayCheckMobile;
      break;
    default: Debug::LogError(std::string(shortClassName) + ": Invalid controller type."); break;
  }
  // Checked after the timer is set, so input outside the screen still counts as performing an
  // action although it moves nothing.
  if (!InputHandler::InputInsideScreen()) return;
  ReadInput(self);
}

void NavigationHandler::ReadInput(NavigationHandler& self) {
  switch (InputHandler::CurrentFrameInputType()) {
    case FrameInputType::Two: {
      const Camera* camera = WorldCamera();
      // Scales by the size now on screen, so a pinch acts on what the player sees even while a
      // glide is running. A change of 0.1 at size 20 lowers the wanted zoom by 2.8.
      const float size = camera ? camera->View().OrthographicSize() : self.wantedCamZoom;
      // Spreading the fingers (a positive change) zooms in.
      WantedZoom(self.wantedCamZoom + InputHandler::GetDeltaScroll() * -1.4f * size);
      break;
    }
    case FrameInputType::Scroll:
      // Proportional to the zoom, so a notch feels the same near and far.
      WantedZoom(self.wantedCamZoom + InputHandler::GetDeltaScroll() * 7.0f * (self.wantedCamZoom * 0.1f));
      break;
    case FrameInputType::One: {
      // The level follows the finger.
      const auto delta = InputHandler::GetDeltaMousePosClamped();
      WantedPosition({self.wantedCamPos.x - delta.x, self.wantedCamPos.y - delta.y, self.wantedCamPos.z});
      break;
    }
    default: break;
  }
}

void NavigationHandler::UpdateCallPersistent() {
  if (lockedLerping) return;
  NavigationHandler& self = Instance();
  Camera* camera = WorldCamera();
  // At 60 frames per second this is 0.3 of the remaining way each frame; a frame of 1/18 s or
  // longer arrives at once.
  const float t = static_cast<float>(Platform::Engine::Clock::DeltaTime()) * glideSpeed;
  if (camera) {
    const Vec3 from = UICameraManager::PositionOf(*camera);
    const Vec3 to = self.wantedCamPos;
    UICameraManager::PlaceCamera(*camera, {Blend(from.x, to.x, t), Blend(from.y, to.y, t), Blend(from.z, to.z, t)});
  }
  // The setters accept any zoom, and this is where the limits are applied. The inner max keeps the
  // upper bound from falling below the lower one, for which std::clamp is undefined.
  self.wantedCamZoom = std::clamp(self.wantedCamZoom, currMinZoom, std::max(currMinZoom, currMaxZoom));
  float size = self.wantedCamZoom;
  if (camera) {
    size = Blend(camera->View().OrthographicSize(), self.wantedCamZoom, t);
    // Sizes far outside the limits jump back instead of gliding. With limits of 5 and 95, anything
    // under 4 becomes 5 and anything over 96 becomes 95.
    if (size < std::max(1.0f, currMinZoom - 1.0f)) {
      size = currMinZoom;
    } else if (size > currMaxZoom + 1.0f) {
      size = currMaxZoom;
    }
    camera->View().SetOrthographicSize(size);
  }
  // Runs after the camera has moved, so a drag past the edge may show briefly before the next
  // frames lead the camera back.
  ClampWantedPosition(self, size);
}

// Corrects the wanted position, not the camera, and respects the lock: while locked, the position
// stays as it was set.
void NavigationHandler::ClampWantedPosition(NavigationHandler& self, float orthoSize) {
  const Vec3 wanted = self.wantedCamPos;
  if (self.currClampMode == CLAMPMODE::POSITIONINSIDE) {
    if (EditorManager::IsInsideEditorBounds({wanted.x, wanted.y})) return;
    const auto closest = EditorManager::GetClosestPointEditorBounds({wanted.x, wanted.y});
    SetWantedPosition(closest.x, closest.y, false);
    return;
  }
  Vec3 clamped = wanted;
  UICameraManager::ClampToProjectBounds(orthoSize, clamped, EditorManager::EditingProject());
  SetWantedPosition(clamped.x, clamped.y, false);
}

void NavigationHandler::FocusCameraOnInstance(Play::Instance* instance) {
  auto* object = instance ? dynamic_cast<DataType::Native::GameObject*>(instance->GetGameObject()) : nullptr;
  if (!object || !object->GetGameObject()) return;
  const auto bounds = SheetRenderer::RootBounds(*object);
  // An orthographic size is half the view height, so the factor leaves a tenth of margin: a half
  // height of 10 gives 11. Without bounds the present wanted zoom is kept. Very small instances
  // are raised to the minimum zoom by the next glide step.
  FocusCameraOnInstance(instance, bounds ? 1.1f * bounds->extents.y : WantedZoom());
}

void NavigationHandler::FocusCameraOnInstance(Play::Instance* instance, float wantedZoom) {
  auto* object = instance ? dynamic_cast<DataType::Native::GameObject*>(instance->GetGameObject()) : nullptr;
  if (!object || !object->GetGameObject()) return;
  const Vec3 position = GameObjectValues::PositionOf(*object);
  SetWantedPosition(position.x, position.y, false);
  SetWantedZoom(wantedZoom, false);
}

void NavigationHandler::Init() {
  currMaxZoom = maxZoom;
  currMinZoom = minZoom;
  ClampMode(CLAMPMODE::POSITIONINSIDE);
  Vec3 position{0, 0, 0};
  float size = defaultZoomValue;
  if (const auto metaData = EditorManager::EditingProjectMetaData()) {
    const auto saved = metaData->EditorCameraData().CameraPos();
    position = {saved.x, saved.y, saved.z};
    size = metaData->EditorCameraData().OrthographicSize();
  }
  if (size < minZoom || size > maxZoom) size = defaultZoomValue;
  // Ignores locks, so a lock left from an earlier scene cannot keep the saved camera from being
  // restored.
  MoveToPosition(position.x, position.y, size, true, true);
}

// An instant move places the camera even while locked. Pass ignoreLocked too when a lock may be
// held; otherwise the old wanted values stay and the glide takes the camera back to them.
void NavigationHandler::MoveToPosition(float x, float y, float orthoSize, bool instantly, bool ignoreLocked) {
  if (Camera* camera = instantly ? WorldCamera() : nullptr) {
    UICameraManager::PlaceCamera(*camera, {x, y, 0});
    camera->View().SetOrthographicSize(orthoSize);
  }
  SetWantedPosition(x, y, ignoreLocked);
  SetWantedZoom(orthoSize, ignoreLocked);
}

void NavigationHandler::SetZoom(float orthoSize, bool ignoreLocked, bool instant) {
  if (Camera* camera = instant ? WorldCamera() : nullptr) camera->View().SetOrthographicSize(orthoSize);
  SetWantedZoom(orthoSize, ignoreLocked);
}

void NavigationHandler::InstallCameraToggle() {
  UICameraManager::SetWorldCameraNavigationToggle([](bool enable) {
    // Both flags are needed: the lock stops input, and lockedLerping stops the glide from pulling
    // the camera away from where code puts it. Enabling also ends a timed lock.
    Locked(!enable);
    lockedLerping = !enable;
  });
}

void NavigationHandler::ResetForTests() {
  Clear();
  currMinZoom = minZoom;
  currMaxZoom = maxZoom;
  // Only an existing component is reset, so the call does not create one.
  if (instance) {
    instance->performingActionTimer = 0;
    instance->wantedCamPos = {0, 0, 0};
    instance->wantedCamZoom = 0;
    instance->currClampMode = CLAMPMODE::POSITIONINSIDE;
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
