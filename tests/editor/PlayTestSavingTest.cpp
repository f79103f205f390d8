// Saving around a play test of the open project: a save while the play test
// runs, a play test whose player fell out of the level or whose instances
// went in play, and a play state that cannot be read back. The project's stored
// files stay as a save before the play test wrote them, and reopened it
// holds the same objects where they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "editing/Scene.h"
#include "editor/workspace/PlayPagePlayTest.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/support/TempFolder.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/LevelFormatError.h"
#include "level/Scene.h"
#include "play_screen/PlayManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityTemplates.h"
#include "support/EditorFixture.h"

using namespace EditorTest;
using TambleEngine::GraphicalInterface::PlayManager;
using TambleEngine::GraphicalInterface::SceneHandler;
using TambleEngine::GraphicalInterface::Utility;

namespace {

// An object as the editor holds it: name, blueprint, position, scale.
using Placed = std::tuple<std::string, std::string, float, float, float, float>;

std::vector<Placed> Objects() {
  std::vector<Placed> objects;
  TambleEngine::Edit::Scene* scene = Editor::ProjectHandler::GetMainScene(EditorManager::EditingProject());
  if (scene == nullptr) return objects;
  for (const auto& instance : scene->GetInstanceList()) {
    const TambleEngine::DataType::GameObject* object = instance->GetGameObject();
    const TambleEngine::Play::Blueprint* blueprint = instance->GetBlueprint();
    float x = 0, y = 0, z = 0, sx = 0, sy = 0, sz = 0;
    object->GetPosition(x, y, z);
    object->GetScale(sx, sy, sz);
    objects.emplace_back(object->GetName(), blueprint != nullptr ? blueprint->GetName() : "", x, y, sx, sy);
  }
  return objects;
}

TambleEngine::Play::Instance* Find(const std::string& blueprintName) {
  TambleEngine::Edit::Scene* scene = Editor::ProjectHandler::GetMainScene(EditorManager::EditingProject());
  for (const auto& instance : scene->GetInstanceList()) {
    const TambleEngine::Play::Blueprint* blueprint = instance->GetBlueprint();
    if (blueprint != nullptr && blueprint->GetName() == blueprintName) return instance.get();
  }
  return nullptr;
}

TambleEngine::Play::Instance* Player() { return Find("Standard_PlatformPlayer"); }

class PlayTestSavingTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Editor::EditorPlayTest::Install(std::make_unique<Editor::PlayPagePlayTest>());
    AddClassicTypeToScene();
    metaData = StoreProject(ProjectType::CLASSIC, "Meadow");
    ASSERT_TRUE(Open(metaData));
    // The first play test puts up the level's frame; that is stored first,
    // and the later saves are compared with it.
    StartPlayTest();
    Utility::GetObjectInScene<PlayManager>()->QuitGameInstant(true);
    Frames(5);
    EditorManager::SaveCurrentProject(false, true);
    objects = Objects();
    ASSERT_GE(objects.size(), 3u);
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Find("Standard_Goal"), nullptr);
    json = Stored(".json");
    binary = Stored(".binary");
    ASSERT_FALSE(json.empty());
  }

  std::vector<std::uint8_t> Stored(const char* extension) const {
    return TestSupport::TempFolder::ReadAll(ProjectFile(metaData->referenceName, extension).string());
  }

  void StartPlayTest() {
    EditorManager::Instance()->ToggleRunGame(true);
    Frames(40);
    ASSERT_EQ(EditorManager::Mode(), Mode::PLAY);
  }

  // The player dropped far below the level's frame and left to fall.
  static void FallOut() {
    TambleEngine::Play::Instance* player = Player();
    ASSERT_NE(player, nullptr);
    player->GetGameObject()->SetPosition(0, -400, -1);
    Frames(60);
  }

  void ExpectStoredAsBefore() {
    EXPECT_EQ(Stored(".json"), json) << "the project's document changed";
    EXPECT_EQ(Stored(".binary"), binary) << "the project's blobs changed";
  }

  void ExpectReopensUnchanged() {
    EditorManager::LeaveProject();
    ASSERT_TRUE(FramesUntil([] { return SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU; }));
    Frames(5);
    ASSERT_TRUE(Open(metaData));
    EXPECT_EQ(Objects(), objects);
  }

  MetaDataPtr metaData;
  std::vector<Placed> objects;
  std::vector<std::uint8_t> json;
  std::vector<std::uint8_t> binary;
};

