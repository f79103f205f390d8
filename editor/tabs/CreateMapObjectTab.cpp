/*
 * Turns a picture into the project's classic map and places the player on it. A mode picks the
 * source: the live camera, a drawing or gallery picture from the template page, or the tutorial
 * picture, which builds no map. Entering a mode leads to InitializeScale, after which the slider
 * sets currentScale and the icon shows the player's size against it. OnTakePhoto waits for the
 * project to load and then runs BuildMapObject over several frames, ending in ReportBack.
 * Callbacks that arrive late check that the page, and often the project, is still there.
 */
#include "editor/tabs/CreateMapObjectTab.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editing/Tamble.h"
#include "editor/tabs/WorldEditorClassic.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorSortOrder.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/NavigationHandler.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/FUtility.h"
#include "foundation/OnlineServices.h"
#include "level/Instance.h"
#include "photo/camera/CameraManager.h"
#include "photo/pages/TemplateSelectionTab.h"
#include "photo/permissions/PermissionUtility.h"
#include "platform/engine/Application.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Screen.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIPage.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/CharacterHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/TextBubbleInterface.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {

using Self = Platform::Engine::Handle<CreateMapObjectTab>;
using Vector2 = Platform::UI::Vector2;
using NativeTexture = DataType::Native::Texture2D;
using Keyword = ProjectMetaData::KeywordFlag;
using Loading = LoadingScreenManager;

void SetShown(Platform::Engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetShown(ButtonInterface* button, bool shown) {
  if (button) button->GetSceneObject().SetActive(shown);
}

// Switches one flag and leaves the others alone: with flags 101 in binary, turning 100 off gives
// 001, and turning 010 on gives 111.
void SetKeyword(ProjectMetaData& metaData, Keyword flag, bool on) {
  const auto bit = static_cast<std::uint32_t>(flag);
  metaData.Keyword(on ? metaData.Keyword() | bit : metaData.Keyword() & ~bit);
}

// The instance named "Player"; in projects whose player instance carries
// its blueprint's generated name, the first instance of a Player-tagged
// blueprint.
Play::Instance* FindPlayer(Edit::Project& project) {
  if (Play::Instance* named = project.FindInstance(std::string("Player"))) return named;
  for (Play::Instance* instance : project.GetInstances(nullptr)) {
    const Play::Blueprint* blueprint = instance->GetBlueprint();
    if (blueprint && Play::TagItem::Contains(blueprint->GetTag(), Play::TagItem::TAG::Player)) return instance;
  }
  return nullptr;
}

void EndLoading() { Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE); }

// Without a screen to show it on, the message is dropped, so callers must log the failure
// themselves.
void ShowError(const std::string& text) {
  if (ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen)) {
    screen->Set(text, false, {});
  }
}

}  // namespace

// These names go into the mode_used field of the event ReportBack sends. The last return covers a
// value outside the enum.
const char* CreateMapObjectTab::Name(Mode mode) {
  switch (mode) {
    case Mode::CAMERA: return "CAMERA";
    case Mode::TEMPLATE: return "TEMPLATE";
    case Mode::FAKEMAP: return "FAKEMAP";
  }
  return "CAMERA";
}

// Takes ownership and destroys the preview installed before. With none installed, InitializeScale
// leaves the icon the texture it already has.
void CreateMapObjectTab::InstallCharacterPreview(std::unique_ptr<CharacterPreview> preview) {
  characterPreview = std::move(preview);
}

CreateMapObjectTab::~CreateMapObjectTab() { ReleaseCameraPreview(); }

// Takes the preview off the display before destroying it, so the image doesn't go on showing a
// destroyed texture. A display that already shows something else is left alone.
void CreateMapObjectTab::ReleaseCameraPreview() {
  if (!cameraPreview) return;
  if (displayImage && displayImage->GetTexture() == cameraPreview) displayImage->SetTexture(nullptr);
  cameraPreview->Destroy();
  cameraPreview.reset();
}

// Permission, camera and dialog answers can arrive after the player has left the editor or closed
// the project. Their callbacks ask this before touching either.
bool CreateMapObjectTab::StillHandlingMap() const {
  return GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR &&
         EditorManager::Instance() && EditorManager::EditingProject();
}

// Only notes the wish: the next OnEnter sees that the mode is out of date and switches to it.
void CreateMapObjectTab::SetMode(Mode mode) {
  currMode = mode;
  currModeUpToDate = false;
}

// --- Initialisation and entering ---

