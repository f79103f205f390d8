// The classic map's picture and its building: a live camera image, a
// template or gallery picture chosen on the template page, or during the
// editor tutorial the built-in tutorial drawing shown as if it came from
// the camera. Over the picture the player icon shows the player's size
// against the chosen map size (the slider). Taking the picture builds the
// map-object blueprint through the photo pipeline, places its one
// instance, stands the player where the icon is, frames the camera on the
// map, saves and reports back to whoever asked for the photo.
//
// A rebuild never costs the player the ground they had: the old map object
// goes only once the new drawing's picture took.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "level/Tamble.h"
#include "photo/camera/CameraStart.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Vector.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::Edit {
class Blueprint;
class Project;
class Tamble;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class CreateMapObjectTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.CreateMapObjectTab";
  static constexpr const char* stopwatchName = "CreateMapObjectTab";
  static constexpr const char* behaviorName = "Standard_ClassicAutoMap_Behavior";
  static constexpr const char* tutorialPicturePath = "/templates/editor_tutorial.jpg";
  static constexpr const char* characterKey = "WorkshopKeeper";
  static constexpr const char* cameraAccessTerm = "Dialogue/CameraAccessRequest2";
  static constexpr const char* startingCameraText = "Starting Camera...";
  static constexpr const char* failedCameraText = "Failed to load camera!\nTry again?";
  static constexpr const char* noCameraText = "No camera found.\nPick a picture of your drawing from the gallery?";
  static constexpr const char* stillLoadingText = "Still loading project, please wait!";
  static constexpr const char* generatingText = "Generating Geometry...";
  static constexpr const char* buildFailedText = "The map couldn't be made from this picture. Please try another one.";
  static constexpr const char* missingText = ": Variable was missing.";
  static constexpr const char* notOnPageText = ": Tried validating mode but we weren't on the UIObject.";
  static constexpr const char* unsupportedAspectText = ": Unsupported aspect ratio. Returning...";
  static constexpr const char* noPlayerText = ": The project has no player instance, it stays where it was.";
  static constexpr const char* severalMapsText = ": The project held several map objects, all of them are removed.";
  static constexpr int maxPhotoSize = 2048;
  static constexpr float cameraWaitTime = 10.0f;
  static constexpr float alphaThreshold = 0.99f;
  static constexpr float minMapScale = 48.0f;
  static constexpr float maxMapScale = 125.0f;
  static constexpr float startPlayerRealSize = 1.5f;

  enum class Mode { CAMERA = 0, TEMPLATE = 1, FAKEMAP = 2 };
  static const char* Name(Mode mode);

  using Action = std::function<void()>;
  using TexturePtr = std::shared_ptr<Platform::Render::Texture2D>;

  // The player character's picture for the icon; none keeps the icon's own
  // drawing. The game installs the character preview renderer here.
  class CharacterPreview {
  public:
    virtual ~CharacterPreview() = default;
    virtual std::shared_ptr<Platform::Render::Texture> Show() { return nullptr; }
    virtual void Hide() {}
  };
  static void InstallCharacterPreview(std::unique_ptr<CharacterPreview> preview);

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> takePhotoButton;
  Platform::Engine::Handle<ButtonInterface> backButton;
  Platform::Engine::Handle<ButtonInterface> cameraOptionButton;
  Platform::Engine::Handle<ButtonInterface> templateOptionButton;
  Platform::Engine::Handle<ButtonInterface> galleryOptionButton;
  Platform::Engine::Handle<BaseInterface> animateDisplayInterface;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> photoImageAspectRatioFitter;
  Platform::Engine::Handle<Platform::Engine::SceneObject> photoDisplayObject;
  Platform::Engine::Handle<Platform::UI::Slider> playerScaleSlider;
  Platform::Engine::Handle<Platform::UI::RawImage> playerIconGraphics;

  ~CreateMapObjectTab() override;

  // Called by the photo request before entering: the set-up runs on entry.
  void SetMode(Mode mode);
  void GotoCameraMode();
  void GotoTemplateMode();
  // The template page straight at the player's own pictures.
  void GotoGalleryMode();
  void GotoFakeCameraMode();
  void CreateNewMapObject(TexturePtr photo, Action action);
  void OnSliderChanged(float value);
  void SetPlayerAnchorPos(Platform::UI::Vector2 position);
  void OnTakePhoto();
  void UpdateFocusPoint();

  using UIObject::ReportBack;
  void ReportBack(State state) override;
  void UpdateCall() override;

  static bool UnloadCameraOnLeave() { return unloadCameraOnLeave; }
  static void UnloadCameraOnLeave(bool value) { unloadCameraOnLeave = value; }

  // --- State, for the tests and the scripted runs ---
  Mode CurrentMode() const { return currMode; }
  float CurrentScale() const { return currentScale; }
  float CurrentNormalizedScale() const { return currentNormalizedScale; }
  float MapAspectRatio() const { return mapAspectRatio; }
  Platform::UI::Vector2 PlayerAnchorPos() const { return currPlayerAnchorPos; }
  Platform::UI::Vector2 PlayerAnchorSize() const { return currPlayerAnchorSize; }
  bool CameraReady() const { return cameraReady; }
  bool NoCamera() const { return noCamera; }
  bool FirstMapForProject() const { return firstMapForProject; }
  const TexturePtr& DisplayTexture() const { return displayTexture; }
  bool IsBuilding() const { return building; }
  bool OwnPicture() const { return ownPicture; }
  Platform::UI::RectTransform* PlayerParentSpaceHolder() const { return playerParentSpaceHolder.Get(); }

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;
  // The new drawing's picture through the photo pipeline; false when it
  // could not be turned into geometry.
  virtual bool SetMapImage(Edit::Tamble& tamble, TexturePtr photo, bool transparent, Play::Tamble::LayerList layers);

