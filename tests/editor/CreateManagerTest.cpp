// The project flow's names, removal and slots, and the project dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/workspace/ProjectScreen.h"
#include "foundation/support/LogCapture.h"
#include "support/EditorFixture.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/InputProjectNameScreen.h"

using namespace EditorTest;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using TambleEngine::GraphicalInterface::ConfirmScreen;
using TambleEngine::GraphicalInterface::InputProjectNameScreen;
using UserOwned = Editor::ProjectHandler::UserOwned;

namespace {

// Drives the project flow through its static calls and reads the outcome from the metadata, the
// callbacks passed in, the recorded events and sounds, and the screens open in the world. The
// prompt tests store a project, start the flow, look up the screen it opened, answer it and let
// frames pass before checking. The slot tests instead set the numbers in the fixture's progression
// log and compare them with the count of stored projects. The last test builds the project dialog
// from its templates, once with a project and once without.
class CreateManagerTest : public EditorFixture {};

TEST_F(CreateManagerTest, ARenameAnsweredWithoutANameRunsOnlyTheFailedAction) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED, "Castle");
  int finished = 0;
  int failed = 0;
  CreateManager::ChangeProjectName(
      metaData, [&](const std::string&) { ++finished; }, [&] { ++failed; }, false);
  auto* dialog = Platform::Engine::World::FindComponent<InputProjectNameScreen>();
  ASSERT_NE(dialog, nullptr);
  Frames(30);
  dialog->Cancel();
  Frames(2);
  // Cancelling has to reach exactly one of the two callbacks, and the stored name and the event
  // record must stay as they were.
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(metaData->name, "Castle");
  EXPECT_EQ(CountEvents("edit_project_name_change"), 0);
}

TEST_F(CreateManagerTest, ARenameConfirmedAtOnceAppliesTheValidName) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED, "Castle");
  std::string named;
  // With true as the last argument the flow needs no answer: the current name is valid, so it
  // comes back unchanged through the first callback.
  CreateManager::ChangeProjectName(
      metaData, [&](const std::string& name) { named = name; }, {}, true);
  Frames(30);
  EXPECT_EQ(named, "Castle");
  EXPECT_EQ(metaData->name, "Castle");
}

TEST_F(CreateManagerTest, SettingAnEmptyNameChangesNothing) {
  TestSupport::LogCapture log;
  auto metaData = std::make_shared<TambleEngine::ProjectMetaData>();
  metaData->name = "Castle";
  // Two ways to be refused: an empty name for real metadata, and a good name for null metadata.
  // Both log the same message, hence the count of 2 below.
  CreateManager::SetProjectName(metaData.get(), "");
  CreateManager::SetProjectName(nullptr, "Tower");
  EXPECT_EQ(metaData->name, "Castle");
  EXPECT_EQ(log.Count(std::string(CreateManager::className) + ": Tried to set invalid name, returning..."), 2u);
  EXPECT_EQ(CountEvents("edit_project_name_change"), 0);

  CreateManager::SetProjectName(metaData.get(), "Tower");
  EXPECT_EQ(metaData->name, "Tower");
  ASSERT_EQ(CountEvents("edit_project_name_change"), 1);
  // The assertion above ends the test when no event arrived, so back() has an element to return.
  const auto& properties = online->events.back().second;
  EXPECT_EQ(properties.at("old_project_name"), "Castle");
  EXPECT_EQ(properties.at("new_project_name"), "Tower");
}

TEST_F(CreateManagerTest, RenamingTheOpenProjectTellsItsListeners) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  std::vector<std::string> heard;
  const auto member =
      EditorManager::AddOnEditingProjectMetaDataNameChange([&](const std::string& name) { heard.push_back(name); });
  EditorManager::SetCurrentProjectName("Tower");
  // After the removal the rename to "Keep" still changes the metadata, but the listener is no
  // longer told, so it has heard "Tower" alone.
  EditorManager::RemoveOnEditingProjectMetaDataNameChange(member);
  EditorManager::SetCurrentProjectName("Keep");
  EXPECT_EQ(heard, std::vector<std::string>{"Tower"});
  EXPECT_EQ(EditorManager::EditingProjectMetaData()->name, "Keep");
}