void CreateMapObjectTab::OnInit() {
  UIObject::OnInit();
  if (!takePhotoButton) Debug::LogError(std::string(className) + missingText);
  const Self self(this);
  if (photoDisplayObject) {
    displayImage = photoDisplayObject->GetComponent<Platform::UI::RawImage>();
    // Hidden until there is something to show; UpdateCall switches it on.
    photoDisplayObject->SetActive(false);
    UIPage* page = MyUIPage();
    CanvasEventCaller* caller = page ? page->GetCanvasEventCaller() : nullptr;
    // The listener is bound to the page's own canvas caller if there is one, and otherwise
    // assigned without one.
    UIEventListener& listener = caller ? UIEventListener::AssignUIEventListener(*photoDisplayObject, *caller)
                                       : UIEventListener::AssignUIEventListener(*photoDisplayObject);
    listener.SetPointerUp([self] {
      if (self) self->UpdateFocusPoint();
    });
  }
  if (takePhotoButton) {
    takePhotoButton->SetOnClick([self] {
      if (self) self->OnTakePhoto();
    });
  }
  if (cameraOptionButton) {
    cameraOptionButton->SetOnClick([self] {
      if (self) self->GotoCameraMode();
    });
  }
  if (templateOptionButton) {
    templateOptionButton->SetOnClick([self] {
      if (self) self->GotoTemplateMode();
    });
  }
  if (galleryOptionButton) {
    galleryOptionButton->SetOnClick([self] {
      if (self) self->GotoGalleryMode();
    });
  }
  if (backButton) {
    backButton->SetOnClick([self] {
      // Leaving by the back button counts as a failed photo, so whoever opened this page hears
      // FAILED.
      if (self) self->ReportBack(State::FAILED);
    });
  }
  if (playerScaleSlider) {
    playerScaleSlider->OnValueChanged().Add([self](float value) {
      if (self) self->OnSliderChanged(value);
    });
  }
}

