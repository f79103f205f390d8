// The wizard's camera step: a character explains why the camera is needed
// (when its permission is missing), the permission conversation runs, the
// camera starts behind a small loading pop-up, the live picture shows
// upright, a tap on it focuses there, and the shutter captures a frame for
// the photo page before the page reports success. Leaving the page in any
// way releases the camera.
#pragma once

#include <functional>
#include <memory>

#include "photo/camera/CameraStart.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

class TakePhotoTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.TakePhotoTab";
  // Size cap of the photos taken here, and the wait for the first frame.
  static constexpr int kMaxPhotoSize = 1280;
  static constexpr float kCameraWaitTime = 10.0f;
  static constexpr const char* kCharacterKey = "WorkshopKeeper";
  static constexpr const char* kCameraAccessRequest = "Dialogue/CameraAccessRequest";
  static constexpr const char* kStartingCameraText = "Starting Camera...";
  static constexpr const char* kFailedCameraText = "Failed to load camera!\nTry again?";

  using Action = std::function<void()>;

  Platform::Engine::Handle<ButtonInterface> takePhotoButton;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> photoImageAspectRatioFitter;
  Platform::Engine::Handle<Platform::Engine::SceneObject> photoDisplayObject;
  Platform::Engine::Handle<Platform::UI::RawImage> displayImage;

  using UIObject::ReportBack;
  // On SUCCESS the frame is captured and handed to the photo page first.
  void ReportBack(State state) override;
  // Draws the camera image upright into the preview.
  void UpdateCall() override;

  bool CheckCameraPermission();
  void RequestCameraPermission(Action successAction);
  void StartUpCamera();
  void OnCameraReady();
  void UpdateFocusPoint();
  void BackCreateBlueprint();

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  bool IsCurrent() const;
  void ShowCameraFailed();
  void HidePreview();

  CameraStart cameraStart;
  std::shared_ptr<Platform::Render::RenderTexture> preview;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
