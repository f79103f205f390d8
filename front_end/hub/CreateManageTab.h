// The page behind the Create tab: entering it forwards at once to the first-
// project page or the project selection. Its static operations start new
// projects; until the editor tutorial is finished every new project is a
// copy of the shipped tutorial project. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/ProjectMetaData.h"
#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class CreateManageTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::CreateManageTab>();
  static constexpr const char* projectTutorialReference = "EditorTut";
  static constexpr ProjectMetaData::KeywordFlag projectTutorialKeywordFlag =
      ProjectMetaData::KeywordFlag::IntroEditorTutorial;
  // The streaming-assets folder of the tutorial project.
  static constexpr const char* tutorialDirectory = "TutorialFiles";

  static void NewProject(bool isFirstProject, std::shared_ptr<UXData> uxData = nullptr);
  static void CreateProject(bool isFirstProject, std::shared_ptr<UXData> uxData = nullptr);
  static void CreateTutorialProject(bool isFirstProject, const std::string& referenceName,
                                    ProjectMetaData::KeywordFlag keyword, std::shared_ptr<UXData> uxData = nullptr);
  static void EnterEditorWithNewProject(std::int32_t eventId);

protected:
  void OnEnter() override;

private:
  static bool TutorialFinished();
  // The tutorial copy, or none (logged) when the copy failed.
  static std::shared_ptr<ProjectMetaData> CopyTutorial(const std::string& referenceName,
                                                       ProjectMetaData::KeywordFlag keyword);
  // Whatever the viewer reports: back to the first-project page or the selection.
  static void ReturnFromViewer(bool isFirstProject);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