void CreateMapObjectTab::OnEnter() {
  UIObject::OnEnter();
  // Read on entry, before a new map can be made current. InitializeMode uses it to choose the
  // starting scale, and ReportBack sends it with the event.
  firstMapForProject = EditorClassic::CurrentMapObject() == nullptr;
  Diagnostics::StartStopwatch(stopwatchName);
  if (photoDisplayObject) {
    auto& rect = Platform::UI::RectTransform::Of(*photoDisplayObject);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
  }
  playerRealSize = startPlayerRealSize;
  if (playerIconGraphics) {
    auto& icon = Platform::UI::RectTransform::Of(playerIconGraphics->GetSceneObject());
    // The icon starts as a box of 8 percent of its parent, from 0.46 to 0.54, in the middle.
    icon.SetAnchors({0.46f, 0.46f}, {0.54f, 0.54f});
    icon.SetOffsetMin({0.0f, 0.0f});
    icon.SetOffsetMax({0.0f, 0.0f});
    icon.SetAnchoredPosition({0.0f, 0.0f});
    // A scale of zero keeps the icon invisible until InitializeScale sets it to one, by which time
    // there is a picture to measure it against.
    icon.SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  // A return from the template page finds the mode up to date and skips this. Entering the
  // template mode again here would send the player straight back to that page.
  if (!currModeUpToDate) {
    if (!IsCurrent()) {
      Debug::LogError(std::string(className) + notOnPageText);
    } else if (currMode == Mode::TEMPLATE) {
      GotoTemplateMode();
    } else if (currMode == Mode::FAKEMAP) {
      GotoFakeCameraMode();
    } else {
      GotoCameraMode();
    }
  }
  cameraTryingToReadyUp = false;
  currModeUpToDate = true;
  unloadCameraOnLeave = true;
  const bool options = currMode != Mode::FAKEMAP;
  SetShown(cameraOptionButton.Get(), options);
  SetShown(templateOptionButton.Get(), options);
  SetShown(galleryOptionButton.Get(), options);
  SetShown(takePhotoButton.Get(), false);
  SetShown(photoDisplayObject.Get(), false);
}

void CreateMapObjectTab::UpdateCall() {
  UIObject::UpdateCall();
  // In camera mode the picture is the live one, so cameraReady decides; in the other modes a
  // texture must have been set.
  const bool something = currMode == Mode::CAMERA ? cameraReady : displayTexture != nullptr;
  // On a device without a camera the button stays visible although there is no picture, because
  // pressing it is what brings up the explanation. While a map is being built it is hidden.
  SetShown(takePhotoButton.Get(), (something || (currMode == Mode::CAMERA && noCamera)) && !building);
  SetShown(photoDisplayObject.Get(), something);
  // The live picture, drawn upright each frame.
  const auto& camera = CameraManager::CameraTexture();
  if (currMode == Mode::CAMERA && cameraReady && camera && cameraPreview) {
    // Blit draws into the preview and may leave it as the active render target, so the former
    // target is put back for whatever draws next.
    const auto previous = Platform::Render::RenderTexture::Active();
    Platform::Render::Graphics::Blit(camera, cameraPreview, *CameraManager::TransfromTextureMaterial());
    Platform::Render::RenderTexture::SetActive(previous);
  }
}

// --- Modes ---

void CreateMapObjectTab::InitializeMode() {
  const bool shown = currMode != Mode::FAKEMAP;
  if (playerIconGraphics) playerIconGraphics->GetSceneObject().SetActive(shown);
  if (playerScaleSlider) playerScaleSlider->GetSceneObject().SetActive(shown);
  // A first map starts in the middle of the allowed range, while a retake starts from the present
  // map's scale, turned back into a slider value. If the limits were 10 and 50, the first map
  // would start at 30, and a present scale of 20 would put the slider at 0.25.
  if (firstMapForProject) {
    currentNormalizedScale = 0.5f;
    currentScale = minMapScale + (maxMapScale - minMapScale) * currentNormalizedScale;
  } else {
    currentScale = WorldEditorClassic::GetMapScale();
    currentNormalizedScale = (currentScale - minMapScale) / (maxMapScale - minMapScale);
  }
  // Set without notifying, as OnSliderChanged would lay the icon out before the holder for this
  // mode is known.
  if (playerScaleSlider) playerScaleSlider->SetValueWithoutNotify(currentNormalizedScale);
  Platform::UI::RectTransform* holder = nullptr;
  if (photoDisplayObject) {
    auto& display = Platform::UI::RectTransform::Of(*photoDisplayObject);
    // The holder is the rect that the icon's position and size are fractions of. For the camera it
    // is the display's parent, in the other modes the picture itself, so that a fraction there is
    // also a fraction of the map.
    if (currMode == Mode::CAMERA) {
      Platform::Engine::SceneObject* parent = photoDisplayObject->Parent();
      holder = parent ? &Platform::UI::RectTransform::Of(*parent) : &display;
    } else {
      holder = &display;
    }
  }
  playerParentSpaceHolder = holder;
}

void CreateMapObjectTab::UpdateOptionButtons() {
  // The gallery button isn't in the list, since a gallery picture runs in TEMPLATE mode too; the
  // Templates button is then the one highlighted.
  const std::pair<ButtonInterface*, Mode> options[] = {{cameraOptionButton.Get(), Mode::CAMERA},
                                                       {templateOptionButton.Get(), Mode::TEMPLATE}};
  for (const auto& [button, mode] : options) {
    if (!button) continue;
    button->SetHightlightIndicate(currMode == mode, true);
    button->SetHighlightLocked(currMode != mode, true);
  }
}

void CreateMapObjectTab::GotoCameraMode() {
  // The mode comes first because InitializeMode and UpdateOptionButtons both read it.
  currMode = Mode::CAMERA;
  ownPicture = false;
  InitializeMode();
  ReadyCamera();
  UpdateOptionButtons();
}

void CreateMapObjectTab::ShowNoCamera() {
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  if (!screen) return;
  const Self self(this);
  // Confirming opens the gallery, provided the player is still on this page; declining just closes
  // the dialog.
  screen->Set(
      noCameraText,
      [self] {
        if (self && self->IsCurrent() && self->StillHandlingMap()) self->GotoGalleryMode();
      },
      [] {});
}

void CreateMapObjectTab::GotoGalleryMode() {
  // The request has to be placed before GotoTemplateMode goes to that page, since it is meant for
  // the page's next entry.
  if (auto* templates = UIHandler::TryGetUIObject<TemplateSelectionTab>(nullptr, true)) templates->OpenGalleryOnEnter();
  GotoTemplateMode();
}

// Gets the camera going in up to three steps: an explanation by a character if permission isn't
// granted yet, the permission request, and the start itself. A call while the camera is ready or
// on its way starts nothing new and goes to OnCameraReady, which returns by itself as long as
// there is no picture.
void CreateMapObjectTab::ReadyCamera() {
  if (cameraReady || cameraTryingToReadyUp) {
    OnCameraReady();
    return;
  }
  cameraTryingToReadyUp = true;
  if (PermissionUtility::CheckPermission(PermissionUtility::Request::Camera) ==
      PermissionUtility::Permission::Granted) {
    RequestCamera();
    return;
  }
  const Self self(this);
  TextBubbleInterface::DisplayDialog(
      {cameraAccessTerm}, CharacterHandler::GetCharacter(characterKey),
      TextBubbleInterface::ScreenPlacement::BottomLeft,
      [self] {
        if (self) self->RequestCamera();
      },
      nullptr, TextBubbleInterface::TextBubbleType::NORMAL);
}

void CreateMapObjectTab::RequestCamera() {
  const Self self(this);
  PermissionUtility::RequesPermission(
      PermissionUtility::Request::Camera,
      [self](bool granted) {
        // The answer may come much later. Without the page or the project it is ignored; otherwise
        // a refusal leaves the project.
        if (!self || !self->StillHandlingMap()) return;
        if (granted) {
          self->StartUpCamera();
        } else {
          EditorManager::LeaveProject();
        }
      },
      true);
}

void CreateMapObjectTab::StartUpCamera() {
  if (!CameraManager::HasCamera()) {
    // Without a camera the photo would silently be the built-in picture:
    // Take Photo tells the player and offers their own pictures instead.
    cameraTryingToReadyUp = false;
    noCamera = true;
    return;
  }
  noCamera = false;
  const Self self(this);
  // Success is passed on unchecked because OnCameraReady makes the same checks itself. A failure
  // is reported only to a player who is still on this page.
  cameraStart.Start(maxPhotoSize, startingCameraText, cameraWaitTime, [self](bool success) {
    if (!self) return;
    if (success) {
      self->OnCameraReady();
    } else if (self->IsCurrent() && self->StillHandlingMap()) {
      self->ShowCameraFailed();
    }
  });
}

void CreateMapObjectTab::ShowCameraFailed() {
  const Self self(this);
  auto retry = [self] {
    if (self && self->StillHandlingMap()) self->StartUpCamera();
  };
  auto leave = [] { EditorManager::LeaveProject(); };
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  // With no dialog to ask through, the player can't choose a retry, so the project is left at
  // once.
  if (!screen) {
    leave();
    return;
  }
  screen->Set(failedCameraText, retry, leave);
}

void CreateMapObjectTab::OnCameraReady() {
  // Only on this page, and only with a picture to show: a camera that
  // answers after the player moved on, or without an image, shows nothing.
  if (!StillHandlingMap() || !IsCurrent()) return;
  const auto& camera = CameraManager::CameraTexture();
  if (!camera) return;
  // The preview is kept as long as the camera's size stays the same and is made anew when it
  // changes, so each frame is drawn one to one.
  if (!cameraPreview || cameraPreview->Width() != camera->Width() || cameraPreview->Height() != camera->Height()) {
    ReleaseCameraPreview();
    cameraPreview = std::make_shared<Platform::Render::RenderTexture>(camera->Width(), camera->Height(), 0);
    cameraPreview->SetName("CameraPreview");
  }
  if (displayImage) displayImage->SetTexture(cameraPreview);
  if (photoImageAspectRatioFitter) {
    photoImageAspectRatioFitter->SetAspectRatio(static_cast<float>(camera->Width()) /
                                                static_cast<float>(camera->Height()));
    // Inside the frame: the page draws no mask that would cut an enveloping picture.
    photoImageAspectRatioFitter->SetAspectMode(Platform::UI::AspectRatioFitter::AspectMode::FitInParent);
  }
  // The inverse of the fitter's ratio: height over width, the map's height for a width of one. A
  // camera picture of 1920 by 1080 gives the fitter about 1.78 and the map 0.5625.
  mapAspectRatio = static_cast<float>(camera->Height()) / static_cast<float>(camera->Width());
  SetShown(cameraOptionButton.Get(), true);
  SetShown(templateOptionButton.Get(), true);
  SetShown(galleryOptionButton.Get(), true);
  cameraReady = true;
  cameraTryingToReadyUp = false;
  InitializeScale();
}

// Sends the player to the template page and takes the result back here. Both the mode before the
// visit and this page's own report callback are kept: the first to return to the camera if nothing
// was picked, the second so that the page still reports to whoever opened it.
void CreateMapObjectTab::GotoTemplateMode() {
  const Mode previous = currMode;
  currMode = Mode::TEMPLATE;
  InitializeMode();
  // Keeps OnLeave from stopping the camera and dropping the picture during the visit, so the
  // player can come back to them.
  unloadCameraOnLeave = false;
  auto* templates = UIHandler::TryGetUIObject<TemplateSelectionTab>(nullptr, true);
  const std::shared_ptr<ReportCallback> own = GetReportCallback();
  const Self self(this);
  const Platform::Engine::Handle<TemplateSelectionTab> page(templates);
  templates->GoTo(std::make_shared<ReportCallback>([self, page, own, previous](State state) {
                    if (!self) return;
                    // The picture is taken now (the template page gives it up with its
                    // SUCCESS) and shown once the page is entered again, after the
                    // entry's start values.
                    TexturePtr chosen = state == State::SUCCESS && page ? page->SelectedTemplate() : nullptr;
                    // The player's own picture from the gallery is a drawing
                    // like a photo is, and is sampled like one.
                    if (chosen) self->ownPicture = page->CurrentImageType() == TemplateSelectionTab::ImageType::Gallery;
                    // The entry data can be used again if the page is entered again. The shared
                    // flag lets the picture be applied only the first time, so a later entry
                    // doesn't replace a newer one.
                    auto once = std::make_shared<bool>(false);
                    auto onEnter = [self, chosen, previous, once] {
                      if (!self || std::exchange(*once, true)) return;
                      // With nothing picked, a player who came from the camera returns to it; one
                      // who already had a drawing keeps it, as displayTexture wasn't touched.
                      if (chosen) {
                        self->SetDisplayTexture(chosen, false);
                      } else if (previous == Mode::CAMERA) {
                        self->GotoCameraMode();
                      }
                    };
                    self->GoTo(own, std::make_shared<GoToData>(onEnter, UIHandler::PageList{}));
                  }),
                  nullptr);
  UpdateOptionButtons();
}

// Shows the tutorial picture without icon, slider or source buttons. Taking this photo reports
// success without building a map object.
void CreateMapObjectTab::GotoFakeCameraMode() {
  currMode = Mode::FAKEMAP;
  ownPicture = false;
  InitializeMode();
  SetShown(takePhotoButton.Get(), true);
  SetShown(photoDisplayObject.Get(), true);
  std::string path = Platform::Engine::Application::StreamingAssetsPath().string() + tutorialPicturePath;
  TambleEngine::Utility::FUtility::ConvertStreamingAssetsPath(path);
  SetDisplayTexture(NativeTexture::Utility::LoadImage(path, true), false);
  UpdateOptionButtons();
}

// --- Picture and icon ---

void CreateMapObjectTab::SetDisplayTexture(TexturePtr texture, bool envelop) {
  // The member shares ownership of the texture with the display, because OnTakePhoto builds the
  // map from it later. A null texture clears the display and ends there, as there is no size to
  // take a ratio from.
  displayTexture = std::move(texture);
  if (displayImage) displayImage->SetTexture(displayTexture);
  if (!displayTexture) return;
  const float width = static_cast<float>(displayTexture->Width());
  const float height = static_cast<float>(displayTexture->Height());
  if (photoImageAspectRatioFitter) {
    photoImageAspectRatioFitter->SetAspectRatio(width / height);
    photoImageAspectRatioFitter->SetAspectMode(envelop ? Platform::UI::AspectRatioFitter::AspectMode::EnvelopeParent
                                                       : Platform::UI::AspectRatioFitter::AspectMode::FitInParent);
  }
  // For a picture of 800 by 600 the fitter gets 1.33 and the map 0.75. WrapUpNewBlueprint
  // multiplies by this ratio to turn a fraction of the picture's height into a distance.
  mapAspectRatio = height / width;
  if (StillHandlingMap()) InitializeScale();
}

// Starts the icon afresh in the middle of its holder: new texture if there is a preview, the right
// parent, and a visible scale. Its size follows one frame later. In FAKEMAP mode the icon is left
// alone, and only the scale is read.
void CreateMapObjectTab::InitializeScale() {
  if (currMode != Mode::FAKEMAP && playerIconGraphics) {
    if (characterPreview) {
      if (auto texture = characterPreview->Show()) playerIconGraphics->SetTexture(std::move(texture));
    }
    auto& icon = Platform::UI::RectTransform::Of(playerIconGraphics->GetSceneObject());
    if (Platform::UI::RectTransform* holder = playerParentSpaceHolder.Get()) {
      icon.GetSceneObject().SetParent(&holder->GetSceneObject());
    }
    icon.SetLocalScale({1.0f, 1.0f, 1.0f});
    SetPlayerAnchorPos({0.5f, 0.5f});
  }
  StartRoutine(InitializeScaleLater());
}

Platform::Engine::Routine CreateMapObjectTab::InitializeScaleLater() {
  // LayoutIcon reads the holder's rect, which may still change after the aspect ratio was set in
  // this frame, so the size is worked out in the next one.
  co_await Platform::Engine::NextFrame();
  if (playerScaleSlider) currentNormalizedScale = playerScaleSlider->Value();
  currentScale = minMapScale + (maxMapScale - minMapScale) * currentNormalizedScale;
  SetIconSize();
}

void CreateMapObjectTab::OnSliderChanged(float value) {
  // The same line from minMapScale to maxMapScale as in InitializeScaleLater, so a slider value
  // gives the same scale however it arrives.
  currentScale = minMapScale + (maxMapScale - minMapScale) * value;
  currentNormalizedScale = value;
  SetIconSize();
}

void CreateMapObjectTab::SetIconSize() {
  // The icon's size as a fraction of the map's width: twice playerRealSize over the map's scale. A
  // real size of 1 on a map of scale 20 gives 0.1, and on scale 40 only 0.05, so the icon shrinks
  // as the map grows.
  const float size = 2.0f * playerRealSize / currentScale;
  currPlayerAnchorSize = {size, size};
  // Run again with the old position, as a larger icon may now reach over the edge and need to be
  // pushed in.
  SetPlayerAnchorPos(currPlayerAnchorPos);
}

void CreateMapObjectTab::SetPlayerAnchorPos(Vector2 position) {
  const Vector2 s = currPlayerAnchorSize;
  float a = 1.0f;
  if (Platform::UI::RectTransform* holder = playerParentSpaceHolder.Get()) {
    const auto rect = holder->GetRect();
    if (rect.height > 0) a = rect.width / rect.height;
  }
  const float x = position.x;
  const float y = position.y;
  float shiftX = 0;
  // Sideways, the centre is moved just far enough for the whole icon to fit. With a width of 0.1,
  // a centre at 0.02 would start at -0.03 and is moved to 0.05, and one at 0.98 is moved back to
  // 0.95.
  if (x - s.x / 2 < 0) {
    shiftX = s.x / 2 - x;
  } else if (x + s.x / 2 > 1) {
    shiftX = 1 - x - s.x / 2;
  }
  float shiftY = 0;
  if (y - s.y / 2 < 0) {
    shiftY = s.y / 2 * a - y;
  } else if (y + s.y / 2 > 1) {
    shiftY = 1 - y - s.y / 2 * a;
  }
  // The stored centre is the corrected one, and WrapUpNewBlueprint later puts the player there.
  currPlayerAnchorPos = {x + shiftX, y + shiftY};
  LayoutIcon();
}

void CreateMapObjectTab::LayoutIcon() {
  if (!playerIconGraphics) return;
  float a = 1.0f;
  if (Platform::UI::RectTransform* holder = playerParentSpaceHolder.Get()) {
    // A holder without height yet would mean a division by zero, so the ratio then stays 1.
    const auto rect = holder->GetRect();
    if (rect.height > 0) a = rect.width / rect.height;
  }
  // Only a holder taller than wide enlarges the icon: 300 by 600 gives a ratio of 0.5 and a factor
  // of 2, so a size of 0.1 is shown as 0.2. Square and wide holders give a factor of 1.
  const float factor = std::max(1.0f / a, 1.0f);
  const Vector2 shown{currPlayerAnchorSize.x * factor, currPlayerAnchorSize.y * factor};
  auto& icon = Platform::UI::RectTransform::Of(playerIconGraphics->GetSceneObject());
  // The character faces the drawing's start, to the right.
  const auto scale = icon.LocalScale();
  // Mirrored only if the icon is already visible: a scale of zero is how OnEnter hides it, and
  // overwriting that would show it too early.
  if (scale.x != 0) icon.SetLocalScale({-1.0f, 1.0f, 1.0f});
  // The anchors alone span the icon and the offsets below are zero, so it keeps its place and its
  // share of the holder when the holder is resized.
  icon.SetAnchors({currPlayerAnchorPos.x - shown.x / 2, currPlayerAnchorPos.y - shown.y / 2},
                  {currPlayerAnchorPos.x + shown.x / 2, currPlayerAnchorPos.y + shown.y / 2});
  icon.SetOffsetMin({0.0f, 0.0f});
  icon.SetOffsetMax({0.0f, 0.0f});
  icon.SetAnchoredPosition({0.0f, 0.0f});
}

void CreateMapObjectTab::UpdateFocusPoint() {
  if (!photoDisplayObject) return;
  const auto pointer = InputHandler::CurrentPosition();
  Vector2 local{};
  // A pointer inside the picture gives the camera a point to focus on; one outside it calls the
  // form without a point.
  if (Utility::GetLocalRectPoint(Platform::UI::RectTransform::Of(*photoDisplayObject), {pointer.x, pointer.y}, local,
                                 true)) {
    CameraManager::FocusPoint(local);
  } else {
    CameraManager::FocusPoint();
  }
}

// --- Taking the picture ---

void CreateMapObjectTab::OnTakePhoto() {
  // One map at a time: a second press during a build would create a second set of map resources.
  if (building) return;
  Action action;
  const Self self(this);
  if (currMode == Mode::CAMERA && !cameraReady) {
    if (noCamera) ShowNoCamera();
    return;
  }
  if (currMode == Mode::CAMERA) {
    TexturePtr frame;
    try {
      // The frame is taken at the press, not when the project has finished loading, so the player
      // gets the picture they saw. The action below holds on to it until then.
      frame = CameraManager::CaptureFrame();
    } catch (const std::exception& error) {
      Debug::LogError(std::string(className) + ".OnTakePhoto: " + error.what());
      ShowCameraFailed();
      return;
    }
    // Recording stops while the map is made from the captured frame and starts again once it is
    // done.
    CameraManager::Record(false);
    action = [self, frame] {
      if (!self) return;
      self->CreateNewMapObject(frame, [self] {
        CameraManager::Record(true);
        if (self) self->ReportBack(State::SUCCESS);
      });
    };
  } else if (currMode == Mode::TEMPLATE) {
    action = [self] {
      if (!self) return;
      self->CreateNewMapObject(self->displayTexture, [self] {
        if (self) self->ReportBack(State::SUCCESS);
      });
    };
  } else {
    action = [self] {
      if (self) self->ReportBack(State::SUCCESS);
    };
  }
  Edit::Project* project = EditorManager::EditingProject();
  if (!project) return;
  Loading::BeginLoading(stillLoadingText, Loading::LoadingType::POPUPSCREEN, false, 0.0f, true);
  // The map needs the project's resources, such as the behaviour looked up by name, so the action
  // waits until they are loaded. This loading screen is ended first because BuildMapObject opens
  // one with its own text.
  project->RegisterOnLoadedAndPlayable([action] {
    EndLoading();
    action();
  });
}

void CreateMapObjectTab::CreateNewMapObject(TexturePtr photo, Action action) {
  // Set before the routine starts, so that presses between now and its first step are already
  // turned away.
  building = true;
  Utility::Coroutine::SafeStartCoroutine(*this, BuildMapObject(std::move(photo), std::move(action)), false);
}

// Builds the map in stages with a frame between them: create the resources, convert the picture,
// swap it for the old map, and finish the blueprint. The old map stays until the new picture has
// been accepted, so a failure before that leaves the project with the map it had. The action runs
// only after full success.
Platform::Engine::Routine CreateMapObjectTab::BuildMapObject(TexturePtr photo, Action action) {
  Loading::BeginLoading(generatingText, Loading::LoadingType::POPUPSCREEN, false, 0.0f, true);
  // Lets the loading screen appear before the slow work holds up the frame.
  co_await Platform::Engine::NextFrame();
  Edit::Project* project = EditorManager::EditingProject();
  // Every failure ends the same way: the building flag is cleared so the page can be used again,
  // the player is told, and FAILED is reported. Resources already made must be discarded first, as
  // this doesn't remove them.
  auto fail = [this](const std::string& log) {
    Debug::LogError(std::string(className) + log);
    building = false;
    ShowError(buildFailedText);
    EndLoading();
    ReportBack(State::FAILED);
  };
  if (!project || !photo) {
    fail(".CreateNewMapObject: No project or no picture to build the map from.");
    co_return;
  }
  // The map objects there now (several only in a damaged project): removed
  // once the new one's picture took.
  const Play::TagItem::TAG masks[] = {Play::TagItem::TAG::MapObject};
  // Collected before the new blueprint is made, so the list can't contain it.
  std::vector<Edit::Blueprint*> oldMaps = project->GetResourcesByTag<Edit::Blueprint>(masks);

  Edit::Blueprint& blueprint = Edit::Blueprint::CreateBlueprint(*project, true, {});
  if (DataType::GameObject* object = blueprint.GetGameObject()) {
    object->SetScale(currentScale, currentScale, 1);
    // The map is sized by the map slider, so its limits are the slider's,
    // not a piece's default ones, which its scale lies far outside.
    object->SetScaleMinMax(minMapScale, maxMapScale);
    object->GetProperties().SetImmortal(true);
    object->SetStatic();
  }
  // Taken from the photo itself, which may differ in shape from the preview the page last
  // measured.
  mapAspectRatio = static_cast<float>(photo->Height()) / static_cast<float>(photo->Width());
  auto& tamble = project->Create<Edit::Tamble>();
  auto* behavior = project->FindResourceByName<Edit::Behavior>(behaviorName);
  auto discard = [&] {
    tamble.Remove(true);
    blueprint.Remove(true);
  };
  if (!behavior) {
    discard();
    fail(std::string(".CreateNewMapObject: The project has no ") + behaviorName + ".");
    co_return;
  }
  Play::Tamble::LayerList layers;
  // The map gets one sample layer for each usable layer of the behaviour, with the same opaque,
  // geometry and trigger settings and an empty outline. Negative keys and empty entries are
  // skipped.
  for (const auto& [key, layer] : behavior->GetLayerDict()) {
    if (key < 0 || !layer) continue;
    layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(
        layer->GetOpaque(), layer->GetGeometry(), layer->GetTrigger(), Play::Tamble::LayerMode::Polygon,
        std::vector<std::shared_ptr<DataType::Vector2>>{}, nullptr, nullptr));
  }
  // Looked up before the conversion, and needed later to choose the file format in SetMapImage.
  const bool transparent = NativeTexture::Utility::HasAlpha(photo, alphaThreshold);
  NativeTexture::Utility::ConvertTexture(photo, std::nullopt, std::nullopt, std::nullopt, false);
  co_await Platform::Engine::NextFrame();
  // The player may have left the project between frames: its resources are gone with it.
  if (EditorManager::EditingProject() != project) {
    building = false;
    EndLoading();
    co_return;
  }
  if (!SetMapImage(tamble, photo, transparent, std::move(layers))) {
    discard();
    // The old map is still in the project, so it is made current again if nothing is. With several
    // old maps there is no telling which one was meant, and none is chosen.
    if (EditorClassic::CurrentMapObject() == nullptr && oldMaps.size() == 1)
      EditorClassic::CurrentMapObject(oldMaps[0]);
    fail(".CreateNewMapObject: The picture couldn't be turned into a map.");
    co_return;
  }
  if (oldMaps.size() > 1) Debug::LogWarning(std::string(className) + severalMapsText);
  // From here on the new picture is in place, so the old maps can go. The sort lists are refreshed
  // afterwards, and only if something was removed.
  for (Edit::Blueprint* old : oldMaps) old->Remove(true);
  if (!oldMaps.empty()) EditorSortOrder::Current().UpdateInstanceLists(false);
  EditorClassic::CurrentMapObject(&blueprint);
  co_await Platform::Engine::NextFrame();
  if (EditorManager::EditingProject() != project) {
    building = false;
    EndLoading();
    co_return;
  }
  // Both resources have to be attached before WrapUpNewBlueprint, which reads the tag from the
  // blueprint's behaviour.
  blueprint.SetResource(&tamble);
  blueprint.SetResource(behavior);
  WrapUpNewBlueprint(blueprint);
  // Cleared before the action, since the action reports back and may lead away from this page.
  building = false;
  if (action) action();
  EndLoading();
}