private:
  bool StillHandlingMap() const;
  bool IsCurrent() const { return UIObject::CurrentUIObject() == this; }
  void InitializeMode();
  void UpdateOptionButtons();
  void ReadyCamera();
  void RequestCamera();
  void StartUpCamera();
  void ShowCameraFailed();
  void OnCameraReady();
  void SetDisplayTexture(TexturePtr texture, bool envelop);
  void ShowNoCamera();
  void InitializeScale();
  void SetIconSize();
  void LayoutIcon();
  void ReleaseCameraPreview();
  Platform::Engine::Routine InitializeScaleLater();
  Platform::Engine::Routine BuildMapObject(TexturePtr photo, Action action);
  // The new blueprint's wrap-up: the instance, the bounds, the player.
  void WrapUpNewBlueprint(Edit::Blueprint& blueprint);
  void FrameMap();

  Platform::Engine::Handle<Platform::UI::RawImage> displayImage;
  TexturePtr displayTexture;
  // The camera image drawn upright for the display.
  std::shared_ptr<Platform::Render::RenderTexture> cameraPreview;
  Platform::Engine::Handle<Platform::UI::RectTransform> playerParentSpaceHolder;
  Platform::UI::Vector2 currPlayerAnchorPos{0.5f, 0.5f};
  Platform::UI::Vector2 currPlayerAnchorSize{0.0f, 0.0f};
  float mapAspectRatio = 1.0f;
  float playerRealSize = startPlayerRealSize;
  float currentScale = 86.5f;
  float currentNormalizedScale = 0.5f;
  Mode currMode = Mode::CAMERA;
  bool currModeUpToDate = false;
  bool cameraReady = false;
  bool cameraTryingToReadyUp = false;
  bool firstMapForProject = false;
  // The template page's picture came from the player's gallery.
  bool ownPicture = false;
  // The machine has no camera: Take Photo says so.
  bool noCamera = false;
  bool building = false;
  CameraStart cameraStart;

  static inline bool unloadCameraOnLeave = true;
  static inline std::unique_ptr<CharacterPreview> characterPreview;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
