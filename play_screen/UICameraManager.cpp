/*
 * Moves, zooms and shakes the cameras and takes screenshots through the world camera. Timed moves
 * run as coroutines that switch the user's navigation off, ease position and size frame by frame,
 * then switch it back on and call an action. ToggleCameraNavigation decides who is told: the world
 * camera's callback or the camera system of the playing project. Positions are limited by the
 * project's camera system where one exists. Projects are passed as plain pointers, so a project
 * must outlive the moves and waits started with it.
 */
#include "play_screen/UICameraManager.h"

#include <algorithm>

#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Vector3.h"
#include "foundation/Debug.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "engine_objects/Native/Utility/CameraMeshController.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/WorldRender.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "play_screen/CameraShake.h"
#include "play_screen/ThemeManager.h"
#include "shell/input/InputHandler.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"
#include "simulation/Camera/CameraSystem.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;

// A target size below this keeps the camera's size.
constexpr float keepSizeBelow = 0.1f;
constexpr float worldCameraDepth = -10.0f;

// Returns a reference to a static local, so the setter and FindCamera share one object that exists
// from its first use.
UICameraManager::PlayCameraSource& PlayCamera() {
  static UICameraManager::PlayCameraSource source;
  return source;
}

UICameraManager::NavigationToggle& WorldCameraNavigation() {
  static UICameraManager::NavigationToggle toggle;
  return toggle;
}

// Null for a missing project as well as for a camera system of another type; callers treat both as
// having no bounds and no navigation.
Play::Systems::Native::CameraSystem* CameraSystemOf(const Play::Project* project) {
  return project ? dynamic_cast<Play::Systems::Native::CameraSystem*>(project->GetCameraSystem()) : nullptr;
}

// The level is running and paused: timed moves and waits stand still.
bool Frozen(const Play::Project* project) {
  // Without a project nothing can be paused, so the move runs on.
  if (!project) return false;
  const Play::Player::GameSession* session = project->GetGameSession();
  return session && session->Running() && session->IsPaused();
}

// Smooth easing starts and ends slowly. From 2 to 6 at t = 0.25, s is 0.0625 × 2.5 = 0.15625 and
// the result 2.625, where linear easing gives 3. A t beyond 1, as in the last frame of a move,
// counts as 1.
float Eased(float from, float to, float t, bool smooth) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  const float s = smooth ? u * u * (3.0f - 2.0f * u) : u;
  // Weighted so that the end is exactly the target.
  return from * (1.0f - s) + to * s;
}

}  // namespace

UICameraManager* UICameraManager::Instance() { return ScenePersistent::GetSingletonComponent<UICameraManager>(); }

UICameraManager::Camera* UICameraManager::WorldCamera() {
  UICameraManager* manager = Instance();
  return manager ? manager->worldCamera : nullptr;
}

void UICameraManager::Init() {
  ScenePersistentObject::Init();
  // The camera has to be assigned before Init runs, as Build does; otherwise neither the view nor
  // the input source is set up.
  if (!worldCamera) {
    Debug::LogError(std::string("Camera(s) wasn't assigned to ") + shortName + ". Please assign.");
    return;
  }
  worldCamera->View().SetCullingMask(worldCameraLayermask);
  worldCamera->View().SetClearFlags(Platform::Render::CameraClearFlags::SolidColor);
  // The desk a level is edited on: the paper's shade, not a black void.
  const Platform::UI::Color desk = Platform::UI::Palette::PaperShade;
  worldCamera->View().SetBackgroundColor({desk.r, desk.g, desk.b, desk.a});
  // Captures a handle and tests it at each call, so input gets null instead of a stale pointer
  // once the camera is gone.
  InputHandler::SetWorldCameraSource([camera = Handle<Camera>(worldCamera)]() -> const Platform::Render::Camera* {
    return camera ? &camera->View() : nullptr;
  });
}

void UICameraManager::ShakeCamera(float duration, float magnitude) {
  UICameraManager* manager = Instance();
  if (manager && manager->cameraShaker) manager->cameraShaker->Shake(duration, magnitude);
}

