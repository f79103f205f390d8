// The play page end to end in a running main-menu or editor scene: the
// begin routine with the intro, the start action, the analytics and the
// play registration, the victory and defeat sequences, and publish mode.
#include <gtest/gtest.h>

#include "foundation/ErrorExceptionInterface.h"
#include "play_screen/FinishDailyLevelScreen.h"
#include "play_screen/FinishLevelPublishScreen.h"
#include "play_screen/FinishLevelScreenStory.h"
#include "play_screen/PlayPauseMenu.h"
#include "play_screen/support/PlayPageFixture.h"
#include "platform/render/CameraComponent.h"
#include "level/Systems/ControllerSystem.h"
#include "simulation/Camera/CameraSystem.h"
#include "widgets/CountDownObject.h"

namespace PlayPageTest {
namespace {

using GraphicalInterface::UICameraManager;

// Watches a play from outside: which count-down item shows, and where the camera and the player
// are. The camera helpers need a current play camera and PlayerPosition needs a player instance,
// so they are meant for a level that is loaded and has a player.
class PlaySessionTest : public PlayPageFixture {
protected:
  // Index of the count-down item showing, or -1.
  int ItemShowing() const {
    const GraphicalInterface::CountDownObject* countDown = page->CountDown();
    for (std::size_t i = 0; i < countDown->countDownItemList.size(); ++i) {
      const auto* root = countDown->countDownItemList[i].graphicRoot.Get();
      // The root's being active is not enough; the item itself must also say that it shows. If two
      // items overlap, the lower index is returned.
      if (root && root->GetSceneObject().ActiveSelf() && countDown->countDownItemList[i].IsShowing()) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  float CameraSize() const { return PlayManager::CurrentPlayCamera()->View().OrthographicSize(); }
  Platform::Engine::Vec3 CameraPosition() const {
    return UICameraManager::PositionOf(*PlayManager::CurrentPlayCamera());
  }
  Platform::Engine::Vec3 PlayerPosition() const {
    return project->GetControllerSystem()->GetPlayerInstance()->GetGameObject()->Position();
  }
};

TEST_F(PlaySessionTest, ASharedLevelPlaysItsIntroThenSendsGameStartAndRegistersOnePlay) {
  Open();
  // When each count-down item first shows, in seconds from the page's entry.
  std::vector<double> firstShown(4, -1.0);
  double time = 0;
  // The limit of 600 frames makes an intro that never ends fail at the assertion below and not
  // hang the test.
  for (int i = 0; i < 600 && !PlayManager::IsGameRunning(); ++i) {
    Frames(1, frame);
    time += frame;
    const int item = ItemShowing();
    // The first frame in which an item shows is kept; -1 marks an item not seen yet.
    if (item >= 0 && firstShown[static_cast<std::size_t>(item)] < 0) firstShown[static_cast<std::size_t>(item)] = time;
  }
  ASSERT_TRUE(PlayManager::IsGameRunning());
  ASSERT_GT(firstShown[0], 0.0);
  // Three gaps of 0.8 s and the final 0.4 s put the start 2.8 s after the first item. The
  // tolerance allows for times being read once per frame.
  EXPECT_NEAR(firstShown[1] - firstShown[0], 0.8, 0.05);
  EXPECT_NEAR(firstShown[2] - firstShown[1], 0.8, 0.05);
  EXPECT_NEAR(firstShown[3] - firstShown[2], 0.8, 0.05);
  EXPECT_NEAR(time - firstShown[3], 0.4, 0.05) << "the start action follows item 3 after 0.4 s";
  EXPECT_NEAR(CameraSize(), Play::Systems::Native::CameraSystem::StartOrthographicSize(), 1e-3f);
  EXPECT_NEAR(CameraPosition().x, PlayerPosition().x, 0.5f) << "the last move ends on the player";

  const nlohmann::ordered_json* start = Event("game_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["stage"], "Level Browser");
  EXPECT_EQ((*start)["level_name"], "First Steps");
  EXPECT_EQ((*start)["level_name_backend"], "level-uuid");
  EXPECT_EQ(Count("RegisterPlayOrWin level-uuid play"), 1);
  EXPECT_EQ(Count("AddRecentlyPlayed level-uuid"), 1);
  EXPECT_FALSE(Session().IsPaused());

  // A replay begins again: "game_start" once more, no second registration.
  page->BeginGame(true);
  ASSERT_TRUE(UntilRunning());
  int starts = 0;
  // Counted by name over all the events sent, because both the first play and the replay must have
  // sent one.
  for (const std::string& name : EventNames()) starts += name == "game_start" ? 1 : 0;
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(Count("RegisterPlayOrWin level-uuid play"), 1);
}

TEST_F(PlaySessionTest, ACampaignLevelRegistersNoPlayAndSendsItsReferenceName) {
  LoadLevel();
  // Set before opening, because "game_start" sends this name in the field where a shared level
  // sends its id.
  project->SetReferenceName("Campaign_1");
  Open(true);
  ASSERT_TRUE(UntilRunning());
  const nlohmann::ordered_json* start = Event("game_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["stage"], "Campaign");
  EXPECT_EQ((*start)["level_name_backend"], "Campaign_1");
  EXPECT_EQ(Count("RegisterPlayOrWin"), 0);
  EXPECT_EQ(page->GetSessionType(), PlayManager::SessionType::CAMPAIGN);
}

// An editor play skips the count-down, so once the begin routine has ended the start can be
// counted in exact frames: not running after one, running after two.
TEST_F(PlaySessionTest, InTheEditorThePlayStartsTwoFramesAfterTheBeginWithoutIntroOrAnalytics) {
  ASSERT_TRUE(EnterEditor());
  // Emptied so that the missing "game_start" at the end speaks for this play alone.
  online->events.clear();
  LoadLevel();
  page->Set(project.get(), true, false, false, nullptr, nullptr);
  EXPECT_EQ(page->GetSessionType(), PlayManager::SessionType::EDITOR);
  page->GoTo(std::make_shared<GraphicalInterface::ReportCallback>(), nullptr);
  int frames = 0;
  while (!page->HasPreparedPlay() && frames < 100) {
    Frames(1, frame);
    ++frames;
  }
  ASSERT_TRUE(page->HasPreparedPlay());
  // The routine must already be over here, or the two frames counted below would start from the
  // wrong moment.
  ASSERT_FALSE(page->BeginRoutineRunning());
  EXPECT_FALSE(PlayManager::IsGameRunning());
  Frames(1, frame);
  EXPECT_FALSE(PlayManager::IsGameRunning()) << "one frame after the begin";
  Frames(1, frame);
  EXPECT_TRUE(PlayManager::IsGameRunning()) << "two frames after the begin";
  EXPECT_EQ(ItemShowing(), -1) << "no count-down";
  EXPECT_EQ(Event("game_start"), nullptr);
  EXPECT_NEAR(CameraSize(), Play::Systems::Native::CameraSystem::StartOrthographicSize(), 1e-3f);
}

// Follows a win from the session to the page's leaving: the sequence, the finish record, the
// registrations, the "game_end" event, then the next-level action and finally the leave action.
TEST_F(PlaySessionTest, AVictoryPlaysTheSequenceThenOpensTheStandardFinishScreenWithTheRecord) {
  Open();
  ASSERT_TRUE(UntilRunning());
  int completed = 0;
  std::vector<bool> left;
  page->RegisterOnNextLevelCompleted([&completed] { ++completed; });
  page->RegisterOnNextLevelLeave([&left](bool beaten) { left.push_back(beaten); });
  Run(0.2);
  Session().SetVictoryGameOver();
  Frames(1, frame);
  EXPECT_TRUE(Session().IsPaused());
  EXPECT_FALSE(page->InGameUIHolder()->ActiveSelf());
  // One frame and 1.9 s have now passed since the victory, just short of 2 s; the further 0.2 s
  // below carry it past.
  Run(1.9);
  EXPECT_EQ(page->OpenedFinishScreen(), "") << "Victory comes 2 s after the sequence starts";
  Run(0.2);
  EXPECT_EQ(page->OpenedFinishScreen(), "FinishLevelScreen(like=1, next=1)");
  ASSERT_NE(PlayManager::LastSessionFinishData(), nullptr);
  EXPECT_TRUE(PlayManager::LastSessionBeaten());
  EXPECT_EQ(page->GetFinishLevelScreen()->CurrentFinishData(), PlayManager::LastSessionFinishData());
  EXPECT_EQ(Count("RegisterPlayOrWin level-uuid win"), 1);
  EXPECT_EQ(GraphicalInterface::FinishLevelManager::finishData, PlayManager::LastSessionFinishData())
      << "the play page applies the record it shows";
  EXPECT_EQ(finishServices->Count("SetBeatenLevel level-uuid user"), 1);
  EXPECT_EQ(finishServices->Count("AddXP newLevel level-uuid"), 1);
  const nlohmann::ordered_json* end = Event("game_end");
  ASSERT_NE(end, nullptr);
  std::vector<std::string> keys;
  // An ordered_json keeps its keys in the order they were added, so this checks the order of the
  // fields as well as their presence.
  for (const auto& [key, value] : end->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"stage", "level_name_backend", "level_name", "end_type", "progress",
                                            "failure_num", "duration", "stars_num", "fixed_update", "update"}));
  EXPECT_EQ((*end)["end_type"], "Victory");
  EXPECT_EQ((*end)["stars_num"], 3) << "won for the first time, and a level without collectables has them all";
  // Taking the next action is what reports the level as completed. The leave action is checked
  // after the quit, and its single entry shows that it did not also run here.
  page->GetFinishLevelScreen()->NextAction()();
  EXPECT_EQ(Count("PlayNextLevel drop"), 1);
  EXPECT_EQ(completed, 1);
  page->QuitGameInstant(true);
  EXPECT_EQ(left, std::vector<bool>{true}) << "the leave actions hear that the run was won";
  EXPECT_EQ(reported, (std::vector<GraphicalInterface::ReportCallback::ReportCallbackState>{
                          GraphicalInterface::ReportCallback::ReportCallbackState::SUCCESS}));
}

// A play opened as daily checks whether its level still belongs to the daily group. If not, it
// ends on the standard finish screen without a fatal error and still sends "game_end".
TEST_F(PlaySessionTest, ADailyPlayWhoseLevelLeftTheGroupFinishesAsAStandardPlay) {
  services->playType = GraphicalInterface::PlayPageServices::PlayType::DAILY;
  services->dailyLevel = false;
  Open();
  ASSERT_TRUE(UntilRunning());
  Session().SetVictoryGameOver();
  Run(2.2);
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(page->OpenedFinishScreen(), "FinishLevelScreen(like=1, next=1)");
  EXPECT_NE(Event("game_end"), nullptr);

  // Changed on the same page, so the second result shows that a replay asks again and does not
  // keep the first answer.
  services->dailyLevel = true;
  page->BeginGame(true);
  ASSERT_TRUE(UntilRunning());
  Session().SetVictoryGameOver();
  Run(2.2);
  EXPECT_EQ(page->OpenedFinishScreen(), "FinishDailyLevelScreen(like=1, next=1)");
}

TEST_F(PlaySessionTest, TogglePlayCameraSwitchesTheLevelsCameraAndDoesNothingWithoutALevel) {
  // Makes sure the call below really meets the case without a level.
  ASSERT_EQ(PlayManager::CurrentProject(), nullptr);
  page->TogglePlayCamera(false);  // no level: nothing to switch, nothing breaks
  Open();
  ASSERT_TRUE(UntilRunning());
  auto& camera = PlayManager::CurrentPlayCamera()->GetSceneObject();
  ASSERT_TRUE(camera.ActiveSelf());
  page->TogglePlayCamera(false);
  EXPECT_FALSE(camera.ActiveSelf());
  // Both the camera's object and its component are switched, and the camera stays the current one
  // while it is off; otherwise it could not be switched on again.
  EXPECT_FALSE(PlayManager::CurrentPlayCamera()->Enabled());
  page->TogglePlayCamera(true);
  EXPECT_TRUE(camera.ActiveSelf());
  EXPECT_TRUE(PlayManager::CurrentPlayCamera()->Enabled());
}

// A defeat pauses the session and zooms the camera in, and at 1.575 s play goes on from the
// checkpoint without a new count-down. The death is counted at that moment, not when the defeat is
// set.
TEST_F(PlaySessionTest, ADefeatZoomsInThenResumesFromTheCheckpointWithTheDeathCounted) {
  Open();
  ASSERT_TRUE(UntilRunning());
  Run(0.5);
  Session().AddCollectible(1);
  EXPECT_EQ(page->CurrentCollectablesText()->Text(), "1") << "the counter follows the session";
  // Taken before the defeat, as the zoom is measured against it.
  const float size = CameraSize();
  Session().SetDefeatGameOver();
  Frames(1, frame);
  EXPECT_TRUE(Session().IsPaused());
  Run(1.5);
  // The view shrinks to 97 % of its size. The 1 % tolerance accepts 0.96 to 0.98, so an unchanged
  // camera would fail.
  EXPECT_NEAR(CameraSize(), 0.97f * size, 0.01f * size);
  EXPECT_EQ(page->GetNrOfFailedRuns(), 0) << "Defeat comes at 1.575 s";
  // The total is now 1.6 s and a frame, just past the 1.575 s.
  Run(0.1);
  EXPECT_EQ(page->GetNrOfFailedRuns(), 1);
  EXPECT_FALSE(Session().IsPaused());
  EXPECT_TRUE(PlayManager::IsGameRunning()) << "no count-down";
  EXPECT_EQ(ItemShowing(), -1);
  EXPECT_EQ(page->CurrentDeathsText()->Text(), "1") << "the session's defeat count at the defeat";
  // Compared with the session's own value, because the restore decides how much of the collected
  // amount remains.
  EXPECT_EQ(page->CurrentCollectablesText()->Text(), std::to_string(Session().GetCollectedValue()))
      << "the restore sets the counter to the restored amount";
  EXPECT_FALSE(GraphicalInterface::AudioManager::Instance()->GetMusicPaused()) << "the music plays on";
  EXPECT_TRUE(page->InGameUIHolder()->ActiveSelf());
}

TEST_F(PlaySessionTest, ALevelWithoutPlayerOrGoalStillPlaysItsIntroAndVictory) {
  // Renames the objects in the level's text before it is loaded, so no name begins with "Player"
  // or "Goal" any more.
  LoadLevel([](std::string& json) {
    for (const char* name : {"\"Player", "\"Goal"}) {
      for (std::size_t at = json.find(std::string("\"name\": ") + name); at != std::string::npos;
           at = json.find(std::string("\"name\": ") + name, at + 1)) {
        // The text `"name": ` is 8 characters long, so at + 8 is the value's opening quote and at
        // + 9 its first letter: "Player" becomes "Xlayer". One letter replaces one, so the length
        // stays the same and the search can go on from at + 1.
        json.replace(at + 9, 1, "X");
      }
    }
  });
  Open();
  ASSERT_TRUE(UntilRunning());
  Session().SetVictoryGameOver();
  Run(2.2);
  EXPECT_EQ(page->OpenedFinishScreen(), "FinishLevelScreen(like=1, next=1)");
}

TEST_F(PlaySessionTest, PublishModeShowsItsTextAndEnablesTheCollectableCheckAtTheStart) {
  ASSERT_TRUE(EnterEditor());
  LoadLevel();
  page->Set(project.get(), true, false, false, nullptr, nullptr);
  // Comes after Set, which prepares the page for the level, and before GoTo, which begins the
  // play.
  page->SetUsePublishMode();
  EXPECT_EQ(page->SpecialText()->Text(), "Publish Mode");
  EXPECT_TRUE(page->SpecialTextHolder()->ActiveSelf());
  page->GoTo(std::make_shared<GraphicalInterface::ReportCallback>(), nullptr);
  ASSERT_TRUE(UntilRunning());
  // The action is emptied after it has run, so a later play does not run it again.
  EXPECT_FALSE(static_cast<bool>(PlayManager::OnNextPlayStarted())) << "run once at the start action";
  Session().SetVictoryGameOver();
  // Half a second is enough here: the publish screen does not wait for the 2 s victory sequence of
  // a standard play.
  Run(0.5);
  EXPECT_EQ(page->OpenedFinishScreen(), "FinishLevelPublishScreen(level=" + project->GetReferenceName() + ")");
}

TEST_F(PlaySessionTest, APublishModePlayShowsTheControlsBothCountersAndItsText) {
  ASSERT_TRUE(EnterEditor());
  LoadLevel();
  // Asks for all the controls, so the picture does not depend on flags set earlier.
  PlayManager::SetLevelHandlingState(PlayManager::ALL);
  page->Set(project.get(), true, false, false, nullptr, nullptr);
  page->SetUsePublishMode();
  page->GoTo(std::make_shared<GraphicalInterface::ReportCallback>(), nullptr);
  ASSERT_TRUE(UntilRunning());
  // Gives the page half a second of play before its picture is compared with the stored one.
  Run(0.5);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "play_page_publish_mode",
                                     RenderTest::SourceDir() / "tests/play_screen/reference");
}

TEST_F(PlaySessionTest, OnNextPlayStartedRunsAtOnceWhileAGameRuns) {
  Open();
  ASSERT_TRUE(UntilRunning());
  int runs = 0;
  // With a game already running there is no start to wait for, so the action runs inside this call
  // and nothing is kept for the next play.
  PlayManager::SetOnNextPlayStarted([&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(static_cast<bool>(PlayManager::OnNextPlayStarted()));
}

}  // namespace
}  // namespace PlayPageTest
