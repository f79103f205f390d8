/*
 * Holds the camera's wanted position and zoom behind two locks, a plain flag and a game-time
 * deadline. While either holds, the setters drop a new value unless the caller passes
 * ignoreLocked. Init and MoveToPosition go through the same setters, and an instant move also
 * places the world camera itself.
 */
#include "play_screen/NavigationHandler.h"

#include "platform/engine/Clock.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/UICameraManager.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

float GameTime() { return static_cast<float>(Platform::Engine::Clock::Time()); }

}  // namespace

// The deadline itself is already free: SetLockedFor(2) at time 10 locks from 10 up to, but not
// including, 12.
bool NavigationHandler::Locked() { return locked_ || GameTime() < nextReleaseLockedTime; }

void NavigationHandler::Locked(bool value) {
  locked_ = value;
  if (!value) nextReleaseLockedTime = 0;
}

void NavigationHandler::SetLockedFor(float time) { nextReleaseLockedTime = GameTime() + time; }

// Unlike the lock, this still holds at the exact end time.
bool NavigationHandler::IsPerformingAction() { return GameTime() <= performingActionTimer; }

void NavigationHandler::SetWantedZoom(float wantedZoom, bool ignoreLocked) {
  if (ignoreLocked || !Locked()) wantedCamZoom = wantedZoom;
}

void NavigationHandler::SetWantedPosition(float x, float y, bool ignoreLocked) {
  if (!ignoreLocked && Locked()) return;
  wantedX = x;
  wantedY = y;
}

void NavigationHandler::Init(const Utility::EditorCameraData& saved) {
  currMaxZoom = maxZoom;
  currMinZoom = minZoom;
  clampMode = ClampMode::POSITIONINSIDE;
  float size = saved.OrthographicSize();
  // The limits themselves are accepted: 5 and 95 stay, while 4 or 96 opens at 20.
  if (size < minZoom || size > maxZoom) size = defaultZoom;
  // Ignores the locks, so one left over from an earlier scene can't block the restore.
  MoveToPosition(saved.CameraPos().x, saved.CameraPos().y, size, true, true);
}

void NavigationHandler::MoveToPosition(float x, float y, float orthoSize, bool instantly, bool ignoreLocked) {
  // Only the wanted values below are subject to the locks; this placement doesn't check them.
  if (instantly && ScenePersistent::Exists()) {
    if (auto* camera = UICameraManager::WorldCamera()) {
      UICameraManager::PlaceCamera(*camera, {x, y, 0});
      camera->View().SetOrthographicSize(orthoSize);
    }
  }
  SetWantedPosition(x, y, ignoreLocked);
  SetWantedZoom(orthoSize, ignoreLocked);
}

// The wanted values, the limits and the performing-action timer stay as they are.
void NavigationHandler::Clear() {
  locked_ = false;
  lockedLerping = false;
  nextReleaseLockedTime = 0;
}

void NavigationHandler::ResetForTests() {
  Clear();
  performingActionTimer = -1;
  wantedCamZoom = defaultZoom;
  wantedX = 0;
  wantedY = 0;
  currMinZoom = minZoom;
  currMaxZoom = maxZoom;
  clampMode = ClampMode::POSITIONINSIDE;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