// A null camera is ignored, which lets the coroutines pass on a handle whose camera has gone. The
// world camera goes to the installed callback, if there is one. Any other camera must carry a
// GameObjectLink to count as a play camera, and it needs a playing project whose camera system can
// be toggled.
void UICameraManager::ToggleCameraNavigation(Camera* camera, bool enable) {
  if (!camera) return;
  UICameraManager* manager = ScenePersistent::Exists() ? Instance() : nullptr;
  if (manager && camera == manager->worldCamera) {
    if (WorldCameraNavigation()) WorldCameraNavigation()(enable);
    return;
  }
  if (!camera->GetSceneObject().GetComponent<DataType::Native::Utility::GameObjectLink>()) return;
  Play::Project* playing = Play::Project::GetPlayingProject();
  if (!playing) {
    Debug::LogError(std::string(fullClassName) + ": Unable to control play camera(" + camera->GetSceneObject().Name() +
                    ") while playing project is null.");
    return;
  }
  if (auto* system = CameraSystemOf(playing)) system->Toggle(enable);
}

void UICameraManager::UnlockCameras() {
  for (Camera* camera : Platform::Engine::World::FindComponents<Camera>()) {
    if (camera->IsActiveAndEnabled()) ToggleCameraNavigation(camera, true);
  }
}

// Local to the parent, so an offset of the rig above the world camera does not enter. A camera
// without a transform counts as being at the origin.
UICameraManager::Vector3 UICameraManager::PositionOf(const Camera& camera) {
  const Transform* transform = Transform::Of(camera.GetSceneObject());
  return transform ? transform->LocalPosition() : Vector3{};
}

void UICameraManager::PlaceCamera(Camera& camera, Vector3 position) {
  if (Transform* transform = Transform::Of(camera.GetSceneObject())) transform->SetLocalPosition(position);
}

void UICameraManager::SetPosition(Camera* camera, Vector2 target, Play::Project* project) {
  if (!camera) return;
  ToggleCameraNavigation(camera, false);
  // Keeps the camera's own z, since the target has no depth.
  PlaceCamera(*camera, {target.x, target.y, PositionOf(*camera).z});
  // Clamps after placing, because the overload reads position and size back from the camera.
  // Navigation is switched on afterwards without regard to its earlier state.
  ClampToProjectBounds(camera, project);
  ToggleCameraNavigation(camera, true);
}

void UICameraManager::SetOrthographicSize(Camera* camera, float size) {
  if (!camera) return;
  ToggleCameraNavigation(camera, false);
  // Changes the size alone; the position is not clamped to the bounds for the new size.
  camera->View().SetOrthographicSize(size);
  ToggleCameraNavigation(camera, true);
}

void UICameraManager::Lerp(Camera* camera, Vector3 target, float targetSize, float time, Action action,
                           Play::Project* project) {
  Move(camera, target, targetSize, time, std::move(action), Easing::Linear, false, project);
}

void UICameraManager::Slerp(Camera* camera, Vector3 target, float targetSize, float time, Action action,
                            Play::Project* project) {
  Move(camera, target, targetSize, time, std::move(action), Easing::SmoothStep, false, project);
}

// Leaves navigation off on arrival, so the caller has to switch it on again. SlerpAndWait relies
// on this to keep the camera locked until its wait ends.
void UICameraManager::SlerpAndStay(Camera* camera, Vector3 target, float targetSize, float time, Action action,
                                   Play::Project* project) {
  Move(camera, target, targetSize, time, std::move(action), Easing::SmoothStep, true, project);
}

void UICameraManager::SlerpAndWait(Camera* camera, Vector3 target, float targetSize, float time, float waitTime,
                                   Action onFinished, Action onArrived, Play::Project* project) {
  SlerpAndStay(
      camera, target, targetSize, time,
      [camera = Handle<Camera>(camera), waitTime, onFinished = std::move(onFinished), onArrived = std::move(onArrived),
       project] {
        // Runs between move and wait, while navigation is still off. Wait then holds the camera,
        // switches navigation on and calls onFinished.
        if (onArrived) onArrived();
        Wait(camera.Get(), waitTime, onFinished, project);
      },
      project);
}

void UICameraManager::Move(Camera* camera, Vector3 target, float targetSize, float time, Action action, Easing easing,
                           bool stay, Play::Project* project) {
  Utility::Coroutine::SafeStartCoroutine(
      MoveIE(Handle<Camera>(camera), target, targetSize, time, std::move(action), easing, stay, project), false);
}

