// A damaged level met by a stage of the frame: the report is no fatal one,
// its dialog leads back to the Create tab, and the project's stored files
// stay as they were (the editor does not save on the way out).
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "editor/workspace/LevelErrorRecovery.h"
#include "foundation/support/TempFolder.h"
#include "level/LevelFormatError.h"
#include "shell/detail/StageGuard.h"
#include "support/EditorFixture.h"

using namespace EditorTest;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using TambleEngine::ErrorHandler::WrappedException;
using TambleEngine::GraphicalInterface::SceneHandler;
using TambleEngine::GraphicalInterface::Editor::LevelErrorRecovery;
using TambleEngine::Play::LevelFormatError;

namespace {

// Checks which faults count as level errors, then plays one through a guarded stage until the user
// is back at the main menu. The first test needs no editor: it asks the recovery about exceptions
// thrown directly, wrapped or unrelated. The second opens a stored project, installs the recovery
// and raises the fault, and the dialog's confirmation carries control from the report to the
// Create tab. The stored file is compared before and after.
const char* const lostObject = "TambleEngine.Play.Instance.Deserialize: The instance 1 has no game object.";

TEST(LevelErrorRecoveryKinds, OnlyALevelErrorDirectOrNestedHasAWayBack) {
  struct Case {
    const char* name;
    std::exception_ptr fault;
    bool recoverable;
  };
  // The wrapper is given just a message, so it can learn of the level error only as the exception
  // being handled. It must therefore be built inside the catch block, while the "wrapper of
  // nothing" below is built outside one.
  auto nested = [] {
    try {
      throw LevelFormatError(lostObject);
    } catch (...) {
      return std::make_exception_ptr(WrappedException("Exception in PlayManager.Quit"));
    }
  };
  const Case cases[] = {
      {"level error", std::make_exception_ptr(LevelFormatError(lostObject)), true},
      {"level error inside a wrapper", nested(), true},
      {"other fault", std::make_exception_ptr(std::runtime_error("out of memory")), false},
      {"wrapper of nothing", std::make_exception_ptr(WrappedException("Exception in Update")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Rethrowing keeps the exception's real type, and catching by reference does not slice it,
      // so the recovery can look for the level error inside.
      std::rethrow_exception(c.fault);
    } catch (const std::exception& e) {
      EXPECT_EQ(LevelErrorRecovery::IsLevelError(e), c.recoverable);
      EXPECT_EQ(static_cast<bool>(LevelErrorRecovery::For(e)), c.recoverable);
    }
  }
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F to share a suite name.
class LevelErrorRecoveryTest : public EditorFixture {};

TEST_F(LevelErrorRecoveryTest, OkOnALevelErrorReturnsToTheCreateTabWithTheStoredFilesUnchanged) {
  const MetaDataPtr metaData = StoreProject(ProjectType::CLASSIC, "Castle");
  ASSERT_TRUE(Open(metaData));
  const auto stored = TestSupport::TempFolder::ReadAll(ProjectFile(metaData->referenceName, ".json").string());
  // A file that could not be read might give an empty text twice, and the comparison at the end
  // would then pass without proving anything.
  ASSERT_FALSE(stored.empty());
  LevelErrorRecovery::Install();
  // What the editor holds changed since the last save: leaving must not store it.
  EditorManager::SetCurrentProjectName("Ruined");

  TambleEngine::GraphicalInterface::detail::RunGuarded("GraphicalInterfaceManager.Update",
                                                       [] { throw LevelFormatError(lostObject); });
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  const auto dialog = dialogs_->OpenDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->Confirm();
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred()) << "OK did not end the program";
  // The way back takes several frames, so the test runs them until the main menu is the current
  // scene, then a few more for it to settle.
  ASSERT_TRUE(FramesUntil([] { return SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU; }));
  Frames(5);
  EXPECT_EQ(progressionLog.nextTab, Editor::EditorProgressionServices::TabType::Create);
  EXPECT_EQ(EditorManager::EditingProject(), nullptr);
  // The name "Ruined" was set in memory before the fault, so a save on the way out would change
  // this text.
  EXPECT_EQ(TestSupport::TempFolder::ReadAll(ProjectFile(metaData->referenceName, ".json").string()), stored);
}

}  // namespace
