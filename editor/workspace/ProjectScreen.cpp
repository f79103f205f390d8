/*
 * Extends the standard confirm dialog with a project's name and thumbnail. RegisterTemplates ties
 * four looks to one builder, which adds the component and fills its widget fields;
 * CreateStandardConfirmScreen makes a dialog from such a template. A Set call must then supply the
 * project before anything is shown: each overload refuses without one, fills the base dialog and
 * ends in ShowProject.
 */
#include "editor/workspace/ProjectScreen.h"

#include <array>
#include <stdexcept>

#include "editing/ProjectMetaData.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

struct ProjectLook {
  const char* name;
  const char* confirmText;
  UI::Color confirmColor;
};

// Registering and unregistering both walk this table, so a new look needs only a row here and a
// larger array size.
constexpr std::array<ProjectLook, 4> projectLooks{{
    {ProjectScreen::destroyedTemplate, "OK", UI::Palette::Accent},
    {ProjectScreen::unPublishTemplate, "OK", UI::Palette::Accent},
    {ProjectScreen::importantConfirmTemplate, "Yes", UI::Palette::Danger},
    {ProjectScreen::confirmTemplate, "Yes", UI::Palette::Success},
}};

void BuildProjectScreen(SceneObject& root, const ProjectLook& look) {
  auto& screen = root.AddComponent<ProjectScreen>();
  DialogTemplates::BuildConfirmLayout(root, screen, look.confirmText, "No", look.confirmColor);
  // The panel comes from the confirm layout built just before. Without it the thumbnail and name
  // fields stay unset, which ShowProject tolerates.
  SceneObject* panel = root.FindChild("Panel");
  if (!panel) return;
  UI::RectTransform::Of(*panel).SetSizeDelta({720.0f, 520.0f});
  UI::RawImage& thumbnail = UI::Controls::CreateRawImage(*panel, "Thumbnail");
  // Offsets run down from the panel's top: the picture takes 24 to 184, the name 196 to 236 and
  // the info text 244 to 384. Changing one height means moving what lies below it.
  UI::RectTransform::Of(thumbnail.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {320.0f, 160.0f});
  auto& fitter = thumbnail.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  // The height stays at 160 and the width follows the picture, so the width of 320 only holds
  // until the fitter acts.
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::HeightControlsWidth);
  screen.thumbnailImage = &thumbnail;
  screen.thumbnailARF = &fitter;
  UI::Label& name = UI::Controls::CreateLabel(*panel, "LevelName", "", UI::Palette::kBodySize);
  name.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  name.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(name.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -196.0f}, {640.0f, 40.0f});
  screen.levelNameText = &name;
  if (screen.infoText) {
    UI::RectTransform::Of(screen.infoText->GetSceneObject())
        .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -244.0f}, {640.0f, 140.0f});
  }
}

}  // namespace

ProjectScreen* ProjectScreen::CreateStandardConfirmScreen(std::string_view templateName,
                                                          std::shared_ptr<UXData> uxData) {
  // Null when the created screen is of another kind, so callers must check the result.
  return dynamic_cast<ProjectScreen*>(ConfirmScreen::CreateStandardConfirmScreen(templateName, std::move(uxData)));
}

void ProjectScreen::Set(MetaDataPtr metaData, const std::string& info, Action onConfirm, Action onCancel) {
  // Stored first because the overload called next tests it.
  projectMetaData = std::move(metaData);
  Set(info, std::move(onConfirm), std::move(onCancel));
}

void ProjectScreen::Set(MetaDataPtr metaData, const std::string& info, bool useCancelButton, Action onConfirm) {
  projectMetaData = std::move(metaData);
  if (RefuseWithoutProject()) return;
  ConfirmScreen::Set(info, useCancelButton, std::move(onConfirm));
  ShowProject();
}

// Uses the project stored by an earlier call; only the overloads that take metadata replace it.
void ProjectScreen::Set(const std::string& info, Action onConfirm, Action onCancel) {
  // Leaves before the base dialog is touched, so its text and actions stay as they were.
  if (RefuseWithoutProject()) return;
  ConfirmScreen::Set(info, std::move(onConfirm), std::move(onCancel));
  ShowProject();
}

void ProjectScreen::Set(const std::string& info, bool useCancelButton, Action onConfirm) {
  if (RefuseWithoutProject()) return;
  ConfirmScreen::Set(info, useCancelButton, std::move(onConfirm));
  ShowProject();
}

bool ProjectScreen::RefuseWithoutProject() const {
  if (projectMetaData) return false;
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(wrongSetText), true);
  return true;
}

// Needs projectMetaData to be set, which the Set overloads check beforehand. Widgets that are
// missing are skipped.
void ProjectScreen::ShowProject() {
  if (auto* label = levelNameText.Get()) label->SetText(projectMetaData->name);
  ShowThumbnail(thumbnailImage.Get(), thumbnailARF.Get(), projectMetaData->localThumbnail);
}

void ProjectScreen::ShowThumbnail(Platform::UI::RawImage* image, Platform::UI::AspectRatioFitter* fitter,
                                  const std::shared_ptr<Platform::Render::Texture2D>& thumbnail) {
  if (image) image->SetTexture(thumbnail);
  // Without a thumbnail the previous ratio stays, and the height test avoids dividing by zero. A
  // picture of 1280 by 720 gives about 1.78, so at a height of 160 it is some 284 wide.
  if (fitter && thumbnail && thumbnail->Height() > 0) {
    fitter->SetAspectRatio(static_cast<float>(thumbnail->Width()) / static_cast<float>(thumbnail->Height()));
  }
}

void ProjectScreen::RegisterTemplates() {
  for (const ProjectLook& look : projectLooks) {
    Platform::Engine::Templates::Register(DialogTemplates::PathOf(look.name),
                                          [look](SceneObject& root) { BuildProjectScreen(root, look); });
  }
}

void ProjectScreen::UnregisterTemplates() {
  for (const ProjectLook& look : projectLooks)
    Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(look.name));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