bool CreateMapObjectTab::SetMapImage(Edit::Tamble& tamble, TexturePtr photo, bool transparent,
                                     Play::Tamble::LayerList layers) {
  // JPG can't store transparency, so a picture with see-through parts is kept as PNG.
  const auto encode = transparent ? NativeTexture::Encode::PNG : NativeTexture::Encode::JPG100;
  return tamble.SetImage(
      std::make_unique<NativeTexture>(std::move(photo), false, encode, NativeTexture::FilterMode::BILINEAR),
      std::move(layers), nullptr, 1.0f, true, true);
}

// Finishes the map in the level: tags the blueprint, places an instance of it in the main scene,
// fits the bounds and moves the player to where the icon stood. The map must be placed first,
// because the player's position is counted from its centre.
void CreateMapObjectTab::WrapUpNewBlueprint(Edit::Blueprint& blueprint) {
  if (auto* behavior = blueprint.GetResource<Edit::Behavior>()) blueprint.SetTag(behavior->GetTag());
  Edit::Project* project = EditorManager::EditingProject();
  Edit::Scene* scene = project ? ProjectHandler::GetMainScene(project) : nullptr;
  Play::Instance* instance = scene ? InstanceManager::CreateInstance(blueprint, 0.0f, 0.0f, *scene, false,
                                                                     -std::numeric_limits<float>::infinity(),
                                                                     InstanceEffectManager::EffectType::SMALL)
                                   : nullptr;
  // Without an instance the centre stays at 0, 0, and the player is placed around that point.
  float mx = 0;
  float my = 0;
  if (instance && instance->GetGameObject()) {
    DataType::GameObject& object = *instance->GetGameObject();
    EditorTypeObject* editor = EditorManager::CurrentEditor();
    const EditorBounds start = editor ? editor->StartEditorBounds() : EditorManager::GetStartEditorBounds();
    mx = start.center.x;
    my = start.center.y;
    object.SetPosition(mx, my, object.GetPosition()->Z());
  }
  WorldEditorClassic::UpdateBoundsToMap();
  if (Play::Instance* player = project ? FindPlayer(*project) : nullptr) {
    DataType::GameObject& object = *player->GetGameObject();
    // Turns the icon's fraction of the picture into a level position measured from the map's
    // centre. With a scale of 20 and a ratio of 0.75, an icon at 0.25, 0.75 puts the player 5 to
    // the left and 3.75 up. The depth is kept.
    object.SetPosition(mx + (currPlayerAnchorPos.x - 0.5f) * currentScale,
                       my + (currPlayerAnchorPos.y - 0.5f) * currentScale * mapAspectRatio, object.GetPosition()->Z());
  } else {
    Debug::LogWarning(std::string(className) + noPlayerText);
  }
  if (auto metaData = EditorManager::EditingProjectMetaData())
    SetKeyword(*metaData, Keyword::HasClassicMapObject, true);
}

