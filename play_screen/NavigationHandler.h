// The editor camera's navigation state: the locks (which the world-camera
// service also sets while code moves the camera), the wanted position and
// zoom, the zoom limits, whether the player is moving the camera, restoring
// a project's saved camera and moving the camera. It lives here, below the
// editor, because the world-camera service locks it; panning and zooming by
// input come with the editing page. Class-wide state (the limits and locks
// outlive scenes), main thread only.
#pragma once

#include "shell/utility/UtilityEditorCameraData.h"

namespace TambleEngine::GraphicalInterface::Editor {

class NavigationHandler {
public:
  enum class ClampMode { POSITIONINSIDE = 0, CAMERAINSIDE = 1 };

  static constexpr float minZoom = 5.0f;
  static constexpr float maxZoom = 95.0f;
  // The size a saved camera outside the limits opens at.
  static constexpr float defaultZoom = 20.0f;

  // The plain flag or a timed lock still running.
  static bool Locked();
  // False also ends a timed lock.
  static void Locked(bool value);
  static void SetLocked(bool value) { Locked(value); }
  static bool LockedRaw() { return locked_; }
  static void SetLockedFor(float time);
  // Set alongside Locked by the camera manager.
  static inline bool lockedLerping = false;

  // Until this game time the player counts as moving the camera.
  static bool IsPerformingAction();
  static void SetPerformingActionUntil(float gameTime) { performingActionTimer = gameTime; }

  static float WantedZoom() { return wantedCamZoom; }
  static void SetWantedZoom(float wantedZoom, bool ignoreLocked);
  static void SetWantedPosition(float x, float y, bool ignoreLocked);
  static float WantedX() { return wantedX; }
  static float WantedY() { return wantedY; }

  // Restores a project's saved camera: the limits and the clamp mode are
  // reset, a size outside the limits becomes 20, and the world camera goes
  // there at once.
  static void Init(const Utility::EditorCameraData& saved);
  // Instantly: the world camera goes to (x, y, 0) with that size at once;
  // the wanted values follow in both cases.
  static void MoveToPosition(float x, float y, float orthoSize, bool instantly, bool ignoreLocked);
  // Drops every lock.
  static void Clear();

  static float CurrMinZoom() { return currMinZoom; }
  static float CurrMaxZoom() { return currMaxZoom; }
  static ClampMode CurrentClampMode() { return clampMode; }

  static void ResetForTests();

private:
  static inline bool locked_ = false;
  static inline float nextReleaseLockedTime = 0;
  static inline float performingActionTimer = -1;
  static inline float wantedCamZoom = defaultZoom;
  static inline float wantedX = 0;
  static inline float wantedY = 0;
  static inline float currMinZoom = minZoom;
  static inline float currMaxZoom = maxZoom;
  static inline ClampMode clampMode = ClampMode::POSITIONINSIDE;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
