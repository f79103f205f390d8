// The viewer of one local project on the Create tab: edit or create it,
// rename, share, unpublish or destroy it, or back out. A project made for
// the viewer that is left without entering the editor is removed again.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "editor/workspace/CreateManager.h"
#include "foundation/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectViewerTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ProjectViewerTab>();
  static constexpr const char* newProjectName = "My Project";
  static constexpr const char* newButExistsName = "Your First Project";
  static constexpr const char* publishedText = "(Published)";
  static constexpr const char* noProjectText =
      "Tried editing a project without first setting the project to edit. Quitting application...";
  static constexpr const char* shareNullText = "Tried sharing project, but it was null, returning...";
  static constexpr const char* unPublishNullText = "Tried unpublishing project, but it was null, returning...";
  using EnterType = CreateManager::EnterProjectType;
  using MetaDataPtr = CreateManager::MetaDataPtr;

  ButtonInterface* projectNameDisplay = nullptr;
  ButtonInterface* editButton = nullptr;
  ButtonInterface* createClassicButton = nullptr;
  ButtonInterface* createAdvancedButton = nullptr;
  ButtonInterface* destroyButton = nullptr;
  ButtonInterface* shareButton = nullptr;
  ButtonInterface* unPublishButton = nullptr;
  ButtonInterface* backButton = nullptr;
  Platform::UI::Label* publishedStatusText = nullptr;
  std::vector<Platform::Engine::SceneObject*> newProjectShowArray;
  std::vector<Platform::Engine::SceneObject*> oldProjectShowArray;
  std::vector<Platform::Engine::SceneObject*> publishedProjectShowArray;

  // Chooses the project shown; called before going to the page.
  static void Set(MetaDataPtr metaData, EnterType prompt);
  static const MetaDataPtr& CurrentProjectMetaData() { return currentProjectMetaData; }
  static bool HasChanges() { return hasChanges; }
  static bool IsPublishedProject() { return isPublishedProject; }
  static EnterType Prompt() { return prompt; }

  void ReportBack(State state) override;
  void EditCurrentProject();
  // Renames the shown project and stores its metadata at once.
  static void RenameStep(const std::string& name);
  // Forgets the viewer's class-wide state.
  static void ResetForTests();

protected:
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;
  void OnClear() override;

private:
  static void CheckPublished();
  static void CleanUp();
  void ApplyVisibility();
  void ShowName();
  void PromptShare();
  void PromptUnPublish();
  void ProjectDestroyed();

  bool cleanUpProjectOnAbruptLeave = false;
  static inline MetaDataPtr currentProjectMetaData;
  static inline bool hasChanges = false;
  static inline bool isPublishedProject = false;
  static inline EnterType prompt = EnterType::EDIT;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
