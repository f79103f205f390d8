/*
 * Builds and fills the dialog shown after a publish. Two looks are registered as templates, and
 * their shared builder lays out the confirm dialog, then hands the screen its thumbnail, fitter
 * and name label. A caller creates the screen from one of the template names and must then use the
 * Set form that takes the publish info: it stores the record that the plain Set demands before it
 * goes on to the base dialog.
 */
#include "editor/workspace/PublishProjectFinishScreen.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "editing/ProjectMetaData.h"
#include "foundation/ErrorExceptionInterface.h"
#include "editor/workspace/ProjectScreen.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/services/MenuSoundPlayer.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

struct FinishLook {
  const char* name;
  const char* confirmText;
};

// The name is also the key for registering and unregistering, so a look added here needs no other
// change.
constexpr std::array<FinishLook, 2> finishLooks{{
    {PublishProjectFinishScreen::normalTemplate, "Invite"},
    {PublishProjectFinishScreen::fakeTemplate, "OK"},
}};

// BuildConfirmLayout has to run first, because the panel looked up below and infoText come from
// it. Without a panel the function stops early and the thumbnail and name handles stay unset.
void BuildFinishScreen(SceneObject& root, const FinishLook& look) {
  auto& screen = root.AddComponent<PublishProjectFinishScreen>();
  DialogTemplates::BuildConfirmLayout(root, screen, look.confirmText, "Close", UI::Palette::Accent);
  SceneObject* panel = root.FindChild("Panel");
  if (!panel) return;
  UI::RectTransform::Of(*panel).SetSizeDelta({720.0f, 560.0f});
  UI::Label& title = UI::Controls::CreateLabel(*panel, "Title", "Published!", UI::Palette::kBodySize);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -28.0f}, {640.0f, 40.0f});
  UI::RawImage& thumbnail = UI::Controls::CreateRawImage(*panel, "Thumbnail");
  // Going down from the panel's top, the thumbnail spans 64 to 224, the name 236 to 276 and the
  // info text 284 to 424, so a change to one height means moving what follows.
  UI::RectTransform::Of(thumbnail.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -64.0f}, {320.0f, 160.0f});
  auto& fitter = thumbnail.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  // The height stays at 160 and the width follows the picture's ratio; at 2:1 that gives the 320
  // set above.
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::HeightControlsWidth);
  screen.thumbnailImage = &thumbnail;
  screen.thumbnailARF = &fitter;
  UI::Label& name = UI::Controls::CreateLabel(*panel, "LevelName", "", UI::Palette::kBodySize);
  name.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(name.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -236.0f}, {640.0f, 40.0f});
  screen.levelNameText = &name;
  if (screen.infoText) {
    UI::RectTransform::Of(screen.infoText->GetSceneObject())
        .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -284.0f}, {640.0f, 140.0f});
  }
}

}  // namespace

PublishProjectFinishScreen* PublishProjectFinishScreen::CreateStandardConfirmScreen(std::string_view templateName,
                                                                                    std::shared_ptr<UXData> uxData) {
  // The cast turns a dialog of another class into null, so callers have to check the result.
  return dynamic_cast<PublishProjectFinishScreen*>(
      ConfirmScreen::CreateStandardConfirmScreen(templateName, std::move(uxData)));
}

void PublishProjectFinishScreen::Set(const CreateManager::PublishInfo& info, const std::string& text, Action onConfirm,
                                     Action onCancel) {
  // The record must be stored before the next call, which lands in the three-argument override and
  // fails without it.
  publishInfo = info;
  Set(text, std::move(onConfirm), std::move(onCancel));
  if (auto* label = levelNameText.Get(); label && info.ProjectMetaData) label->SetText(info.ProjectMetaData->name);
  ProjectScreen::ShowThumbnail(thumbnailImage.Get(), thumbnailARF.Get(), info.Thumbnail);
  MenuSoundPlayer::PlayIfNamed(fanfareSound);
}

void PublishProjectFinishScreen::Set(const std::string& info, Action onConfirm, Action onCancel) {
  // The record is not cleared afterwards, so once it has been set, later calls of this plain form
  // pass.
  if (!publishInfo) {
    ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(wrongSetText), true);
    return;
  }
  ConfirmScreen::Set(info, std::move(onConfirm), std::move(onCancel));
}

void PublishProjectFinishScreen::RegisterTemplates() {
  for (const FinishLook& look : finishLooks) {
    // The lambda holds its own copy of the look, so it does not depend on the loop variable when a
    // dialog is built later.
    Platform::Engine::Templates::Register(DialogTemplates::PathOf(look.name),
                                          [look](SceneObject& root) { BuildFinishScreen(root, look); });
  }
}

void PublishProjectFinishScreen::UnregisterTemplates() {
  for (const FinishLook& look : finishLooks)
    Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(look.name));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
