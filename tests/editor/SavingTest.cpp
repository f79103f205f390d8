// Saving the open project: the thumbnail and the camera it stores, a
// destroyed project, and a save the project store refuses, which is never
// taken for done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/render/CameraComponent.h"
#include "support/EditorFixture.h"

using namespace EditorTest;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using TambleEngine::GraphicalInterface::UICameraManager;
using TAG = TambleEngine::Play::TagItem::TAG;
using LogType = TambleEngine::Debug::LogType;

namespace {

// Opens stored projects, places the world camera, saves through the editor and reads the outcome
// from the project's metadata, or from the camera after opening the project again. Refusals are
// made on disk: one helper blocks the path of the project's temporary file and another clears it.
// The block goes in after the project is open and before the save or the leaving that should fail.
// Those tests then check the dialog, the log, the editor's mode and that the project is still
// alive.
class SavingTest : public EditorFixture {
protected:
  // The store cannot write the project's pair: a folder stands where its
  // temporary file goes.
  void BlockProjectWrites(const std::string& referenceName) {
    const std::filesystem::path blocker = ProjectFile(referenceName, ".Binary.tmp");
    std::filesystem::create_directories(blocker);
    // The file keeps the folder from being empty, so a plain remove cannot clear it out of the
    // way. The stream is a temporary and closes at the end of the statement.
    std::ofstream(blocker / "keep") << "x";
  }
  void UnblockProjectWrites(const std::string& referenceName) {
    std::filesystem::remove_all(ProjectFile(referenceName, ".Binary.tmp"));
  }
  // Depth is fixed at -10; only x, y and the orthographic size vary, and those are the values the
  // tests read back.
  static void PlaceCamera(float x, float y, float size) {
    auto* camera = UICameraManager::WorldCamera();
    UICameraManager::PlaceCamera(*camera, {x, y, -10});
    camera->View().SetOrthographicSize(size);
  }
};

TEST_F(SavingTest, AClassicProjectWithAMapObjectStoresItsThumbnailAndTheCamera) {
  AddClassicTypeToScene();
  const MetaDataPtr stored = StoreProject(ProjectType::CLASSIC, "Meadow");
  ASSERT_TRUE(Open(stored));
  ASSERT_EQ(EditorManager::GetEditorType(), Editor::EditorTypeObject::EditorType::Classic);
  // The map object of the classic editor: an instance tagged MapObject.
  const auto instances = EditorManager::EditingProject()->GetInstances(nullptr);
  // Guards the back() below, which is undefined on an empty list.
  ASSERT_FALSE(instances.empty());
  TambleEngine::Play::Instance* map = instances.back();
  map->SetTag(TAG::MapObject);
  PlaceCamera(12.5f, -4.0f, 33.0f);
  const MetaDataPtr metaData = EditorManager::EditingProjectMetaData();
  // Kept to tell a newly made thumbnail from the one the project already had.
  const auto before = metaData->localThumbnail;

  EditorManager::SaveCurrentProject(false, true);

  ASSERT_NE(metaData->localThumbnail, nullptr);
  EXPECT_NE(metaData->localThumbnail, before);
  EXPECT_EQ(metaData->localThumbnail->Width(), 512);
  EXPECT_EQ(metaData->localThumbnail->Height(), 256);
  EXPECT_EQ(metaData->localThumbnail->Name(), "Thumbnail (Meadow)");
  EXPECT_FLOAT_EQ(metaData->EditorCameraData().CameraPos().x, 12.5f);
  EXPECT_FLOAT_EQ(metaData->EditorCameraData().CameraPos().y, -4.0f);
  EXPECT_FLOAT_EQ(metaData->EditorCameraData().OrthographicSize(), 33.0f);

  // Opened again, the editor starts from the saved view.
  EditorManager::LeaveProject();
  ASSERT_TRUE(FramesUntil(
      [] { return TambleEngine::GraphicalInterface::SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU; }));
  Frames(5);
  // Moves the camera away from the saved view first. Without this, 12.5, -4 and 33 could simply be
  // left over from before the project was closed.
  PlaceCamera(0, 0, 20);
  ASSERT_TRUE(Open(stored));
  const auto position = UICameraManager::PositionOf(*UICameraManager::WorldCamera());
  EXPECT_FLOAT_EQ(position.x, 12.5f);
  EXPECT_FLOAT_EQ(position.y, -4.0f);
  EXPECT_FLOAT_EQ(UICameraManager::WorldCamera()->View().OrthographicSize(), 33.0f);
}

TEST_F(SavingTest, AnAdvancedProjectKeepsItsThumbnail) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  const MetaDataPtr metaData = EditorManager::EditingProjectMetaData();
  const auto before = metaData->localThumbnail;
  // The size still has to reach the metadata, which shows that the save ran although the thumbnail
  // stayed the same.
  PlaceCamera(3, 4, 25);
  EditorManager::SaveCurrentProject(false, true);
  EXPECT_EQ(metaData->localThumbnail, before);
  EXPECT_FLOAT_EQ(metaData->EditorCameraData().OrthographicSize(), 25.0f);
}

