// The one service through which the game uses the device camera: opens the
// first camera at a size chosen from a cap and the screen's shape, starts
// the feed and waits for its first frame on game time, focuses, pauses and
// resumes, and captures an upright still cropped to the screen's shape and
// scaled to the cap. Without a camera the shipped placeholder picture is the
// camera image everywhere. All state is static; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface::Editor {

class WebCamTexture;

class CameraManager {
public:
  static constexpr const char* kClassName = "TambleEngine.GraphicalInterface.Editor.CameraManager";
  static constexpr const char* kTransformShader = "TambleEngine/Edit/TransformTexture";
  static constexpr const char* kTransformMatrix = "_TransformMat";
  static constexpr const char* kPlaceholderPath = "Textures/DefaultCamera";
  static constexpr int kDefaultMaxSize = 2048;

  using Texture = std::shared_ptr<Platform::Render::Texture2D>;

  static bool CameraVerticallyMirrored();
  static float CameraRotationAngle();
  // The shared material, its matrix brought up to date at every read.
  static const std::shared_ptr<Platform::Render::Material>& TransfromTextureMaterial();
  static bool IsCameraReady();
  static const Texture& CameraTexture();
  static int MaxSize();
  static int DeviceIndex();

  static void StartUp(int maxSize);
  static bool HasCamera();
  static void InitializeCamera(int deviceIndex);
  static std::pair<int, int> RequestedResolution(int deviceIndex);
  // Starts the feed and calls back with whether a first frame came within
  // waitTime seconds of game time.
  static void Play(float waitTime, std::function<void(bool)> callback);
  static void Record(bool active);
  static void Stop();
  static void FocusPoint(std::optional<Platform::UI::Vector2> point = std::nullopt);
  // The caller owns the returned texture. Throws std::runtime_error while
  // an open camera is not playing or not ready.
  static Texture CaptureFrame();

  // Forgets everything, the material included (tests).
  static void ResetForTests();

private:
  static Platform::Engine::Routine WaitForCameraPlay(float waitTime, std::function<void(bool)> callback);
  static void MakeRenderTarget(int width, int height, const char* name);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