TEST_F(CreateManagerTest, TheDestroyPromptRunsItsStepsInOrder) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED, "Castle");
  // A second project shows that the removal deletes the file of the chosen project and leaves its
  // neighbour's.
  const MetaDataPtr kept = StoreProject(ProjectType::ADVANCED, "Kept");
  std::vector<std::string> steps;
  MetaDataPtr found;
  CreateManager::PromptDestroyProject(metaData, [&] {
    // The state is sampled inside the callback, not afterwards. "1 event, 1 sound, listed 0"
    // therefore proves that reporting, sound and delisting all came before it.
    steps.push_back("destroyed: " + std::to_string(CountEvents("edit_project_remove")) + " event, " +
                    std::to_string(sounds.size()) + " sound, listed " +
                    std::to_string(UserOwned::FindProjectMetaData(metaData->referenceName, found)));
  });
  auto* prompt = Platform::Engine::World::FindComponent<ConfirmScreen>();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->infoText->Text(), CreateManager::destroyText);
  prompt->ForceConfirm();
  Frames(2);

  ASSERT_EQ(CountEvents("edit_project_remove"), 1);
  EXPECT_EQ(online->events.back().second.at("removed_project"), "Castle");
  auto* shown = Platform::Engine::World::FindComponent<Editor::ProjectScreen>();
  ASSERT_NE(shown, nullptr) << "the destroyed project's dialog";
  EXPECT_EQ(shown->projectMetaData, metaData);
  EXPECT_EQ(sounds, std::vector<std::string>{"UI_Project_Delete"});
  EXPECT_EQ(steps, std::vector<std::string>{"destroyed: 1 event, 1 sound, listed 0"});
  EXPECT_FALSE(std::filesystem::exists(ProjectFile(metaData->referenceName, ".json")));
  EXPECT_TRUE(std::filesystem::exists(ProjectFile(kept->referenceName, ".json")));
}

TEST_F(CreateManagerTest, SlotsFollowTheOwnedAndTheMostSlots) {
  struct Case {
    int owned, most, projects;
    bool canBuy, canCreate;
  };
  // Buying needs owned below most, creating needs projects below owned. With {3, 10, 3}, 3 < 10
  // allows buying but 3 < 3 refuses a new project.
  const std::vector<Case> cases = {
      {3, 10, 2, true, true}, {3, 10, 3, true, false}, {10, 10, 3, false, true}, {2, 10, 3, true, false}};
  // Kept across the cases because projects are added and not removed, so the projects column must
  // not fall from one row to the next.
  int stored = 0;
  for (const Case& slot : cases) {
    SCOPED_TRACE(std::to_string(slot.owned) + " of " + std::to_string(slot.most) + ", " +
                 std::to_string(slot.projects) + " projects");
    progressionLog.slots = {slot.owned, slot.most};
    while (stored < slot.projects) {
      StoreProject(ProjectType::ADVANCED, "P" + std::to_string(stored));
      ++stored;
    }
    EXPECT_EQ(CreateManager::Slot::GetCurrentOwnedSlots(), slot.owned);
    EXPECT_EQ(CreateManager::Slot::GetMaxSlots(), slot.most);
    EXPECT_EQ(CreateManager::Slot::CanBuyMoreSlots(), slot.canBuy);
    EXPECT_EQ(CreateManager::Slot::CanCreateNewProject(), slot.canCreate);
  }
}

TEST_F(CreateManagerTest, TheStandInOwnsThreeOfTenSlots) {
  // Installing null does not leave the services empty: Current() is still usable and answers with
  // the default numbers.
  Editor::EditorProgressionServices::Install(nullptr);
  EXPECT_EQ(CreateManager::Slot::GetCurrentOwnedSlots(), 3);
  EXPECT_EQ(CreateManager::Slot::GetMaxSlots(), 10);
  EXPECT_EQ(Editor::EditorProgressionServices::Current().EditorTutorialState(),
            Editor::EditorProgressionServices::InstructionValue::FINISHED);
}

TEST_F(CreateManagerTest, TheProjectDialogShowsTheProjectAndRefusesToRunWithoutOne) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED, "Castle");
  auto* dialog = Editor::ProjectScreen::CreateStandardConfirmScreen(Editor::ProjectScreen::importantConfirmTemplate);
  ASSERT_NE(dialog, nullptr);
  int confirmed = 0;
  dialog->Set(metaData, "Keep it?", true, [&] { ++confirmed; });
  ASSERT_TRUE(dialog->levelNameText);
  EXPECT_EQ(dialog->levelNameText->Text(), "Castle");
  EXPECT_EQ(dialog->infoText->Text(), "Keep it?");
  EXPECT_EQ(dialog->thumbnailImage->GetTexture(), metaData->localThumbnail);
  // Two null textures would also compare equal above, so this makes sure there is a real thumbnail
  // before its size is read.
  ASSERT_NE(metaData->localThumbnail, nullptr);
  EXPECT_FLOAT_EQ(dialog->thumbnailARF->AspectRatio(), static_cast<float>(metaData->localThumbnail->Width()) /
                                                           static_cast<float>(metaData->localThumbnail->Height()));
  dialog->ForceConfirm();
  EXPECT_EQ(confirmed, 1);
  Frames(30);

  auto* plain = Editor::ProjectScreen::CreateStandardConfirmScreen(Editor::ProjectScreen::destroyedTemplate);
  ASSERT_NE(plain, nullptr);
  // This overload takes no project. A destroyed-project dialog set this way raises the fatal error
  // and opens the message in wrongSetText.
  plain->Set("No project", true, [] {});
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), Editor::ProjectScreen::wrongSetText);
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
}

}  // namespace