Platform::Engine::Routine UICameraManager::MoveIE(Handle<Camera> camera, Vector3 target, float targetSize, float time,
                                                  Action action, Easing easing, bool stay, Play::Project* project) {
  // A camera missing from the start ends the move without calling the action.
  if (!camera) co_return;
  ToggleCameraNavigation(camera.Get(), false);
  const Vector3 start = PositionOf(*camera);
  const float startSize = camera->View().OrthographicSize();
  // A target size of 0 therefore gives a move without zoom.
  if (targetSize < keepSizeBelow) targetSize = startSize;
  float elapsed = 0.0f;
  for (;;) {
    // Tested before the step, so the action runs one frame after the camera has reached its
    // target. With a time of 1 and frames of 0.4 the steps end at 0.4, 0.8 and 1.2, and the fourth
    // pass finishes. If the camera disappears on the way, the action still runs.
    if (elapsed >= time || !camera) {
      if (!stay) ToggleCameraNavigation(camera.Get(), true);
      if (action) action();
      co_return;
    }
    // A paused level adds no time, yet the loop goes on each frame and still notices a lost
    // camera.
    if (!Frozen(project)) {
      elapsed += static_cast<float>(Platform::Engine::Clock::DeltaTime());
      // The target as the bounds allow it at the target size.
      const float z = PositionOf(*camera).z;
      // Puts the camera at the full target for a moment, with the target size set before clamping
      // because the bounds depend on it. The clamped position is read back as the new target, so
      // the easing heads for a reachable point instead of stopping hard at the border. The eased
      // values replace all this before the next frame.
      PlaceCamera(*camera, {target.x, target.y, z});
      camera->View().SetOrthographicSize(targetSize);
      ClampToProjectBounds(camera.Get(), project);
      target = PositionOf(*camera);
      targetSize = camera->View().OrthographicSize();
      const float t = elapsed / time;
      const bool smooth = easing == Easing::SmoothStep;
      // Uses the camera's own depth; the z of the target has no influence on the move.
      PlaceCamera(*camera, {Eased(start.x, target.x, t, smooth), Eased(start.y, target.y, t, smooth), z});
      camera->View().SetOrthographicSize(Eased(startSize, targetSize, t, smooth));
    }
    co_await Platform::Engine::NextFrame();
  }
}

void UICameraManager::Wait(Camera* camera, float time, Action action, Play::Project* project) {
  Utility::Coroutine::SafeStartCoroutine(WaitIE(Handle<Camera>(camera), time, std::move(action), project), false);
}

Platform::Engine::Routine UICameraManager::WaitIE(Handle<Camera> camera, float time, Action action,
                                                  Play::Project* project) {
  ToggleCameraNavigation(camera.Get(), false);
  float accumulated = 0.0f;
  // Time is counted after each frame: a wait of 0.5 with frames of 0.2 ends after the third. A
  // wait of 0 finishes without yielding.
  while (accumulated < time) {
    co_await Platform::Engine::NextFrame();
    if (Frozen(project)) continue;
    accumulated += static_cast<float>(Platform::Engine::Clock::DeltaTime());
    // Unlike a move, a wait whose camera has gone ends without calling its action.
    if (!camera) co_return;
  }
  ToggleCameraNavigation(camera.Get(), true);
  if (action) action();
}

void UICameraManager::ClampToProjectBounds(Camera* camera, Play::Project* project) {
  if (!camera || !project) return;
  Vector3 position = PositionOf(*camera);
  ClampToProjectBounds(camera->View().OrthographicSize(), position, project);
  PlaceCamera(*camera, position);
}

// Works on a given position without touching a camera. Only x and y can change; without a matching
// camera system the position stays as it is.
void UICameraManager::ClampToProjectBounds(float size, Vector3& position, Play::Project* project) {
  const auto* system = CameraSystemOf(project);
  if (!system) return;
  // Start as the current position and receive the limited one, separate from the values passed in.
  float x = position.x;
  float y = position.y;
  system->ClampToCameraBoundries(size, position.x, position.y, x, y);
  position.x = x;
  position.y = y;
}

void UICameraManager::SetWorldCameraNavigationToggle(NavigationToggle toggle) {
  WorldCameraNavigation() = std::move(toggle);
}

void UICameraManager::SetPlayCameraSource(PlayCameraSource source) { PlayCamera() = std::move(source); }

UICameraManager::Camera* UICameraManager::FindCamera() {
  if (PlayCamera()) {
    // The source may be installed and still have no camera at the moment; the world camera is then
    // tried.
    if (Camera* camera = PlayCamera()()) return camera;
  }
  Camera* world = WorldCamera();
  // An inactive world camera does not count as found.
  return world && world->GetSceneObject().ActiveInHierarchy() ? world : nullptr;
}

