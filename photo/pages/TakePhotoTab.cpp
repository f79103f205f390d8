/*
 * Runs the camera preview and captures one frame from it. OnEnter leads through the permission to
 * StartUpCamera, whose success reaches OnCameraReady; from then on UpdateCall redraws the live
 * image into the preview texture. A SUCCESS report first captures the frame for CreatePhotoTab,
 * and OnLeave stops the camera and frees the preview. Dialogs and the camera may answer late, so
 * their callbacks check that the page still exists and is the current one.
 */
#include "photo/pages/TakePhotoTab.h"

#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "photo/camera/CameraManager.h"
#include "photo/pages/CreateBlueprintSteps.h"
#include "photo/pages/CreatePhotoTab.h"
#include "photo/permissions/PermissionUtility.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/pages/UIPage.h"
#include "shell/utility/Utility.h"
#include "widgets/CharacterHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/TextBubbleInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Self = Platform::Engine::Handle<TakePhotoTab>;

void SetShown(Platform::Engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

bool TakePhotoTab::IsCurrent() const { return UIObject::CurrentUIObject() == this; }

void TakePhotoTab::OnInit() {
  UIObject::OnInit();
  if (!takePhotoButton) Debug::LogError(std::string(className) + ": Variable was missing.");
  // A missing shutter is only logged, as its later uses test for it. Without the display object
  // there is nothing to show or tap, so the rest of the setup is skipped.
  if (!photoDisplayObject) return;
  displayImage = photoDisplayObject->GetComponent<Platform::UI::RawImage>();
  photoDisplayObject->SetActive(false);
  UIPage* page = MyUIPage();
  CanvasEventCaller* caller = page ? page->GetCanvasEventCaller() : nullptr;
  UIEventListener& listener = caller ? UIEventListener::AssignUIEventListener(*photoDisplayObject, *caller)
                                     : UIEventListener::AssignUIEventListener(*photoDisplayObject);
  const Self self(this);
  listener.SetPointerUp([self] {
    if (self) self->UpdateFocusPoint();
  });
}

void TakePhotoTab::OnInitPage() {
  UIObject::OnInitPage();
  const Self self(this);
  if (takePhotoButton) {
    takePhotoButton->SetOnClick([self] {
      // The bool overload belongs to UIObject. The class re-exposes it with a using-declaration,
      // since its own ReportBack(State) would otherwise hide it.
      if (self) self->ReportBack(true);
    });
  }
}

// Used on entry, on failure and on leaving, so the shutter can be pressed only while OnCameraReady
// has put a picture on show.
void TakePhotoTab::HidePreview() {
  if (takePhotoButton) takePhotoButton->SetActive(false);
  SetShown(photoDisplayObject.Get(), false);
}

void TakePhotoTab::OnEnter() {
  UIObject::OnEnter();
  HidePreview();
  const Self self(this);
  // A step that comes after the player left (a dialog closed by the move)
  // must not open the camera behind another page.
  auto next = [self] {
    if (!self || !self->IsCurrent()) return;
    self->RequestCameraPermission([self] {
      // Checked again, because the player can also leave while the permission is being asked for.
      if (self && self->IsCurrent()) self->StartUpCamera();
    });
  };
  // With the permission in place the character's explanation is skipped, but next still goes
  // through the request, which then starts the camera.
  if (CheckCameraPermission()) {
    next();
    return;
  }
  std::shared_ptr<const CharacterHandler::Character> speaker;
  try {
    speaker = CharacterHandler::GetCharacter(kCharacterKey);
  } catch (const std::exception&) {
    return;  // logged; the request is not explained, so it is not made
  }
  TextBubbleInterface::DisplayDialog({kCameraAccessRequest}, std::move(speaker),
                                     TextBubbleInterface::ScreenPlacement::BottomLeft, next, nullptr,
                                     TextBubbleInterface::TextBubbleType::NORMAL);
}

bool TakePhotoTab::CheckCameraPermission() {
  return PermissionUtility::CheckPermission(PermissionUtility::Request::Camera) ==
         PermissionUtility::Permission::Granted;
}

void TakePhotoTab::RequestCameraPermission(Action successAction) {
  PermissionUtility::RequestForPage(PermissionUtility::Request::Camera, *this, std::move(successAction));
}

void TakePhotoTab::StartUpCamera() {
  const Self self(this);
  cameraStart.Start(kMaxPhotoSize, kStartingCameraText, kCameraWaitTime, [self](bool success) {
    if (!self || !self->IsCurrent()) return;
    // Success alone is not enough: OnCameraReady takes the preview's size from the texture and
    // would return without showing anything if there were none.
    if (success && CameraManager::CameraTexture()) {
      self->OnCameraReady();
    } else {
      Debug::LogError(std::runtime_error(std::string(className) + ".StartUpCamera: Failed to load camera!"));
      self->ShowCameraFailed();
    }
  });
}

void TakePhotoTab::ShowCameraFailed() {
  HidePreview();
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  const Self self(this);
  auto retry = [self] {
    if (self && self->IsCurrent()) self->StartUpCamera();
  };
  auto back = [self] {
    if (self && self->IsCurrent()) self->BackCreateBlueprint();
  };
  // With no dialog to offer a retry, the page steps back rather than staying empty.
  if (!screen) {
    back();
    return;
  }
  screen->Set(kFailedCameraText, retry, back);
}

void TakePhotoTab::OnCameraReady() {
  const auto& texture = CameraManager::CameraTexture();
  if (!texture) return;
  SetShown(photoDisplayObject.Get(), true);
  // A retry reuses the preview when the size is unchanged. A 1280 by 720 preview serves another
  // 1280 by 720 picture, but a 640 by 480 one gets a new texture and the old one is destroyed
  // first.
  if (!preview || preview->Width() != texture->Width() || preview->Height() != texture->Height()) {
    if (preview) preview->Destroy();
    preview = std::make_shared<Platform::Render::RenderTexture>(texture->Width(), texture->Height(), 0);
    preview->SetName("CameraPreview");
  }
  if (displayImage) displayImage->SetTexture(preview);
  if (photoImageAspectRatioFitter) {
    // The casts keep the fraction: 1280 by 960 gives about 1.33, where whole-number division would
    // give 1.
    photoImageAspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) /
                                                static_cast<float>(texture->Height()));
  }
  // Draws the first image at once instead of waiting for the next update. The display object must
  // already be active, because UpdateCall does nothing while it is hidden.
  UpdateCall();
  if (takePhotoButton) takePhotoButton->SetActive(true);
}

