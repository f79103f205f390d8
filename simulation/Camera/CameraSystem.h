// The play camera: once per frame it moves the level's camera instance
// smoothly towards the average of its targets, looks ahead in the direction
// of horizontal motion, leads a long fall, zooms out for fast vertical
// motion and for dangerous objects near the player, stays inside the map
// bounds set with the level's frame, and adds a short shake when asked. The
// zoom is the camera's orthographic size, 15 at rest. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine_objects/Overlap.h"
#include "engine_objects/Vector3.h"
#include "platform/engine/Vec.h"
#include "level/Systems/PlaySystems.h"

namespace TambleEngine::DataType::Native {
class ControlScheme;
}

namespace TambleEngine::Play::Systems::Native {

class CameraSystem final : public Systems::CameraSystem {
public:
  static constexpr float startOrthographicSize = 15;

  explicit CameraSystem(Project& project);

  void Start() override;
  void Clear() override;
  void Update(float time) override;
  void AddTarget(Instance& instance) override;
  void RemoveTarget(Instance& instance) override;
  void CameraShake(float duration, float magnitude) override;

  void Toggle(bool enable) { active = enable; }
  bool IsActive() const { return active; }
  bool GetFollowTarget() const { return followTarget; }
  void SetFollowTarget(bool value) { followTarget = value; }
  void ToggleCameraActive(bool cameraActive);
  // Searches the active scenes again, as Start does.
  Instance* FindCameraInstance();
  // The camera instance's position; (0, 0, 0) when the level has none.
  void GetCameraPosition(float& x, float& y, float& z) const;
  DataType::Native::ControlScheme* GetMainControlScheme() const { return mainControlScheme; }
  static float StartOrthographicSize() { return startOrthographicSize; }
  float GetCurrentOrthoSize() const { return currentOrthoSize; }
  const std::vector<Instance*>& GetTargetList() const { return targetList; }

  // The window clamp with the map bounds; an axis on which the map is
  // narrower than the view comes back unchanged.
  void ClampToCameraBoundries(float size, const DataType::Vector3& position, float& x, float& y) const;
  void ClampToCameraBoundries(float size, float x, float y, float& outX, float& outY) const;
  static float Lerp(float from, float to, float t) { return (1 - t) * from + t * to; }

private:
  struct Clamped {
    float x, y;
    bool clampX, clampY;
  };
  DataType::Native::ControlScheme* PlayerScheme() const;
  static Clamped ClampCameraToWindow(float minX, float maxX, float minY, float maxY, float size, float x, float y);
  void CalculateImportantObjectOrthoSize(float px, float py);
  void Follow(float time, float cx, float cy, float groundDistance, float& x, float& y);
  void Zoom(float time, float groundDistance, float px, float py);

  Instance* mainCamera = nullptr;
  DataType::Native::ControlScheme* mainControlScheme = nullptr;
  std::vector<Instance*> targetList;
  bool fallExtrapolating = false;
  bool active = true;
  Platform::Engine::Vec3 averagePosition;
  Platform::Engine::Vec3 oldPosition;
  Platform::Engine::Vec3 averageVelocity;
  float playerGroundedDuration = 0;
  float accumTime = 0;
  float shakeDuration = 0;
  float shakeTime = -1;
  float shakeMagnitude = 0;
  float importantObjectsCheckRadius = 0;
  float importantObjectMaxOrthoX = 13;
  float importantObjectMaxOrthoY = 14;
  float importantObjectMaxOrtho = 14;
  float importantObjectCurrentAdd = 0;
  float importantObjectSqrDistanceUpdate = 1.5f;
  Platform::Engine::Vec3 lastImportantObjectPositionCheck;
  // Kept between checks, which run while the player moves.
  std::vector<DataType::Overlap::HitData> importantObjects;
  float importantObjectLastTimeUpdated = 0;
  float zoomOutAmount = 14;
  float maxOrthoVel = 70;
  float minOrthoVel = 35;
  float minOrthoGroundDistance = 9.9f;
  float wantedOrthoSize = startOrthographicSize;
  float currentOrthoSize = startOrthographicSize;
  bool orthoHasReturnedToGround = true;
  float leftTimer = 0;
  float rightTimer = 0;
  float bottomTimer = 0;
  bool followTarget = true;
};

}  // namespace TambleEngine::Play::Systems::Native