TEST_F(PlayTestSavingTest, ASaveWhileThePlayTestRunsStoresTheProjectAsItWasBeforePlaying) {
  StartPlayTest();
  Player()->GetGameObject()->SetPosition(3, 2, -1);
  EditorManager::SaveCurrentProject(false, true);
  EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
  EXPECT_EQ(Objects(), objects);
  ExpectStoredAsBefore();
  ExpectReopensUnchanged();
}

TEST_F(PlayTestSavingTest, AfterThePlayerFellOutTheProjectIsStoredAndReopensUnchanged) {
  // A save while the player falls, and one after the play test ended.
  for (const bool whilePlaying : {true, false}) {
    SCOPED_TRACE(whilePlaying ? "saved while playing" : "saved after quitting");
    StartPlayTest();
    FallOut();
    if (!whilePlaying) {
      Utility::GetObjectInScene<PlayManager>()->QuitGameInstant(true);
      Frames(5);
    }
    EditorManager::SaveCurrentProject(false, true);
    EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
    EXPECT_EQ(Objects(), objects);
    ExpectStoredAsBefore();
  }
  ExpectReopensUnchanged();
}

TEST_F(PlayTestSavingTest, AnInstanceThatWentInPlayComesBackWholeWhenThePlayTestEnds) {
  // What took the instance in play: the world destroyed its engine object
  // (it fell out of the world, a script destroyed it), or the level removed
  // it as a collected or defeated object.
  struct Loss {
    const char* blueprint;
    const char* how;
    void (*lose)(TambleEngine::DataType::GameObject&);
  };
  const auto destroyEngineObject = [](TambleEngine::DataType::GameObject& object) {
    auto* native = dynamic_cast<TambleEngine::DataType::Native::GameObject*>(&object);
    ASSERT_NE(native, nullptr);
    ASSERT_NE(native->GetGameObject(), nullptr);
    Platform::Engine::World::DestroyImmediate(native->GetGameObject());
  };
  const auto removeInPlay = [](TambleEngine::DataType::GameObject& object) { object.StartDestroy(); };
  const Loss losses[] = {
      {"Standard_PlatformPlayer", "the player's engine object destroyed", destroyEngineObject},
      {"Standard_Goal", "the goal's engine object destroyed", destroyEngineObject},
      {"Standard_PlatformPlayer", "the player removed as defeated", removeInPlay},
      {"Standard_Goal", "the goal removed as collected", removeInPlay},
  };
  for (const Loss& loss : losses) {
    for (const bool whilePlaying : {true, false}) {
      SCOPED_TRACE(std::string(loss.how) + (whilePlaying ? ", saved while playing" : ", saved after quitting"));
      StartPlayTest();
      TambleEngine::Play::Instance* instance = Find(loss.blueprint);
      ASSERT_NE(instance, nullptr);
      loss.lose(*instance->GetGameObject());
      Frames(5);
      if (!whilePlaying) {
        Utility::GetObjectInScene<PlayManager>()->QuitGameInstant(true);
        Frames(5);
      }
      EditorManager::SaveCurrentProject(false, true);
      EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
      EXPECT_EQ(Objects(), objects) << "every instance stands where it was placed";
      ExpectStoredAsBefore();
      // A save is taken again, not refused as holding a lost instance.
      EXPECT_TRUE(Editor::ProjectHandler::SaveAndStoreProject(EditorManager::EditingProject()));
      ExpectStoredAsBefore();
    }
  }
  ExpectReopensUnchanged();
}

TEST_F(PlayTestSavingTest, APlayStateThatCannotBeReadBackLeavesTheSceneAndTheStoredFilesAlone) {
  // The player lost its engine object in the editor already: the play
  // test's starting state holds an instance without one.
  auto* native = dynamic_cast<TambleEngine::DataType::Native::GameObject*>(Player()->GetGameObject());
  ASSERT_NE(native, nullptr);
  Platform::Engine::World::DestroyImmediate(native->GetGameObject());
  StartPlayTest();
  TambleEngine::Edit::Scene* scene = Editor::ProjectHandler::GetMainScene(EditorManager::EditingProject());
  const std::size_t count = scene->GetInstanceList().size();

  EXPECT_THROW(scene->LoadState(true), TambleEngine::Play::LevelFormatError);
  EXPECT_EQ(scene->GetInstanceList().size(), count) << "the refused state emptied the scene";
  // Nothing the editor saves now may replace the stored project.
  EXPECT_FALSE(Editor::ProjectHandler::SaveAndStoreProject(EditorManager::EditingProject()));
  ExpectStoredAsBefore();
  // The play test's own quit at the end meets no state, and it ends here,
  // while the project it plays still stands.
  scene->ClearSavedStates(true);
  Utility::GetObjectInScene<PlayManager>()->QuitGameInstant(true);
}

}  // namespace