// The orthographic size is half the visible height. Size 5 on a 1920 × 1080 screen gives a box 10
// high and about 17.8 wide, centred on the camera's local position and flat in z.
UICameraManager::Bounds UICameraManager::GetOrthographicCameraBounds(const Camera& camera) {
  const float size = camera.View().OrthographicSize();
  // The lower limit of 1 avoids a division by zero while the screen has no height.
  const float aspect = static_cast<float>(Platform::UI::Screen::Width()) /
                       static_cast<float>(std::max(1, Platform::UI::Screen::Height()));
  return {PositionOf(camera), {aspect * 2.0f * size, 2.0f * size, 0.0f}};
}

bool UICameraManager::InView(Vector2 screenPoint) {
  // The left and lower limits at 0 belong to the view, the far ones do not: on a screen 1920 wide,
  // x = 1919 is inside and 1920 is outside.
  return screenPoint.x >= 0 && screenPoint.y >= 0 &&
         screenPoint.x < static_cast<float>(Platform::UI::Screen::Width()) &&
         screenPoint.y < static_cast<float>(Platform::UI::Screen::Height());
}

bool UICameraManager::InView(Platform::UI::Rect screenRect) {
  const auto width = static_cast<float>(Platform::UI::Screen::Width());
  const auto height = static_cast<float>(Platform::UI::Screen::Height());
  // Any overlap is enough, but touching is not: a rectangle at x = -100 with width 100 ends at 0
  // and is out of view.
  return screenRect.x < width && screenRect.x + screenRect.width > 0 && screenRect.y < height &&
         screenRect.y + screenRect.height > 0;
}

std::shared_ptr<Platform::Render::Texture2D> UICameraManager::ScreenshotWorld(int width, int height,
                                                                              float sizeMultiplier) {
  using namespace Platform::Render;
  // Asks for the manager first, because SetQuadScaleMult logs an error when there is none.
  if (ScenePersistent::GetSingletonComponent<ThemeManager>()) ThemeManager::SetQuadScaleMult(1.0f);
  Camera* camera = WorldCamera();
  if (!camera) return nullptr;
  Platform::Render::Camera& view = camera->View();
  // Size, camera target and active target are all changed below, so they are kept here and put
  // back before returning.
  const float size = view.OrthographicSize();
  const std::shared_ptr<RenderTexture> previousTarget = view.TargetTexture();
  const std::shared_ptr<RenderTexture> previousActive = RenderTexture::Active();
  auto* background = camera->GetSceneObject().GetComponent<DataType::Native::Utility::CameraMeshController>();

  // A multiplier of 2 shows twice the height and so more of the world in the same picture.
  view.SetOrthographicSize(size * sizeMultiplier);
  auto target = std::make_shared<RenderTexture>(width, height, 16);
  view.SetTargetTexture(target);
  // Updated after the new size and target are set and before rendering, so the background fits the
  // picture being taken.
  if (background && background->IsInitialized()) background->UpdateMesh();
  view.Render(WorldRender::Renderers());
  // ReadPixels is given no source, so the target has to be the active one before it is called.
  RenderTexture::SetActive(target);
  auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
  texture->SetName("ScreenshotWorld");
  texture->ReadPixels({0, 0, width, height}, 0, 0);
  texture->Apply(false, true);
  target->Release();

  view.SetTargetTexture(previousTarget);
  view.SetOrthographicSize(size);
  RenderTexture::SetActive(previousActive);
  // Updated once more with the restored size and target, otherwise the background would keep the
  // screenshot's shape on screen.
  if (background && background->IsInitialized()) background->UpdateMesh();
  return texture;
}

// Creates three nested objects: the manager, the shaker's rig and the world camera. The shake and
// the camera's own position thus belong to different transforms and do not overwrite each other.
UICameraManager& UICameraManager::Build(Platform::Engine::SceneObject& parent) {
  using Platform::Engine::SceneObject;
  SceneObject* root = SceneObject::Create(shortName, &parent);
  auto& manager = root->AddComponent<UICameraManager>();
  // The shaker rests at the rig's origin; the camera moves inside it.
  SceneObject* rig = SceneObject::Create("CameraShaker", root);
  rig->AddComponent<Transform>();
  manager.cameraShaker = &rig->AddComponent<CameraShake>();
  SceneObject* camera = SceneObject::Create("WorldCamera", rig);
  // Sets the depth that SetPosition and the timed moves later carry over.
  camera->AddComponent<Transform>().SetLocalPosition({0.0f, 0.0f, worldCameraDepth});
  manager.worldCamera = &camera->AddComponent<Camera>();
  return manager;
}

}  // namespace TambleEngine::GraphicalInterface