void TakePhotoTab::UpdateCall() {
  UIObject::UpdateCall();
  const auto& texture = CameraManager::CameraTexture();
  if (!texture || !preview || !photoDisplayObject || !photoDisplayObject->ActiveSelf()) return;
  // The active render target is global state; it is saved and put back so that the blit does not
  // redirect other drawing.
  const auto previous = Platform::Render::RenderTexture::Active();
  Platform::Render::Graphics::Blit(texture, preview, *CameraManager::TransfromTextureMaterial());
  Platform::Render::RenderTexture::SetActive(previous);
}

void TakePhotoTab::UpdateFocusPoint() {
  if (!photoDisplayObject) return;
  const Platform::UI::Vector3 pointer = InputHandler::CurrentPosition();
  Platform::UI::Vector2 local{};
  // The pointer is turned into a point within the display's rectangle. If that fails, the camera
  // is asked to focus without a given point.
  if (Utility::GetLocalRectPoint(Platform::UI::RectTransform::Of(*photoDisplayObject), {pointer.x, pointer.y}, local,
                                 true)) {
    CameraManager::FocusPoint(local);
  } else {
    CameraManager::FocusPoint();
  }
}

// The capture comes before the base class's report, because moving on leads to OnLeave, which
// stops the camera. If the capture throws, nothing is reported: the page stays current and the
// failure dialog offers a retry. States other than SUCCESS go straight to the base class.
void TakePhotoTab::ReportBack(State state) {
  if (state == State::SUCCESS) {
    CreatePhotoTab* photoTab = UIHandler::TryGetUIObject<CreatePhotoTab>(GetParent(), true);
    CreatePhotoTab::Texture frame;
    try {
      frame = CameraManager::CaptureFrame();
    } catch (const std::exception& error) {
      // A webcam unplugged during the preview: the player may try again.
      Debug::LogError(std::string(className) + ".ReportBack: " + error.what());
      ShowCameraFailed();
      return;
    }
    if (photoTab) photoTab->Set(std::move(frame));
  }
  UIObject::ReportBack(state);
}

void TakePhotoTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  // The pending start is cancelled before the camera is stopped, so that it does not carry on
  // behind the next page.
  cameraStart.Cancel();
  CameraManager::Stop();
  HidePreview();
  // The image lets go of the preview before the texture is destroyed, so it never refers to a
  // destroyed one. Resetting the pointer makes the next entry create a new preview.
  if (displayImage) displayImage->SetTexture(nullptr);
  if (preview) {
    preview->Destroy();
    preview.reset();
  }
}

void TakePhotoTab::BackCreateBlueprint() { CreateBlueprintSteps::BackFrom(*this, className); }

}  // namespace TambleEngine::GraphicalInterface::Editor
