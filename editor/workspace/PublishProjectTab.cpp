/*
 * Runs the publish page, where the player frames the level, captures it and then publishes.
 * Entering saves the camera's position, zoom and limits, sets the page's own limits and starts the
 * framing step; capturing moves on to the publish step and redo goes back. The current step
 * decides which controls show and whether the camera is updated. Name and description live both as
 * shown text and in the project's metadata, and edits write to both. Success, failure and cancel
 * all end in ReportBack, which restores what OnEnter saved, so entering has to come first.
 */
#include "editor/workspace/PublishProjectTab.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/UICameraManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/InputScreen.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Platform::Engine::Routine;
using KeywordFlag = ProjectMetaData::KeywordFlag;

// For scene object handles this non-template overload wins over the template below, which instead
// reaches the object through its component. Both skip handles that are empty.
void Show(const PublishProjectTab::ObjectHandle& object, bool active) {
  if (auto* sceneObject = object.Get()) sceneObject->SetActive(active);
}

template <class Button>
void Show(const Platform::Engine::Handle<Button>& button, bool active) {
  if (auto* component = button.Get()) component->GetSceneObject().SetActive(active);
}

template <class Button>
void Bind(const Platform::Engine::Handle<Button>& button, ButtonInterface::Action action) {
  if (auto* component = button.Get()) component->SetOnClick(std::move(action));
}

// The parent is set before the anchors because these are fractions of the parent's area. Zero
// offsets then put the edges exactly on the anchors, so the shade keeps its share at any size.
void Anchor(const PublishProjectTab::ObjectHandle& object, Platform::UI::Vector2 min, Platform::UI::Vector2 max,
            Platform::Engine::SceneObject* parent) {
  auto* sceneObject = object.Get();
  if (!sceneObject) return;
  if (parent) sceneObject->SetParent(parent);
  auto& rect = Platform::UI::RectTransform::Of(*sceneObject);
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
}

}  // namespace

PublishProjectTab* PublishProjectTab::Instance() {
  // A page that has gone away makes the handle yield null, which leads to a new search. A failed
  // search is not cached, so the next call looks again.
  if (auto* cached = instance.Get()) return cached;
  PublishProjectTab* found = Platform::Engine::World::FindComponent<PublishProjectTab>(true);
  if (found) instance = found;
  return found;
}

// Compares the window's aspect with the screen's; screenAspect must not be zero. For a 2:1 window
// on a 16:9 screen r is 1.125, so the window takes the full width and 1 / 1.125 = 0.889 of the
// height, leaving y = 0.056 above and below. On a 2.5:1 screen r is 0.8 and each side gets x =
// 0.1. At least one of the two values is zero.
PublishProjectTab::Vector2 PublishProjectTab::CalculateScreenshotBorderValues(float a, float screenAspect) {
  const float r = a / screenAspect;
  if (r > 1) return {0, (1 - 1 / r) / 2};
  return {(1 - r) / 2, 0};
}

float PublishProjectTab::ScreenAspect() {
  const auto* context = Platform::Render::GraphicsContext::Current();
  // Without a usable screen height the window's own aspect is returned. This avoids a division by
  // zero and makes both borders zero.
  if (!context || context->ScreenHeight() <= 0) return screenshotAspectRatio;
  return static_cast<float>(context->ScreenWidth()) / static_cast<float>(context->ScreenHeight());
}

PublishProjectTab::Vector2 PublishProjectTab::CurrentBorderValues() {
  return CalculateScreenshotBorderValues(screenshotAspectRatio, ScreenAspect());
}

void PublishProjectTab::OnInitPage() {
  Bind(publishButton, [this] { Publish(); });
  Bind(captureScreenshotButton, [this] { CaptureScreenshot(); });
  Bind(redoScreenshotButton, [this] { PromptCaptureScreenshot(); });
  Bind(cancelButton, [this] { ReportBack(State::FAILED); });
  // A rename made here comes back through OnCurrentProjectNameChange, the same handler that
  // OnEnter registers for name changes from elsewhere.
  Bind(projectNameChangeButton, [this] {
    CreateManager::ChangeProjectName(
        EditorManager::EditingProjectMetaData(), [this](const std::string& name) { OnCurrentProjectNameChange(name); },
        {}, false);
  });
  Bind(levelDescriptionChangeButton, [this] { OnClickLevelDescription(); });
  // Name changes are ignored until this is set.
  initialized = true;
}

