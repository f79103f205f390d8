// The owner of the world camera (through which the editor and the menus
// look at a level) and the operations that move any camera by code: timed
// moves with linear or smooth-step easing kept inside the playing level's
// camera bounds, instant placement and zoom, waits that do not count paused
// frames, switching a camera's navigation off while code moves it, shake,
// the world bounds a camera sees and whether a screen point is in view.
// A camera's position is its object's local position, so that the shake
// rig around the world camera jitters it without disturbing the moves.
// A persistent manager; main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/engine/Vec.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Vector.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "foundation/TypeName.h"

namespace Platform::Engine {
class SceneObject;
}
namespace Platform::Render {
class CameraComponent;
class Texture2D;
}  // namespace Platform::Render
namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class CameraShake;

class UICameraManager final : public ScenePersistentObject {
public:
  static constexpr const char* shortName = "UICameraManager";
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::UICameraManager>();

  using Camera = Platform::Render::CameraComponent;
  using Action = std::function<void()>;
  using Vector2 = Platform::UI::Vector2;
  using Vector3 = Platform::Engine::Vec3;

  struct CameraValues {
    Vector3 position;
    float orthographicSize = 0;
  };
  // The box a camera sees: its centre and full size.
  struct Bounds {
    Vector3 center;
    Vector3 size;
  };

  std::uint32_t worldCameraLayermask = 0xFFFFFFFFu;
  Camera* worldCamera = nullptr;
  CameraShake* cameraShaker = nullptr;

  static UICameraManager* Instance();
  static Camera* WorldCamera();
  void Init() override;

  static void ShakeCamera(float duration, float magnitude);
  static void ToggleCameraNavigation(Camera* camera, bool enable);
  static void UnlockCameras();
  static void SetPosition(Camera* camera, Vector2 target, Play::Project* project);
  static void SetOrthographicSize(Camera* camera, float size);
  static void Lerp(Camera* camera, Vector3 target, float targetSize, float time, Action action, Play::Project* project);
  static void Slerp(Camera* camera, Vector3 target, float targetSize, float time, Action action,
                    Play::Project* project);
  static void SlerpAndStay(Camera* camera, Vector3 target, float targetSize, float time, Action action,
                           Play::Project* project);
  static void SlerpAndWait(Camera* camera, Vector3 target, float targetSize, float time, float waitTime,
                           Action onFinished, Action onArrived, Play::Project* project);
  static void Wait(Camera* camera, float time, Action action, Play::Project* project);
  static void ClampToProjectBounds(Camera* camera, Play::Project* project);
  static void ClampToProjectBounds(float size, Vector3& position, Play::Project* project);
  // The play page's camera when one is set, else the world camera when its object is active.
  static Camera* FindCamera();
  static Bounds GetOrthographicCameraBounds(const Camera& camera);
  static bool InView(Vector2 screenPoint);
  static bool InView(Platform::UI::Rect screenRect);
  // The world camera's view at size x sizeMultiplier, drawn into a new
  // width x height texture named "ScreenshotWorld" (RGB, no mipmaps, kept on
  // the graphics side only); the camera is left exactly as it was. None
  // without a world camera. Needs a graphics context.
  static std::shared_ptr<Platform::Render::Texture2D> ScreenshotWorld(int width, int height, float sizeMultiplier);

  // Switches the editor camera's navigation (its lock and its glide) off or
  // on when the world camera is moved by code; filled by the editor.
  using NavigationToggle = std::function<void(bool enable)>;
  static void SetWorldCameraNavigationToggle(NavigationToggle toggle);

  // The play page's camera, read by FindCamera; filled by the play page.
  using PlayCameraSource = std::function<Camera*()>;
  static void SetPlayCameraSource(PlayCameraSource source);

  static Vector3 PositionOf(const Camera& camera);
  static void PlaceCamera(Camera& camera, Vector3 position);

  // The manager with the world camera on its shake rig, under `parent`.
  static UICameraManager& Build(Platform::Engine::SceneObject& parent);

private:
  enum class Easing { Linear, SmoothStep };
  static void Move(Camera* camera, Vector3 target, float targetSize, float time, Action action, Easing easing,
                   bool stay, Play::Project* project);
  static Platform::Engine::Routine MoveIE(Platform::Engine::Handle<Camera> camera, Vector3 target, float targetSize,
                                          float time, Action action, Easing easing, bool stay, Play::Project* project);
  static Platform::Engine::Routine WaitIE(Platform::Engine::Handle<Camera> camera, float time, Action action,
                                          Play::Project* project);
};

}  // namespace TambleEngine::GraphicalInterface
