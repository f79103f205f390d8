// The yes/no dialog that also shows one project: its name and its local
// thumbnail. Made from a named template ("ProjectDestroyedScreen",
// "ProjectUnPublishScreen", "ProjectImportantConfirmScreen",
// "ProjectConfirmScreen") and filled
// through the Set forms that take the project; the plain dialog's forms
// refuse to run without one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "widgets/ConfirmScreen.h"

namespace TambleEngine {
class ProjectMetaData;
}  // namespace TambleEngine

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectScreen final : public ConfirmScreen {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ProjectScreen";
  static constexpr const char* destroyedTemplate = "ProjectDestroyedScreen";
  static constexpr const char* unPublishTemplate = "ProjectUnPublishScreen";
  static constexpr const char* importantConfirmTemplate = "ProjectImportantConfirmScreen";
  static constexpr const char* confirmTemplate = "ProjectConfirmScreen";
  static constexpr const char* wrongSetText = "Failed displaying project screen, invoked the wrong set method.";

  using MetaDataPtr = std::shared_ptr<ProjectMetaData>;

  std::string ClassName() const override { return className; }

  // None when the template is missing or holds no project dialog.
  static ProjectScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                    std::shared_ptr<UXData> uxData = nullptr);

  void Set(MetaDataPtr metaData, const std::string& info, Action onConfirm, Action onCancel);
  void Set(MetaDataPtr metaData, const std::string& info, bool useCancelButton, Action onConfirm);
  // Fatal without a project.
  void Set(const std::string& info, Action onConfirm, Action onCancel) override;
  void Set(const std::string& info, bool useCancelButton, Action onConfirm) override;

  // The project dialogs' templates, in the dialogs' look.
  static void RegisterTemplates();
  static void UnregisterTemplates();

  // The texture in the image, the fitter at its width over its height.
  static void ShowThumbnail(Platform::UI::RawImage* image, Platform::UI::AspectRatioFitter* fitter,
                            const std::shared_ptr<Platform::Render::Texture2D>& thumbnail);

  MetaDataPtr projectMetaData;
  Platform::Engine::Handle<Platform::UI::RawImage> thumbnailImage;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> thumbnailARF;
  Platform::Engine::Handle<Platform::UI::Label> levelNameText;

private:
  bool RefuseWithoutProject() const;
  void ShowProject();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