// --- Reporting back and leaving ---

void CreateMapObjectTab::FrameMap() {
  float z = NavigationHandler::MaxZoom();
  if (currMode != Mode::FAKEMAP) {
    const float r =
        static_cast<float>(Platform::UI::Screen::Width()) / static_cast<float>(Platform::UI::Screen::Height());
    // A window narrower than tall is framed by the same rule: the map is
    // still saved and the loading screen still ends.
    if (r < 1) Debug::LogWarning(std::string(className) + unsupportedAspectText);
    // On a screen with ratio 1.6 and a scale of 20, a wide map gives 10 / 1.6 = 6.25 and a tall
    // one 1.6 * 10 = 16. The wanted zoom set below is 1.4 times that, 8.75 or 22.4.
    z = mapAspectRatio > 1 ? r * currentScale * 0.5f : currentScale * 0.5f / r;
  }
  const EditorBounds bounds = EditorManager::GetEditorBounds();
  NavigationHandler::MoveToPosition(bounds.center.x, bounds.center.y, z, true, true);
  NavigationHandler::SetWantedZoom(z * 1.4f, true);
}

// Ends the visit in success and failure alike: the event is sent and the loading screen closed
// both times, while flags, framing and saving belong to success only. Saving comes last, so that
// it includes the flags and the clamped positions.
void CreateMapObjectTab::ReportBack(State state) {
  UIObject::ReportBack(state);
  if (state == State::SUCCESS) {
    if (auto metaData = EditorManager::EditingProjectMetaData()) {
      SetKeyword(*metaData, Keyword::HasClassicMapObject, true);
      // Off for camera photos and for pictures from the player's gallery; on for shipped drawings
      // and for the tutorial picture.
      SetKeyword(*metaData, Keyword::HasTemplateImage, currMode != Mode::CAMERA && !ownPicture);
    }
    // The bounds come from the map object: a project without one (the
    // tutorial picture builds none) keeps its level where it lies, instead
    // of having every object pulled onto the bounds of a missing map.
    if (EditorClassic::CurrentMapObject()) InstanceManager::ClampAllInstancesToInsideBounds();
    FrameMap();
    EditorManager::SaveCurrentProject(false, false);
  }
  OnlineServices::Current().CustomEvent("menu_change",
                                        {{"changed_from", "CreateMapObjectTab"},
                                         {"successful", state == State::SUCCESS},
                                         {"duration", Diagnostics::GetStopwatchTime(stopwatchName, true)},
                                         {"mode_used", Name(currMode)},
                                         {"first_map_for_project", firstMapForProject}});
  EndLoading();
}

void CreateMapObjectTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  // False during a visit to the template page: the camera, the preview and the chosen picture then
  // all stay as they are.
  if (!unloadCameraOnLeave) return;
  // The pending start is cancelled before the camera is stopped, so that it can't carry on after
  // the page is left.
  cameraStart.Cancel();
  CameraManager::Stop();
  if (characterPreview) characterPreview->Hide();
  SetShown(photoDisplayObject.Get(), false);
  ReleaseCameraPreview();
  if (displayImage) displayImage->SetTexture(nullptr);
  // A picture a map was built from belongs to the map's drawing now.
  displayTexture.reset();
  // The camera has been stopped, so the next ReadyCamera has to start it again.
  cameraReady = false;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
