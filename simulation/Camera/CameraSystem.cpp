/*
 * Steers the level's camera once per update, choosing both its position and its orthographic size.
 * Start or FindCameraInstance has to find a camera instance before Update can do anything, and
 * Clear puts the size back and lets go of it. Update averages the targets, asks the player's
 * scheme for its distance to the ground, then runs Follow for the position, Zoom for the size, the
 * map clamp and at last the shake. Follow and Zoom share the averages and the timers kept from one
 * update to the next, so an update that returns early leaves those as they were.
 */
#include "simulation/Camera/CameraSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine_objects/Creator.h"
#include "engine_objects/Overlap.h"
#include "foundation/Device.h"
#include "foundation/Random.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"
#include "simulation/Control/ControlScheme.h"

namespace TambleEngine::Play::Systems::Native {
namespace {

// Within this of the ground the player counts as on it; beyond the far
// distance as falling.
constexpr float nearGround = 1.7f;
// A squared distance, to be compared without a root: the limit is about 31.6 units.
constexpr float snapDistanceSqr = 1000;

// Width and height of the screen; a screen that cannot be asked counts as
// 16 by 9.
std::pair<float, float> Screen() {
  // Both sides must be above zero, since callers divide by them.
  const auto resolution = Utility::Device::ScreenResolution();
  if (resolution == nullptr || resolution->X() <= 0 || resolution->Y() <= 0) return {16, 9};
  return {resolution->X(), resolution->Y()};
}

}  // namespace

CameraSystem::CameraSystem(Project& owner) : Systems::CameraSystem(owner) {}

// The search does not stop at the first hit: with several camera instances the last one in scene
// order is used, and with none mainCamera ends as null.
Instance* CameraSystem::FindCameraInstance() {
  mainCamera = nullptr;
  for (const Scene* scene : project.GetActiveSceneList()) {
    for (const auto& instance : scene->GetInstanceList()) {
      const Blueprint* blueprint = instance->GetBlueprint();
      if (blueprint != nullptr && blueprint->GetResource<Camera>() != nullptr) mainCamera = instance.get();
    }
  }
  return mainCamera;
}

DataType::Native::ControlScheme* CameraSystem::PlayerScheme() const {
  const ControllerSystem* controllers = project.GetControllerSystem();
  return controllers != nullptr ? dynamic_cast<DataType::Native::ControlScheme*>(controllers->GetPlayerControlScheme())
                                : nullptr;
}

void CameraSystem::Start() {
  FindCameraInstance();
  mainControlScheme = PlayerScheme();
  currentOrthoSize = startOrthographicSize;
  shakeDuration = 0;
  shakeTime = -1;
  shakeMagnitude = 0;
  // With the default extents 13 and 14 the diagonal is about 19.1, so the radius comes to about
  // 18.15. It is worked out only here, so a change to either extent takes effect at the next
  // Start.
  importantObjectsCheckRadius =
      0.95f * std::sqrt(importantObjectMaxOrthoX * importantObjectMaxOrthoX + importantObjectMaxOrthoY * importantObjectMaxOrthoY);
  if (mainCamera != nullptr && mainCamera->GetGameObject() != nullptr) {
    mainCamera->GetGameObject()->SetOrthographicSize(startOrthographicSize);
  }
  orthoHasReturnedToGround = true;
}

void CameraSystem::Clear() {
  if (mainCamera != nullptr && mainCamera->GetGameObject() != nullptr) {
    mainCamera->GetGameObject()->SetOrthographicSize(startOrthographicSize);
  }
  mainCamera = nullptr;
  mainControlScheme = nullptr;
}

// The list holds bare pointers that Update reads, so an instance has to be removed before it is
// destroyed. Adding it twice changes nothing, which keeps one target from weighing double in the
// average.
void CameraSystem::AddTarget(Instance& instance) {
  if (std::find(targetList.begin(), targetList.end(), &instance) == targetList.end()) targetList.push_back(&instance);
}

void CameraSystem::RemoveTarget(Instance& instance) { std::erase(targetList, &instance); }

// A new shake replaces a running one, even a stronger one. Setting shakeTime to 0 starts it; -1
// means that none is running.
void CameraSystem::CameraShake(float duration, float magnitude) {
  shakeDuration = duration;
  shakeTime = 0;
  shakeMagnitude = magnitude;
}

void CameraSystem::ToggleCameraActive(bool cameraActive) {
  if (mainCamera == nullptr || mainCamera->GetGameObject() == nullptr) return;
  mainCamera->GetGameObject()->SetActive(cameraActive);
  mainCamera->GetGameObject()->ToggleCamera(cameraActive);
}

void CameraSystem::GetCameraPosition(float& x, float& y, float& z) const {
  x = y = z = 0;
  if (mainCamera != nullptr && mainCamera->GetGameObject() != nullptr) mainCamera->GetGameObject()->GetPosition(x, y, z);
}

void CameraSystem::Update(float time) {
  // The clock advances even when the update returns early below, so the three second hold in
  // CalculateImportantObjectOrthoSize runs on while following is off.
  accumTime += time;
  if (!active || !followTarget || targetList.empty() || mainCamera == nullptr || mainCamera->GetGameObject() == nullptr) {
    return;
  }
  DataType::GameObject& camera = *mainCamera->GetGameObject();

  // Has to be saved before the new average is formed, as Follow and bottomTimer read motion from
  // the difference. Adding or removing a target shifts the average too and so counts as motion for
  // one update.
  oldPosition = averagePosition;
  float sx = 0, sy = 0, vx = 0, vy = 0;
  for (const Instance* target : targetList) {
    float x = 0, y = 0, z = 0, tvx = 0, tvy = 0;
    if (DataType::GameObject* object = target->GetGameObject()) {
      object->GetPosition(x, y, z);
      object->GetVelocity(tvx, tvy);
    }
    sx += x, sy += y, vx += tvx, vy += tvy;
  }
  // Cannot be zero, because an empty target list has already returned above.
  const float n = static_cast<float>(targetList.size());
  averagePosition = {sx / n, sy / n, 0};
  averageVelocity = {vx / n, vy / n, 0};

  // The player's scheme goes with its instance: asked afresh, so that a
  // removed player is never read.
  mainControlScheme = PlayerScheme();
  // Without a player the camera follows the targets as if on the ground.
  float groundDistance = 0;
  float px = averagePosition.x, py = averagePosition.y, pz = 0;
  if (mainControlScheme != nullptr && mainControlScheme->GetGameObject() != nullptr) {
    groundDistance = mainControlScheme->GetGroundDistance();
    mainControlScheme->GetGameObject()->GetPosition(px, py, pz);
  }
  // Counts only while the average drops by more than 0.1 per update; a single slower update sets
  // it back to 0 and with it the fall lead in Follow.
  bottomTimer = averagePosition.y - oldPosition.y < -0.1f ? bottomTimer + time : 0;
  playerGroundedDuration = groundDistance < nearGround ? playerGroundedDuration + time : 0;

  float cx = 0, cy = 0, cz = 0;
  camera.GetPosition(cx, cy, cz);
  float x = px, y = py;
  // Beyond the limit x and y keep the player's own position, so the camera jumps there instead of
  // easing. An offset of 30 by 10 gives 900 + 100 = 1000, which is no longer below the limit and
  // jumps.
  if ((cx - px) * (cx - px) + (cy - py) * (cy - py) < snapDistanceSqr) Follow(time, cx, cy, groundDistance, x, y);

  // Runs before the clamp, which needs this update's size to know how much of the map is in view.
  Zoom(time, groundDistance, px, py);
  camera.SetOrthographicSize(currentOrthoSize);

  // A zero in either horizontal bound switches the clamp off for both axes; the vertical bounds
  // are not tested.
  if (mapXMin != 0 && mapXMax != 0) {
    const Clamped clamped = ClampCameraToWindow(mapXMin, mapXMax, mapYMin, mapYMax, currentOrthoSize, x, y);
    // Where the map is narrower than the view the camera drifts to 0.
    x = clamped.clampX ? clamped.x : cx + (0 - cx) * 0.075f;
    y = clamped.clampY ? clamped.y : cy + (0 - cy) * 0.075f;
  }

  // Added after the clamp, so a shake may carry the view a little past the map bounds. The next
  // update eases on from the shaken position.
  if (shakeTime >= 0) {
    shakeTime += time;
    const float t = shakeDuration > 0 ? shakeTime / shakeDuration : 1;
    // Full strength for the first three quarters, then a straight fade: t = 0.75 gives 1, t =
    // 0.875 gives 0.5 and t = 1 gives 0. A duration of zero counts as t = 1 and ends at once
    // without an offset.
    const float fade = 1 - std::clamp(4 * t - 3, 0.0f, 1.0f);
    const float q1 = Utility::Random::Value();
    const float q2 = Utility::Random::Value();
    if (t >= 1) shakeTime = -1;
    const float a = fade * shakeMagnitude;
    x += (2 * q1 - 1) * a;
    y += (2 * q2 - 1) * a;
  }
  // Depth is handed back as it was read, so only x and y are steered here.
  camera.SetPosition(x, y, cz);
}

// Eases the camera from (cx, cy) and writes the result to x and y. The shares 0.07 and b apply per
// call and are not scaled by time; only the timers are.
void CameraSystem::Follow(float time, float cx, float cy, float groundDistance, float& x, float& y) {
  const float dx = averagePosition.x - oldPosition.x;
  if (dx > 0.05f) {
    rightTimer += time;
    leftTimer = std::max(0.0f, leftTimer - 1.7f * time);
  } else if (dx < -0.05f) {
    leftTimer += time;
    rightTimer = std::max(0.0f, rightTimer - 1.7f * time);
  } else {
    rightTimer = std::max(0.0f, rightTimer - time);
    leftTimer = std::max(0.0f, leftTimer - time);
  }
  // The sideways lead grows by 4 units per second and stops at 4.5, after 1.125 seconds: half a
  // second of running right gives a lead of 2.
  const float r = std::min(4 * rightTimer, 4.5f);
  const float l = std::min(4 * leftTimer, 4.5f);
  // Past the cap more is taken off than one update adds, so the timer hovers near 1.125. Without
  // this a long run would store up time, and the lead would linger after a stop or turn.
  if (4 * rightTimer > 4.5f) rightTimer -= 1.7f * time;
  if (4 * leftTimer > 4.5f) leftTimer -= 1.7f * time;

  float lead = 0;
  // The fall lead starts at minOrthoGroundDistance but, once started, lasts until the ground is
  // nearer than nearGround, so it does not switch on and off around the starting height. A
  // bottomTimer of 0.25 looks 5 units down; 0.5 reaches the full 10.
  if (groundDistance >= nearGround && (fallExtrapolating || groundDistance >= minOrthoGroundDistance)) {
    lead = -std::min(20 * bottomTimer, 10.0f);
    fallExtrapolating = true;
  } else {
    fallExtrapolating = false;
  }
  float b = 0.08f;
  if (groundDistance < nearGround) {
    const float e = std::abs(cy - averagePosition.y);
    // On the ground the pull grows with the height error and with the time since landing, which
    // softens the moment of touchdown. An error of 2 after 1.25 seconds or more gives 4 * 1 * 0.08
    // = 0.32.
    b = (e > 0.5f ? 2 * e : 1) * std::min(1.0f, 0.8f * playerGroundedDuration) * 0.08f;
  }
  x = 0.07f * (r - l + averagePosition.x) + 0.93f * cx;
  y = b * (lead + averagePosition.y) + (1 - b) * cy;
}

void CameraSystem::Zoom(float time, float groundDistance, float px, float py) {
  const float v = std::abs(averageVelocity.y);
  wantedOrthoSize = startOrthographicSize;
  // Falling fast widens the view only while high above the ground; rising fast does so at any
  // height. A vertical speed of 42 gives 15 + 14 * 0.6 = 23.4, and from 70 on the result stays at
  // 29.
  if (v > minOrthoVel && (groundDistance > minOrthoGroundDistance || averageVelocity.y > 0)) {
    wantedOrthoSize = startOrthographicSize + zoomOutAmount * std::min(v / maxOrthoVel, 1.0f);
  }
  CalculateImportantObjectOrthoSize(px, py);
  wantedOrthoSize = std::max(wantedOrthoSize, importantObjectCurrentAdd);

  // Closes a share of the gap: widening runs five times as fast as narrowing. From 15 towards 23.4
  // with a time of 0.02 the step is 8.4 * 1.1 * 0.02, about 0.18.
  float c = (wantedOrthoSize - currentOrthoSize) * (wantedOrthoSize < currentOrthoSize ? 0.22f : 1.1f) * time;
  if (groundDistance < nearGround) {
    orthoHasReturnedToGround = true;
  } else if (groundDistance > minOrthoGroundDistance) {
    orthoHasReturnedToGround = false;
    // Up high the size may grow but not shrink. The flag carries this on through the middle
    // heights on the way down, until the ground is near again; a low jump that never passed the
    // upper height may still narrow.
    c = std::max(0.0f, c);
  } else if (!orthoHasReturnedToGround) {
    c = std::max(0.0f, c);
  }
  currentOrthoSize += c;
}

void CameraSystem::CalculateImportantObjectOrthoSize(float px, float py) {
  float best = std::numeric_limits<float>::lowest();
  // The overlap query is repeated only once the average has moved about 1.22 units, the root of
  // 1.5, from where it last ran. In between, best keeps its lowest value and the last result
  // stands until it expires.
  if ((averagePosition - lastImportantObjectPositionCheck).LengthSquared() > importantObjectSqrDistanceUpdate) {
    lastImportantObjectPositionCheck = averagePosition;
    std::vector<DataType::Overlap::HitData>& found = importantObjects;
    DataType::Overlap::OverlapSphere(averagePosition.XY(), importantObjectsCheckRadius,
                                     DataType::LayerHandle::Layer::DEADLY, found);
    if (!found.empty()) {
      const auto [w, h] = Screen();
      const float aspect = std::min(w, h) / std::max(w, h);
      if (importantObjectCurrentAdd > 0.1f && found.size() >= 16) {
        best = importantObjectMaxOrtho;
        importantObjectLastTimeUpdated = accumTime;
      } else {
        const std::size_t count = std::min<std::size_t>(found.size(), 14);
        for (std::size_t i = 0; i < count; ++i) {
          const Instance* instance = found[i].HitInstance();
          DataType::GameObject* object = instance != nullptr ? instance->GetGameObject() : nullptr;
          if (object == nullptr) continue;
          float ox = 0, oy = 0, oz = 0, ovx = 0, ovy = 0;
          object->GetPosition(ox, oy, oz);
          object->GetVelocity(ovx, ovy);
          const float dx = px - ox, dy = py - oy;
          // Velocity of the object relative to the targets' average, with the object's own share
          // weighted by 1.5. As dx and dy point from the object to the player, a positive product
          // with them means that it is closing in.
          const float ux = 1.5f * ovx - averageVelocity.x, uy = 1.5f * ovy - averageVelocity.y;
          const float m = std::sqrt(ux * ux + uy * uy);
          const float dm = std::sqrt(dx * dx + dy * dy);
          float w0 = 0;
          if (m > 26 && dm > 0) {
            const float ndx = dx / dm, ndy = dy / dm;
            w0 = std::abs(ndy) * 0.5f * m * ((ux / m) * ndx + (uy / m) * ndy);
          }
          // Being less than 16 away horizontally is enough by itself, as 3.1 / 2.1 is about 1.48.
          // Farther objects need a closing value above 2.1.
          const float weight = std::max(w0, std::abs(dx) < 16 ? 3.1f : 0.0f) / 2.1f;
          if (weight > 1) best = std::max({best, aspect * std::abs(dx), std::abs(dy)});
        }
      }
    }
  }
  // A result is held for three seconds after its last update, so one query without a match does
  // not drop it at once.
  if (best < 0 && accumTime - importantObjectLastTimeUpdated > 3) {
    importantObjectCurrentAdd = 0;
  } else if (best > 0) {
    importantObjectCurrentAdd = best;
    importantObjectLastTimeUpdated = accumTime;
  }
  importantObjectCurrentAdd = std::min(importantObjectMaxOrtho, importantObjectCurrentAdd);
}

CameraSystem::Clamped CameraSystem::ClampCameraToWindow(float minX, float maxX, float minY, float maxY, float size,
                                                       float x, float y) {
  const auto [w, h] = Screen();
  // The orthographic size is half the view's height. At 16 by 9 and size 15 the half width is
  // about 26.7, so a map from 10 to 110 keeps x between about 36.7 and 83.3, while a map 50 wide
  // leaves clampX false.
  const float hw = w / h * size;
  Clamped result{x, y, false, false};
  if (std::abs(minX - maxX) > 2 * hw) {
    result.x = std::min(std::max(x, minX + hw), maxX - hw);
    result.clampX = true;
  }
  if (std::abs(minY - maxY) > 2 * size) {
    result.y = std::min(std::max(y, minY + size), maxY - size);
    result.clampY = true;
  }
  return result;
}

void CameraSystem::ClampToCameraBoundries(float size, const DataType::Vector3& position, float& x, float& y) const {
  ClampToCameraBoundries(size, position.X(), position.Y(), x, y);
}

void CameraSystem::ClampToCameraBoundries(float size, float x, float y, float& outX, float& outY) const {
  const Clamped clamped = ClampCameraToWindow(mapXMin, mapXMax, mapYMin, mapYMax, size, x, y);
  outX = clamped.x;
  outY = clamped.y;
}

}  // namespace TambleEngine::Play::Systems::Native