TEST_F(SavingTest, ADestroyedProjectIsNotSaved) {
  TestSupport::LogCapture log;
  auto project = std::make_shared<TambleEngine::Edit::Project>(false);
  auto metaData = std::make_shared<TambleEngine::ProjectMetaData>();
  project->Destroy(false);
  CountSaves();
  EXPECT_FALSE(CreateManager::SaveProject(project.get(), metaData, false, true));
  EXPECT_FALSE(CreateManager::SaveProject(nullptr, metaData, false, false));
  // Two lines, one for the destroyed project and one for the null one: both are refused with the
  // same message.
  EXPECT_EQ(log.Count(std::string(CreateManager::className) + ".SaveProject: Project is destroyed."), 2u);
  EXPECT_EQ(saves, 0);
}

TEST_F(SavingTest, ARefusedSaveIsShownOnceAndTheProjectStaysOpen) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  ASSERT_TRUE(Open(metaData));
  BlockProjectWrites(metaData->referenceName);
  TestSupport::LogCapture log;
  // Read before the refused save and compared for equality afterwards, so even a small advance of
  // the time would fail.
  const float lastSaved = EditorManager::Instance()->LastSavedTimePoint();

  EditorManager::SaveCurrentProject(false, false);
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), EditorManager::saveFailedText);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(EditorManager::Instance()->LastSavedTimePoint(), lastSaved) << "a refused save is not a save";
  ASSERT_NE(EditorManager::EditingProject(), nullptr);
  EXPECT_TRUE(EditorManager::EditingProject()->IsAlive());
  EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
  // Closes the dialog, so that finding none after the autosave means the autosave opened none.
  dialogs_->OpenDialog()->Confirm();
  Frames(2);

  // The autosave meets the same refusal: logged, not shown again, and it
  // goes on to its next interval.
  const double due = EditorManager::Instance()->AutosaveNextTime();
  while (Now() < due + 1.0) Frames(1);
  EXPECT_EQ(dialogs_->OpenDialog(), nullptr);
  // The count of 2 is the manual save above plus one autosave.
  EXPECT_EQ(log.Count(std::string(EditorManager::className) +
                      ".SaveCurrentProject: The project store refused to save the project."),
            2u);
  // The next time must lie well beyond the old one: if due were 300, it would have to be above
  // 400. An immediate retry would fail this.
  EXPECT_GT(EditorManager::Instance()->AutosaveNextTime(), due + 100);
  EXPECT_TRUE(EditorManager::Instance()->IsAutosaving());
  EXPECT_TRUE(EditorManager::EditingProject()->IsAlive());

  UnblockProjectWrites(metaData->referenceName);
  // Counting starts after the block is gone, so the single save counted shows that the earlier
  // refusals did not stop later saves.
  CountSaves();
  EditorManager::SaveCurrentProject(false, true);
  EXPECT_EQ(saves, 1);
}

TEST_F(SavingTest, LeavingWithARefusedSaveStaysInTheEditor) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  ASSERT_TRUE(Open(metaData));
  BlockProjectWrites(metaData->referenceName);
  // Leaving saves first, so the block makes that save fail, and the scene has to remain the
  // editing one instead of changing to the main menu.
  EditorManager::LeaveProject();
  Frames(5);
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), EditorManager::saveFailedText);
  EXPECT_EQ(TambleEngine::GraphicalInterface::SceneHandler::CurrentSceneIndex(), SceneIndex::EDIT);
  ASSERT_NE(EditorManager::EditingProject(), nullptr);
  EXPECT_TRUE(EditorManager::EditingProject()->IsAlive());
  EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
}

}  // namespace
