// The editor camera: drags pan the world camera, a pinch or the wheel zooms
// it, and every frame it glides towards a wanted position and zoom held
// inside the zoom limits and the editor bounds (or, in the second mode, the
// project's camera bounds). Other parts lock it while they use the same
// gestures and read whether the player is moving it. The locks and limits
// are class-wide and outlive scenes; the wanted values live on the one
// component, made in the loaded scene on first use. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class NavigationHandler final : public Platform::Engine::Component {
public:
  static constexpr const char* shortClassName = "NavigationHandler";
  static constexpr const char* objectName = "NavigationHandler";

  static constexpr float minZoom = 5.0f;
  static constexpr float maxZoom = 95.0f;
  static constexpr float defaultZoomValue = 20.0f;
  // The glide covers this share of the way per second of frame time.
  static constexpr float glideSpeed = 18.0f;

  enum class CLAMPMODE { POSITIONINSIDE = 0, CAMERAINSIDE = 1 };
  using Vec3 = Platform::Engine::Vec3;

  // Class-wide: when set, the glide and the clamping do nothing.
  static inline bool lockedLerping = false;
  static inline float currMaxZoom = maxZoom;
  static inline float currMinZoom = minZoom;

  float actionDelayCheckDesktop = 0.1f;
  float actionDelayCheckMobile = 0.1f;

  // The component, made on a new object named "NavigationHandler" when none
  // is alive.
  static NavigationHandler& Instance();

  static CLAMPMODE ClampMode() { return Instance().currClampMode; }
  static void ClampMode(CLAMPMODE mode) { Instance().currClampMode = mode; }

  // The plain flag, or a timed lock still running.
  static bool Locked();
  // False also ends a timed lock.
  static void Locked(bool value);
  static void SetLocked(bool value) { Locked(value); }
  static bool LockedRaw() { return locked; }
  static void LockedRaw(bool value) { locked = value; }
  // Replaces an earlier timed lock, a longer one too.
  static void SetLockedFor(float time);

  static float MaxZoom() { return currMaxZoom; }
  static void MaxZoom(float value) { currMaxZoom = value; }
  static float MinZoom() { return currMinZoom; }
  static void MinZoom(float value) { currMinZoom = value; }

  static float WantedZoom() { return Instance().wantedCamZoom; }
  static void WantedZoom(float value) { SetWantedZoom(value, false); }
  static void SetWantedZoom(float wantedZoom, bool ignoreLocked);
  static Vec3 WantedPosition() { return Instance().wantedCamPos; }
  static void WantedPosition(Vec3 value) { SetWantedPosition(value.x, value.y, false); }
  // Keeps the wanted z.
  static void SetWantedPosition(float x, float y, bool ignoreLocked);

  // Drops every lock.
  static void Clear();
  // This frame's pan and zoom input, when the editing page hands it the frame.
  static void UpdateCall();
  // The per-frame glide and clamping.
  static void UpdateCallPersistent();
  static bool IsPerformingAction();

  // The wanted zoom is 1.1 x the half height of the instance's renderer bounds.
  static void FocusCameraOnInstance(Play::Instance* instance);
  static void FocusCameraOnInstance(Play::Instance* instance, float wantedZoom);
  static float GetDefaultZoomValue() { return defaultZoomValue; }

  // Restores the editing project's saved camera: the limits and the clamp
  // mode are reset, a size outside 5..95 becomes 20, and the world camera
  // goes there at once, at z 0 (where the editor's depth order measures
  // from).
  static void Init();
  static void MoveToPosition(float x, float y, float orthoSize, bool instantly, bool ignoreLocked);
  static void SetZoom(float orthoSize, bool ignoreLocked, bool instant);

  // Lets the world-camera service switch navigation off while code moves
  // the camera. Installed once at start-up.
  static void InstallCameraToggle();
  // Tests: the performing window, and everything back to its start.
  static void SetPerformingActionUntil(float gameTime) { Instance().performingActionTimer = gameTime; }
  static void ResetForTests();

private:
  static void ReadInput(NavigationHandler& self);
  static void ClampWantedPosition(NavigationHandler& self, float orthoSize);

  static inline bool locked = false;
  static inline float nextReleaseLockedTime = 0;
  static inline Platform::Engine::Handle<NavigationHandler> instance;

  float performingActionTimer = 0;
  Vec3 wantedCamPos{0, 0, 0};
  float wantedCamZoom = 0;
  CLAMPMODE currClampMode = CLAMPMODE::POSITIONINSIDE;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
