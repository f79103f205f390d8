// The shipped tutorial project: until the editor tutorial is finished every
// new project is a copy of it, flagged as the tutorial's, under a fresh
// reference name. TAMBLE_UPDATE_TUTORIAL=1 writes the shipped pair again,
// from the shipped first level, as the project store writes it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editing/ProjectFileManager.h"
#include "editing/ProjectHandler.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "front_end/hub/CreateManageTab.h"
#include "foundation/support/LogCapture.h"
#include "front_end/support/HubFixture.h"

namespace {

using namespace HubTest;
namespace fs = std::filesystem;
using CreateManageTab = GI::MainMenu::CreateManageTab;

const fs::path kSource = TAMBLE_SOURCE_DIR;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Stores the first level as "EditorTut" in the player's root and copies the
// two pairs into the shipped folder (whose file names are lower case).
void WriteShippedTutorial(const fs::path& dataFolder) {
  const std::vector<std::uint8_t> text = ReadBytes(kSource / "assets/levels/FirstSteps_json.txt");
  TambleEngine::Utility::MemoryStream packed(ReadBytes(kSource / "assets/levels/FirstSteps_binary.txt"));
  TambleEngine::Utility::MemoryStream unpacked;
  TambleEngine::Utility::IOCompression::Decompress(packed, unpacked);
  TambleEngine::ProjectMetaData metaData;
  metaData.referenceName = CreateManageTab::projectTutorialReference;
  metaData.name = TambleEngine::ProjectMetaData::firstProjectName;
  ASSERT_TRUE(
      GI::Editor::ProjectFileManager::StoreProject(metaData, std::string(text.begin(), text.end()), unpacked.Bytes()));
  const fs::path stored = dataFolder / GI::Editor::ProjectFileManager::ownFilesDirectoryPath;
  const fs::path shipped = kSource / "assets" / Lower(CreateManageTab::tutorialDirectory);
  for (const char* sub :
       {GI::Editor::ProjectFileManager::projectDirectoryPath, GI::Editor::ProjectFileManager::metaDirectoryPath}) {
    fs::create_directories(shipped / Lower(sub));
    for (const auto& entry : fs::directory_iterator(stored / sub)) {
      const fs::path target = shipped / Lower(sub) / Lower(entry.path().filename().string());
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
      // The store reads a copy's metadata back before renaming it and takes
      // only names of its own form ("B" + ...), so the shipped metadata names
      // itself in that form; the copy gets its fresh name either way.
      if (sub == std::string(GI::Editor::ProjectFileManager::metaDirectoryPath) && target.extension() == ".json") {
        auto document = nlohmann::ordered_json::parse(std::ifstream(target));
        document["referenceName"] = std::string(GI::Editor::ProjectFileManager::baseReferenceName) + "EditorTut";
        std::ofstream(target, std::ios::trunc) << document.dump(2);
      }
    }
  }
}

using TutorialProjectTest = HubFixture;

TEST_F(TutorialProjectTest, BeforeTheTutorialIsFinishedNewProjectsAndContestEntriesAreTutorialCopies) {
  if (std::getenv("TAMBLE_UPDATE_TUTORIAL")) WriteShippedTutorial(folder->Path("data"));
  CreateManageTab::NewProject(true);
  CreateManageTab::EnterEditorWithNewProject(5);
  const auto projectNotes = ProjectNotes();
  ASSERT_EQ(projectNotes.size(), 2u);
  EXPECT_EQ(projectNotes[0].rfind("viewer 2 B", 0), 0u) << projectNotes[0];
  // The contest is not carried over to the tutorial copy.
  EXPECT_EQ(projectNotes[1], "editor 2 event 1 keyword 1");
  const auto copies = GI::Editor::ProjectHandler::UserOwned::GetProjectMetaDataList(
      false, CreateManageTab::projectTutorialKeywordFlag, false);
  EXPECT_EQ(copies.size(), 2u);
  for (const auto& copy : copies) EXPECT_NE(copy->referenceName, CreateManageTab::projectTutorialReference);
}

TEST_F(TutorialProjectTest, AFailedCopyIsLoggedAndOpensNothing) {
  const fs::path shipped = Platform::Engine::Application::StreamingAssetsPath();
  Platform::Engine::Application::SetStreamingAssetsPath(folder->Path("no-assets"));
  TestSupport::LogCapture captured;
  CreateManageTab::NewProject(true);
  CreateManageTab::EnterEditorWithNewProject(5);
  Platform::Engine::Application::SetStreamingAssetsPath(shipped);
  EXPECT_TRUE(ProjectNotes().empty());
  EXPECT_EQ(captured.Count(std::string(CreateManageTab::fullClassName) +
                           ": Tried creating tutorial project but didn't succeed."),
            2u);
}

}  // namespace
