// The project flow's opening of a stored project that cannot be loaded:
// the player is told and taken back to the Create tab, nothing is fatal and
// the files stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/EditorFixture.h"

using namespace EditorTest;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using TambleEngine::GraphicalInterface::SceneHandler;

namespace {

namespace fs = std::filesystem;

// Opens projects through the project flow and checks how the opening ends. The two failure tests
// damage a stored project, take a snapshot of the files and only then open it. One shared check
// follows the dialog, its confirmation and the return to the main menu, then compares the files
// with that snapshot. The last test opens a new project and looks at the type it ends up with.
class ProjectFlowTest : public EditorFixture {
protected:
  // Every file under the player's root with its bytes.
  std::map<std::string, std::string> Files() const {
    // Keyed by path, so comparing two maps reveals added, missing and renamed files as well as
    // changed bytes.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder.Path("data")) / "ProjectFiles")) {
      if (!entry.is_regular_file()) continue;
      // Binary mode keeps the bytes free of line-end translation.
      std::ifstream file(entry.path(), std::ios::binary);
      files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return files;
  }

  void ExpectBackOnTheCreateTab(const std::map<std::string, std::string>& filesBefore) {
    // Opening runs over several frames, so the dialog is given up to 600 of them to appear.
    ASSERT_TRUE(FramesUntil([this] { return dialogs_->OpenDialog() != nullptr; }, 600));
    EXPECT_EQ(dialogs_->OpenDialog()->Text(), CreateManager::projectMissingText);
    EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
    EXPECT_EQ(EditorManager::EditingProject(), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "EndLoading 1"), journal.end()) << "the loading screen ended";
    dialogs_->OpenDialog()->Confirm();
    ASSERT_TRUE(FramesUntil([] {
      // There may be no section while the scenes change, hence the null check in the condition.
      const auto* section = TambleEngine::GraphicalInterface::GraphicalInterfaceManager::CurrentSection();
      return SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU && section && section->IsInit();
    }));
    EXPECT_EQ(progressionLog.nextTab, Editor::EditorProgressionServices::TabType::Create);
    EXPECT_EQ(Files(), filesBefore);
    EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  }
};

TEST_F(ProjectFlowTest, AProjectWhoseFilesWereDeletedEndsOnTheCreateTab) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  fs::remove(ProjectFile(metaData->referenceName, ".json"));
  fs::remove(ProjectFile(metaData->referenceName, ".Binary"));
  // Taken after the removal, so the comparison shows that the failed opening neither restores nor
  // creates files.
  const auto before = Files();
  CreateManager::GoToProject(metaData, CreateManager::EnterProjectType::EDIT);
  ExpectBackOnTheCreateTab(before);
}

TEST_F(ProjectFlowTest, AProjectWithABrokenDocumentEndsOnTheCreateTab) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  // The object is never closed, so the text cannot parse. The temporary stream closes at the end
  // of this statement, which puts the bytes on disk before the snapshot.
  std::ofstream(ProjectFile(metaData->referenceName, ".json"), std::ios::trunc) << "{\"resourceDict\": 12";
  const auto before = Files();
  CreateManager::GoToProject(metaData, CreateManager::EnterProjectType::EDIT);
  ExpectBackOnTheCreateTab(before);
}

TEST_F(ProjectFlowTest, ANewProjectOpensAsAClassicProject) {
  const MetaDataPtr metaData = Editor::ProjectHandler::UserOwned::NewProjectMetaData();
  // Asks for the other type on purpose, so the check below shows that opening as new overrides it.
  metaData->projectType = ProjectType::ADVANCED;
  ASSERT_TRUE(Open(metaData, CreateManager::EnterProjectType::NEW));
  EXPECT_EQ(EditorManager::EditingProjectMetaData()->projectType, ProjectType::CLASSIC);
  EXPECT_FALSE(CreateManager::IsOpeningProject());
}

}  // namespace