void PublishProjectTab::OnEnter() {
  UIObject::OnEnter();
  ImportantInstanceTracker::SetActive(false);
  SetFlashAlpha(0);
  const auto metaData = EditorManager::EditingProjectMetaData();
  projectNameShown = metaData ? metaData->name : "";
  ShowTexts();
  // Position and zoom are read before the limits below change, so that a cancelled or failed
  // publish can return to the view the player came from.
  const auto position = NavigationHandler::WantedPosition();
  oldCameraPosition = {position.x, position.y};
  oldCameraZoom = NavigationHandler::WantedZoom();
  Show(screenshotArea, true);
  InitScreenshotArea();
  PromptCaptureScreenshot();
  // The old clamp mode and zoom limit have to be saved before they are overwritten, since
  // ReportBack writes these copies back.
  oldCameraClampMode = NavigationHandler::ClampMode();
  oldCameraMaxZoom = NavigationHandler::MaxZoom();
  NavigationHandler::ClampMode(NavigationHandler::CLAMPMODE::POSITIONINSIDE);
  // The framed window may not reach past the editor bounds.
  const EditorBounds bounds = EditorManager::GetEditorBounds();
  // The zoom is compared with half the view's height, so the horizontal extent is divided by the
  // aspect to get the same unit. With extents of 30 by 20 and an aspect of 2, the width allows 15
  // and the height 20, and the limit becomes 15.
  const float height = bounds.extents.y;
  const float width = bounds.extents.x / ScreenAspect();
  NavigationHandler::MaxZoom(std::min(height, width));
  // The returned id is what OnLeave needs to remove this callback, which captures the page itself.
  nameChangeMember = EditorManager::AddOnEditingProjectMetaDataNameChange(
      [this](const std::string& name) { OnCurrentProjectNameChange(name); });
  InitLevelDescriptionText();
}

void PublishProjectTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  EditorManager::RemoveOnEditingProjectMetaDataNameChange(nameChangeMember);
  nameChangeMember = 0;
}

void PublishProjectTab::UpdateCall() {
  // After a capture neither the base update nor the navigation runs from here, so this page no
  // longer moves the camera until redo returns to framing.
  if (currentStep != Step::PROMPTCAPTURE) return;
  UIObject::UpdateCall();
  NavigationHandler::UpdateCall();
  NavigationHandler::UpdateCallPersistent();
}

// The side shades run only between the bottom and top ones, so that no two overlap and darken
// twice. With y = 0.056 the bottom shade covers 0 to 0.056, the top one 0.944 to 1, and the side
// shades have no width.
void PublishProjectTab::InitScreenshotArea() {
  const Vector2 border = CurrentBorderValues();
  const float x = border.x;
  const float y = border.y;
  Platform::Engine::SceneObject* area = screenshotArea.Get();
  Anchor(leftBorder, {0, y}, {x, 1 - y}, area);
  Anchor(rightBorder, {1 - x, y}, {1, 1 - y}, area);
  Anchor(botBorder, {0, 0}, {1, y}, area);
  Anchor(topBorder, {0, 1 - y}, {1, 1}, area);
}

// Cancel shows in both prompting steps; for a step that is neither, everything listed here is
// hidden.
void PublishProjectTab::SetActiveUIElements(Step step) {
  const bool capture = step == Step::PROMPTCAPTURE;
  const bool publish = step == Step::PROMPTPUBLISH;
  Show(cancelButton, capture || publish);
  Show(captureScreenshotButton, capture);
  Show(redoScreenshotButton, publish);
  Show(publishButton, publish);
  Show(projectNameChangeButton, publish);
  Show(capturedScreenshotPreview, publish);
  Show(capturedScreenshotBackground, publish);
  for (const auto& object : preCaptureObjects) Show(object, capture);
  for (const auto& object : postCaptureObjects) Show(object, publish);
}

void PublishProjectTab::SetBorderAlpha(float alpha) {
  borderAlpha = alpha;
  for (const ObjectHandle* border : {&leftBorder, &rightBorder, &botBorder, &topBorder}) {
    auto* object = border->Get();
    // A border that is missing or has no Image is skipped, but the alpha is still recorded.
    if (auto* image = object ? object->GetComponent<Platform::UI::Image>() : nullptr) image->SetColor({0, 0, 0, alpha});
  }
}

void PublishProjectTab::SetFlashAlpha(float alpha) {
  flashAlphaNow = alpha;
  auto* object = captureScreenshotIndicationImage.Get();
  if (auto* image = object ? object->GetComponent<Platform::UI::Image>() : nullptr) image->SetColor({1, 1, 1, alpha});
}

void PublishProjectTab::PromptCaptureScreenshot() {
  currentStep = Step::PROMPTCAPTURE;
  SetActiveUIElements(currentStep);
  SetBorderAlpha(promptBorderAlpha);
}

void PublishProjectTab::CaptureScreenshot() {
  currentStep = Step::PROMPTPUBLISH;
  SetActiveUIElements(currentStep);
  SetBorderAlpha(0);
  // The capture covers exactly the framed window.
  const float factor = 1 - 2 * CurrentBorderValues().y;
  if (const auto metaData = EditorManager::EditingProjectMetaData()) {
    // The stored thumbnail is replaced only when the capture returns one, so a failed capture
    // keeps the earlier picture.
    if (auto thumbnail =
            UICameraManager::ScreenshotWorld(CreateManager::thumbnailWidth, CreateManager::thumbnailHeight, factor)) {
      thumbnail->SetName("PublishThumbnail (" + metaData->name + ")");
      metaData->publishedThumbnail = std::move(thumbnail);
    }
  }
  // The preview is a second, separate capture at its own size, and it is taken even without
  // metadata.
  preview = UICameraManager::ScreenshotWorld(previewWidth, previewHeight, factor);
  if (auto* object = capturedScreenshotPreview.Get()) {
    if (auto* image = object->GetComponent<Platform::UI::RawImage>()) image->SetTexture(preview);
  }
  // A flash still running from an earlier capture is stopped first; otherwise it would end the new
  // flash early and clear the new handle.
  if (captureScreenshotAnimationCo) Utility::Coroutine::StopCoroutine(captureScreenshotAnimationCo, false);
  captureScreenshotAnimationCo = Utility::Coroutine::SafeStartCoroutine(FlashIE(), false);
}

