// The page between a qualifying publish-mode play test and the upload: the
// player frames the level inside a 2:1 window with the editor camera,
// captures the published thumbnail, may rename the project and write a
// description, and publishes. While it is open the camera may not leave the
// editor bounds; its limits come back when the page reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/NavigationHandler.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Vector.h"
#include "shell/pages/UIObject.h"

namespace Platform::Render {
class Texture2D;
}  // namespace Platform::Render
namespace Platform::UI {
class Label;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {
class ButtonInterface;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

class PublishProjectTab final : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.PublishProjectTab";
  static constexpr float screenshotAspectRatio = 2.0f;
  static constexpr int previewWidth = 2048;
  static constexpr int previewHeight = 1024;
  static constexpr const char* descriptionTemplate = "LevelDescriptionInputScreen";
  static constexpr const char* descriptionPlaceholder = "Once upon a time...";
  static constexpr int minDescriptionLength = 5;
  static constexpr int maxDescriptionLength = 230;
  static constexpr float flashAlpha = 0.6f;
  static constexpr float flashTime = 0.15f;
  static constexpr float promptBorderAlpha = 0.35f;

  enum class Step { PROMPTCAPTURE = 0, PROMPTPUBLISH = 1, PUBLISHING = 2 };
  using Vector2 = Platform::UI::Vector2;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using ButtonHandle = Platform::Engine::Handle<ButtonInterface>;

  // The page of the loaded editor scene, cached; none silently.
  static PublishProjectTab* Instance();

  // (x, y): the side shades as a fraction of the width, the top and bottom
  // shades as a fraction of the height, for a window of aspect a on a
  // screen of aspect screenAspect.
  static Vector2 CalculateScreenshotBorderValues(float a, float screenAspect);
  static Vector2 CurrentBorderValues();
  static float ScreenAspect();

  // --- Authored data ---
  ObjectHandle screenshotArea;
  ObjectHandle leftBorder, rightBorder, botBorder, topBorder;
  ObjectHandle capturedScreenshotPreview;
  ObjectHandle capturedScreenshotBackground;
  ObjectHandle captureScreenshotIndicationImage;
  ButtonHandle captureScreenshotButton, redoScreenshotButton, publishButton, cancelButton, projectNameChangeButton,
      levelDescriptionChangeButton;
  // The name and the description (or its placeholder) as the level will be published.
  Platform::Engine::Handle<Platform::UI::Label> projectNameDisplayText;
  Platform::Engine::Handle<Platform::UI::Label> levelDescriptionDisplayText;
  std::vector<ObjectHandle> preCaptureObjects;
  std::vector<ObjectHandle> postCaptureObjects;

  // --- State ---
  Step CurrentStep() const { return currentStep; }
  const std::string& ProjectNameShown() const { return projectNameShown; }
  const std::string& LevelDescriptionShown() const { return levelDescriptionShown; }
  bool HasChangedLevelDescription() const { return hasChangedLevelDescription; }
  const std::shared_ptr<Platform::Render::Texture2D>& Preview() const { return preview; }
  float FlashAlphaNow() const { return flashAlphaNow; }

  // --- Actions ---
  void PromptCaptureScreenshot();
  void CaptureScreenshot();
  void Publish();
  void OnClickLevelDescription();
  void OnCurrentProjectNameChange(const std::string& name);

  void UpdateCall() override;
  void ReportBack(State state) override;
  using UIObject::ReportBack;

protected:
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  void InitScreenshotArea();
  void SetActiveUIElements(Step step);
  void SetBorderAlpha(float alpha);
  void SetFlashAlpha(float alpha);
  void InitLevelDescriptionText();
  Platform::Engine::Routine FlashIE();

  Step currentStep = Step::PROMPTCAPTURE;
  bool initialized = false;
  bool hasChangedLevelDescription = false;
  // Onto the display texts.
  void ShowTexts();

  std::string projectNameShown;
  std::string levelDescriptionShown;
  std::shared_ptr<Platform::Render::Texture2D> preview;
  float flashAlphaNow = 0;
  float borderAlpha = 0;
  Platform::Engine::RoutineHandle captureScreenshotAnimationCo;
  Vector2 oldCameraPosition{};
  float oldCameraZoom = 0;
  float oldCameraMaxZoom = NavigationHandler::maxZoom;
  NavigationHandler::CLAMPMODE oldCameraClampMode = NavigationHandler::CLAMPMODE::POSITIONINSIDE;
  std::uint64_t nameChangeMember = 0;

  static inline Platform::Engine::Handle<PublishProjectTab> instance;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
