// The celebration dialog of a finished publish: the published thumbnail,
// the level's name and a fanfare. Made from "PublishProjectFinishScreen"
// (confirm invites others to the level) or "PublishProjectFinishScreenFake"
// (the tutorial's trial publish); the plain dialog's forms refuse to run
// without the publish record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/workspace/CreateManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "widgets/ConfirmScreen.h"

namespace TambleEngine::GraphicalInterface::Editor {

class PublishProjectFinishScreen final : public ConfirmScreen {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.PublishProjectFinishScreen";
  static constexpr const char* normalTemplate = "PublishProjectFinishScreen";
  static constexpr const char* fakeTemplate = "PublishProjectFinishScreenFake";
  static constexpr const char* wrongSetText = "Failed displaying publish project screen, invoked the wrong set method.";
  static constexpr const char* fanfareSound = "UI_RankUp_Confetti_FANFARE";

  std::string ClassName() const override { return className; }

  // None when the template is missing or holds no finish dialog.
  static PublishProjectFinishScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                                 std::shared_ptr<UXData> uxData = nullptr);

  void Set(const CreateManager::PublishInfo& info, const std::string& text, Action onConfirm, Action onCancel);
  // Fatal without a publish record.
  void Set(const std::string& info, Action onConfirm, Action onCancel) override;
  using ConfirmScreen::Set;

  static void RegisterTemplates();
  static void UnregisterTemplates();

  std::optional<CreateManager::PublishInfo> publishInfo;
  Platform::Engine::Handle<Platform::UI::RawImage> thumbnailImage;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> thumbnailARF;
  Platform::Engine::Handle<Platform::UI::Label> levelNameText;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