// The flash is visible for 0.15 seconds and the routine lasts 0.3 in all. Clearing the handle at
// the end tells the next capture that there is nothing to stop.
Routine PublishProjectTab::FlashIE() {
  SetFlashAlpha(flashAlpha);
  co_await Platform::Engine::Seconds(flashTime);
  SetFlashAlpha(0);
  co_await Platform::Engine::Seconds(flashTime);
  captureScreenshotAnimationCo = {};
}

void PublishProjectTab::InitLevelDescriptionText() {
  const auto metaData = EditorManager::EditingProjectMetaData();
  const std::string description = metaData ? metaData->levelDescription : "";
  // The flag means that a real description exists. It keeps the placeholder from being treated as
  // text: it selects the muted color and leaves the input dialog's starting text empty.
  hasChangedLevelDescription = !description.empty();
  levelDescriptionShown = hasChangedLevelDescription ? description : descriptionPlaceholder;
  ShowTexts();
}

void PublishProjectTab::ShowTexts() {
  if (auto* label = projectNameDisplayText.Get()) label->SetText(projectNameShown);
  if (auto* label = levelDescriptionDisplayText.Get()) {
    label->SetText(levelDescriptionShown);
    label->SetColor(hasChangedLevelDescription ? Platform::UI::Palette::Ink : Platform::UI::Palette::InkMuted);
  }
}

void PublishProjectTab::OnClickLevelDescription() {
  InputScreen* dialog = InputScreen::CreateInputScreen(descriptionTemplate);
  if (!dialog) return;
  dialog->Set(
      descriptionPlaceholder, minDescriptionLength, maxDescriptionLength, true,
      [this](const std::optional<std::string>& text) {
        // No text or an empty one leaves the description as it was, so this dialog cannot clear
        // it.
        if (!text || text->empty()) return;
        levelDescriptionShown = *text;
        hasChangedLevelDescription = true;
        if (const auto metaData = EditorManager::EditingProjectMetaData()) metaData->levelDescription = *text;
        ShowTexts();
      },
      InputScreen::KeyboardType::ASCIICapable, hasChangedLevelDescription ? levelDescriptionShown : "",
      InputScreen::InputType::NORMAL, InputScreen::LineType::MultiLineNewline);
}

void PublishProjectTab::OnCurrentProjectNameChange(const std::string& name) {
  if (!initialized) return;
  if (const auto metaData = EditorManager::EditingProjectMetaData()) metaData->name = name;
  projectNameShown = name;
  ShowTexts();
}

void PublishProjectTab::Publish() {
  currentStep = Step::PROMPTPUBLISH;
  SetActiveUIElements(currentStep);
  Edit::Project* project = EditorManager::EditingProject();
  // A destroyed project is reported as a failure at once, before any upload is tried.
  if (!project || !project->IsAlive()) {
    Debug::LogError(std::string(EditorManager::className) + ".Publish project: Project is destroyed.");
    ReportBack(State::FAILED);
    return;
  }
  const auto metaData = EditorManager::EditingProjectMetaData();
  const bool tutorial = metaData && metaData->ContainsKeyword(KeywordFlag::IntroEditorTutorial);
  // The callbacks may run after the page is gone, so they hold a handle and check it rather than
  // capturing this.
  const Platform::Engine::Handle<PublishProjectTab> page(this);
  EditorManager::TryPublishCurrentProject(
      [page] {
        if (auto* self = page.Get()) self->ReportBack(State::SUCCESS);
      },
      [page](const std::exception& error) {
        // Loading is ended before the error is shown, and the page reports failure only from the
        // error's own continuation.
        LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ALLOWOVERRIDE);
        Debug::LogError(std::string(className) + ": Something went wrong publish project.");
        ErrorHandler::ErrorExceptionInterface::DoException(error, false, [page] {
          if (auto* self = page.Get()) self->ReportBack(State::FAILED);
        });
      },
      tutorial ? CreateManager::PublishType::Fake : CreateManager::PublishType::Normal, false);
}

void PublishProjectTab::ReportBack(State state) {
  UIObject::ReportBack(state);
  // After a success the camera stays where the player framed the level; any other state brings
  // back the earlier view. The limits are restored in both cases.
  if (state != State::SUCCESS) {
    NavigationHandler::SetWantedPosition(oldCameraPosition.x, oldCameraPosition.y, true);
    NavigationHandler::SetWantedZoom(oldCameraZoom, true);
  }
  NavigationHandler::ClampMode(oldCameraClampMode);
  NavigationHandler::MaxZoom(oldCameraMaxZoom);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
