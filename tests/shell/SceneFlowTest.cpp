// Start-up and scene switching: the start-up routine's steps and launch
// events, scene requests (refused while loading, replaced before they
// start, made from a loaded-callback), the initialised-action, loading
// texts and progress, and the pause handling.
#include <gtest/gtest.h>

#include <string>

#include "foundation/PlayerPrefs.h"
#include "foundation/VersionManager.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Startup.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/support/JournalQueries.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Clock;
using Platform::Engine::FrameDriver;
using LoadingType = LoadingScreenManager::LoadingType;

class SceneFlowTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The managers are given as 3 and 1, out of order, so the m1 before m3 expected in the journal
    // cannot come from the order of creation.
    RegisterGameScenes({3, 1});
  }

  // Names come in the order the events were sent, with repeats kept, so comparing the list also
  // checks that nothing extra went out.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, properties] : online->events) names.push_back(name);
    return names;
  }
  // Finds the first event of that name, or null if there is none. The pointer leads into the event
  // list itself, so it should be used before more events are sent or the list is cleared.
  const nlohmann::ordered_json* Event(const std::string& name) const {
    for (const auto& [eventName, properties] : online->events) {
      if (eventName == name) return &properties;
    }
    return nullptr;
  }
  // The right scene index is not enough: the current section must exist and be initialised as
  // well. A scene can be current before its section has started, and then this is false.
  static bool SceneReady(SceneIndex index) {
    const Section* section = GraphicalInterfaceManager::CurrentSection();
    return SceneHandler::CurrentSceneIndex() == index && section && section->IsInit();
  }
};

TEST_F(SceneFlowTest, TheStartUpSceneLoadsTheEntrySceneBehindASpinnerAndLogsHowLongItTook) {
  TestSupport::LogCapture log;
  Platform::Engine::SceneManager::LoadScene(static_cast<int>(SceneIndex::STARTUP));
  const auto* startup = Platform::Engine::World::FindComponent<Startup::Startup>();
  ASSERT_NE(startup, nullptr);
  // Each frame is given a fixed 0.02 seconds, so the three frames of this load add up to the 0.06
  // seconds expected in the log.
  Frames(1, 0.02);
  EXPECT_EQ(startup->ProgressLabel(), "49%");
  Frames(1, 0.02);
  EXPECT_FLOAT_EQ(startup->SpinnerRotation(), -10.0f);
  EXPECT_EQ(startup->ProgressLabel(), "99%");
  // This frame makes ENTRY the active scene, so startup, which belongs to the scene being left, is
  // not read after it.
  Frames(1, 0.02);
  EXPECT_EQ(Platform::Engine::SceneManager::ActiveScene().name, "ENTRY");
  EXPECT_TRUE(log.Contains("SceneHandler.LoadAsyncScene (ENTRY): 0.06 seconds.", TambleEngine::Debug::LogType::Log));
  const struct {
    float progress;
    const char* shown;
  } cases[] = {{0.0f, "0%"}, {0.5f, "55%"}, {0.9f, "99%"}, {1.0f, "110%"}};
  // The text is the progress times 110 and is not capped: 0.5 gives 55%, 0.9 gives 99% and 1.0
  // gives 110%.
  for (const auto& c : cases) EXPECT_EQ(Startup::Startup::ProgressText(c.progress), c.shown) << c.progress;
}

TEST_F(SceneFlowTest, StartUpRunsItsStepsInOrderThenMovesOnToTheMainMenu) {
  TestSupport::LogCapture log;
  ASSERT_TRUE(StartUpToMainMenu());

  // A listed text can be shorter than the entry it stands for: "m1 Init" matches an entry that
  // goes on with "@" and a frame number. Two scene loads follow each other here, with the
  // managers' unload calls between them.
  EXPECT_TRUE(InOrder(journal, {"BeginLoading 6 Loading min 10", "InitializeShadowRenderer", "CatalogInitIE", "InitIE",
                                "m1 Init", "m3 Init", "m1 OnSceneLoaded", "m3 OnSceneLoaded", "CheckSmartLink",
                                "m1 OnSceneUnloaded", "m3 OnSceneUnloaded", "BeginLoading 4 Stumbling in dirt. progress min 0",
                                "m1 OnSceneLoaded", "HideCharacterPreview", "pages Initialize", "WaitAsyncLogin",
                                "UpdateCurrencyDisplay", "RunTutorial 2", "section Initialize", "m1 OnUILoaded",
                                "m3 OnUILoaded"}))
      << ::testing::PrintToString(journal);
  // The managers were initialised one per frame.
  const std::string first = journal[IndexOf(journal, "m1 Init")];
  const std::string second = journal[IndexOf(journal, "m3 Init")];
  // The number after "@" is the frame count. If m1 was initialised in frame 12, m3 must show 13.
  EXPECT_EQ(std::stoi(second.substr(second.find('@') + 1)), std::stoi(first.substr(first.find('@') + 1)) + 1);

  // The exact list also shows that first_active goes out on this run, where its preference has not
  // been set.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_launch", "first_active", "game_loaded"}));
  const auto* loaded = Event("game_loaded");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ((*loaded)["to_welcome_scene"], "No");
  EXPECT_TRUE((*loaded)["duration"].is_number());
  EXPECT_EQ(Count(journal, "PromptUserToPlaySharedLevel"), 0);

  // Frame pacing for the rest of the run.
  EXPECT_DOUBLE_EQ(Clock::FixedDeltaTime(), 0.02);
  // The longest frame step equals the fixed step, so a slow frame advances the clock by no more
  // than 0.02 seconds.
  EXPECT_DOUBLE_EQ(Clock::MaximumDeltaTime(), 0.02);
  EXPECT_EQ(Utility::Application::TargetFrameRate(), 60);
  EXPECT_EQ(Utility::Application::VSyncCount(), 0);
  // How long the load takes is not fixed here, so the message is checked by its beginning and its
  // end.
  EXPECT_TRUE(std::any_of(log.Entries().begin(), log.Entries().end(), [](const auto& e) {
    return StartsWith(e.message, "SceneHandler.LoadAsyncScene (MAINMENU): ") && e.message.ends_with(" seconds.");
  }));
  // The capture was opened before start-up, so this covers the whole run.
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 0u);
}

TEST_F(SceneFlowTest, AnAppOpenedThroughASharedLevelLinkSaysSoAndOffersTheLevel) {
  // Must be set before start-up, because the link is checked during it and the answer goes into
  // game_loaded.
  frontDoor->smartLinkAnswer = true;
  ASSERT_TRUE(StartUpToMainMenu());
  const auto* loaded = Event("game_loaded");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ((*loaded)["to_welcome_scene"], "Yes");
  EXPECT_EQ(Count(journal, "PromptUserToPlaySharedLevel"), 1);
}

TEST_F(SceneFlowTest, FirstActiveGoesOutOnlyWhileItsPreferenceIsMissing) {
  // Written before start-up, where the preference decides whether the event is sent.
  Platform::Engine::Preferences::SetInt("first_active", 1);
  ASSERT_TRUE(StartUpToMainMenu());
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_launch", "game_loaded"}));
}

TEST_F(SceneFlowTest, ARequestDuringALoadIsRefusedAndTheLoadEndsWithItsOwnCallbacks) {
  ASSERT_TRUE(StartUpToMainMenu());
  int firstLoaded = 0, firstInitialized = 0, secondCalls = 0;
  SceneHandler::GoToScene(SceneIndex::EDIT, [&] { ++firstInitialized; }, [&] { ++firstLoaded; }, LoadingType::FULLSCREEN, false);
  // Lets the first load begin. Without this frame the second request would replace the first
  // instead of being refused.
  Frames(1);
  ASSERT_TRUE(SceneHandler::Instance()->IsLoading());

  TestSupport::LogCapture log;
  SceneHandler::GoToScene(SceneIndex::MAINMENU, [&] { ++secondCalls; }, [&] { ++secondCalls; }, LoadingType::FULLSCREEN, false);
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.SceneHandler: Tried loading a scene but it was already loading one.",
                           TambleEngine::Debug::LogType::Error));

  ASSERT_TRUE(FramesUntil([] { return SceneReady(SceneIndex::EDIT); }));
  // Extra frames, so that a refused request that had been queued after all would show up as a
  // scene change.
  Frames(5);
  EXPECT_EQ(SceneHandler::CurrentSceneIndex(), SceneIndex::EDIT);
  EXPECT_EQ(GraphicalInterfaceManager::CurrentSectionType(), GraphicalInterfaceManager::SectionType::EDITOR);
  EXPECT_EQ(firstLoaded, 1);
  EXPECT_EQ(firstInitialized, 1);
  // Neither callback of the refused request may run, not even when the first load finishes.
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(SceneFlowTest, OfTwoRequestsBeforeTheLoadStartsOnlyTheSecondIsCarriedOut) {
  ASSERT_TRUE(StartUpToMainMenu());
  int replaced = 0, kept = 0;
  SceneHandler::GoToScene(SceneIndex::EDIT, [&] { ++replaced; }, [&] { ++replaced; }, LoadingType::FULLSCREEN, false);
  SceneHandler::GoToScene(SceneIndex::MAINMENU, [&] { ++kept; }, [&] { ++kept; }, LoadingType::FULLSCREEN, false);
  // The main menu is already the ready scene and nothing is loading yet, so the wait below would
  // be satisfied before the new load starts. This frame gets it going.
  Frames(1);
  ASSERT_TRUE(FramesUntil([] { return !SceneHandler::Instance()->IsLoading() && SceneReady(SceneIndex::MAINMENU); }));
  EXPECT_EQ(replaced, 0);
  // One call from the loaded callback and one from the initialised action.
  EXPECT_EQ(kept, 2);
  // Start-up accounts for two loads; the replaced request adds none and the kept one adds the
  // third.
  EXPECT_EQ(SceneHandler::Instance()->NumberOfScenesLoaded(), 3);
}

TEST_F(SceneFlowTest, ARequestMadeInALoadedCallbackKeepsItsOwnLoadedCallback) {
  ASSERT_TRUE(StartUpToMainMenu());
  int nextLoaded = 0, nextInitialized = 0;
  // Requests the next scene from inside the callback of the load that is just ending. The handler
  // must not clear the new request's callbacks while it finishes the old one.
  const Utility::ActionDelegate onEditLoaded = [&] {
    SceneHandler::GoToScene(SceneIndex::MAINMENU, [&] { ++nextInitialized; }, [&] { ++nextLoaded; },
                            LoadingType::FULLSCREEN, false);
  };
  SceneHandler::GoToScene(SceneIndex::EDIT, {}, onEditLoaded, LoadingType::FULLSCREEN, false);
  const int editSectionsBefore = Count(journal, "section Initialize");
  TestSupport::LogCapture log;
  // The main menu is also the scene the test starts in, so its being ready proves nothing alone.
  // The count of 4, start-up's two plus these two, shows that both loads took place.
  ASSERT_TRUE(FramesUntil([] { return SceneHandler::Instance()->NumberOfScenesLoaded() == 4 && SceneReady(SceneIndex::MAINMENU); }));
  EXPECT_EQ(nextLoaded, 1);
  EXPECT_EQ(nextInitialized, 1);
  // The editor scene's section never started: only the main menu's initialised.
  EXPECT_EQ(Count(journal, "section Initialize"), editSectionsBefore + 1);
  // This error is expected: the editor scene is left before its section was initialised, and
  // un-initialising it is then reported.
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.GraphicalInterfaceManager: Tried un-initializing when wasn't initialized.",
                           TambleEngine::Debug::LogType::Error));
}

TEST_F(SceneFlowTest, TheInitialisedActionRunsEachTimeTheSceneSaysItIsReadyUntilARequestReplacesIt) {
  ASSERT_TRUE(StartUpToMainMenu());
  int initialized = 0;
  SceneHandler::GoToScene(SceneIndex::EDIT, [&] { ++initialized; }, {}, LoadingType::FULLSCREEN, false);
  ASSERT_TRUE(FramesUntil([] { return SceneReady(SceneIndex::EDIT); }));
  EXPECT_EQ(initialized, 1);
  // Reports readiness again without a load. The action is kept after its first run, so it counts a
  // second time.
  SceneHandler::OnSceneFullyInitialized();
  EXPECT_EQ(initialized, 2);
  // An empty action replaces the old one too, which is why the report below leaves the count at 2.
  SceneHandler::GoToScene(SceneIndex::MAINMENU, {}, {}, LoadingType::FULLSCREEN, false);
  Frames(1);
  ASSERT_TRUE(FramesUntil([] { return SceneReady(SceneIndex::MAINMENU); }));
  SceneHandler::OnSceneFullyInitialized();
  EXPECT_EQ(initialized, 2);
}

TEST_F(SceneFlowTest, TheLoadingScreenShowsTheProgressOfTheSceneLoadReachingOneAtNinetyPercent) {
  ASSERT_TRUE(StartUpToMainMenu());
  // Drops the values recorded during start-up, so that the list compared below comes from this
  // load alone.
  loadingScreens->progress.clear();
  SceneHandler::GoToScene(SceneIndex::EDIT, {}, {}, LoadingType::FULLSCREEN, true);
  ASSERT_TRUE(FramesUntil([] { return SceneReady(SceneIndex::EDIT); }));
  // The load counts as complete at 0.9, so the last value shown is 1.0 and not 0.9.
  EXPECT_EQ(loadingScreens->progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_TRUE(InOrder(journal, {"m1 OnSceneUnloaded", "section UnInitialize", "BeginLoading 0 Stumbling in dirt. progress",
                                "m1 OnSceneLoaded", "section Initialize", "m1 OnUILoaded"}));
}

TEST_F(SceneFlowTest, LoadingTexts) {
  ASSERT_TRUE(StartUpToMainMenu());
  SceneHandler& handler = *SceneHandler::Instance();
  const struct {
    // No list and an empty list are different cases: the first gives the built-in text, the second
    // a text of its own. The last case has a single entry, so whichever way one is picked the
    // result is certain.
    std::optional<std::vector<std::string>> texts;
    std::string shown;
  } cases[] = {{std::nullopt, "Stumbling in dirt."}, {std::vector<std::string>{}, "There is nothing here..."},
               {std::vector<std::string>{"Drawing the sky."}, "Drawing the sky."}};
  for (const auto& c : cases) {
    handler.loadingScreenTexts = c.texts;
    EXPECT_EQ(handler.GetLoadingText(), c.shown);
  }
}

TEST_F(SceneFlowTest, PausingAndResumingSendTheirEventsAndStopAfterAFatalError) {
  ASSERT_TRUE(StartUpToMainMenu());
  online->events.clear();
  TambleEngine::PlayerPrefs::SetLocalValue("SoundEnabled", 1);
  FrameDriver::NotifyApplicationPause(true);
  // Pausing has to store the local values, since the app may not get another chance to run. The
  // value set above must be found in the stored string.
  EXPECT_NE(Platform::Engine::Preferences::GetString("playerPrefs").find("SoundEnabled"), std::string::npos);
  FrameDriver::NotifyApplicationPause(false);

  // The persistent host reports too, in the engine's order.
  std::vector<std::string> names = EventNames();
  // Sorted because several parts report and the order between them is not what is being checked.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"app_end", "app_pause", "app_pause", "app_start"}));
  int pauses = 0;
  for (const auto& [name, properties] : online->events) {
    if (name == "app_pause") {
      // The first app_pause, from pausing, must carry true and the second, from resuming, false.
      // The counter goes up in the same expression.
      EXPECT_EQ(properties["pause"], pauses++ == 0);
    }
  }
  EXPECT_EQ(Count(journal, "SoftOpen"), 1);
  EXPECT_EQ(Count(journal, "m1 OnFocus"), 1);

  online->events.clear();
  const std::runtime_error failure("broken");
  TambleEngine::ErrorHandler::ErrorExceptionInterface::DoException(failure, true);
  FrameDriver::NotifyApplicationPause(true);
  FrameDriver::NotifyApplicationPause(false);
  EXPECT_EQ(Count(EventNames(), "app_pause"), 0);
  // One call from the resume before the error and one from the resume after it: the managers are
  // still told, although app_pause is no longer sent.
  EXPECT_EQ(Count(journal, "m1 OnFocus"), 2);
}

TEST_F(SceneFlowTest, AppEndCarriesTheForegroundTimeSinceLaunchOrTheLastResume) {
  ASSERT_TRUE(StartUpToMainMenu());
  FrameDriver::NotifyApplicationPause(true);
  // Resuming restarts the foreground time, so what went by during start-up does not count.
  FrameDriver::NotifyApplicationPause(false);
  // The first pause already sent an app_end, and Event returns the first match, so the old one has
  // to go.
  online->events.clear();
  Frames(30, 1.0 / 60.0);
  FrameDriver::NotifyApplicationPause(true);
  const auto* end = Event("app_end");
  ASSERT_NE(end, nullptr);
  // 30 frames of 1/60 second make 0.5 seconds.
  EXPECT_NEAR((*end)["duration"].get<double>(), 0.5, 0.002);
}

}  // namespace

namespace {

TEST_F(SceneFlowTest, TheVersionManagerLivesUnderThePersistentHostAndStoresThisRunsVersion) {
  ASSERT_TRUE(StartUpToMainMenu());
  // The manager is looked up after start-up, when the persistent host it lives under has been
  // adopted.
  ASSERT_NE(TambleEngine::VersionManager::Instance(), nullptr);
  EXPECT_EQ(TambleEngine::PlayerPrefs::GetLocalValue(TambleEngine::VersionManager::versionNumberPlayerPrefs, ""),
            TambleEngine::VersionManager::applicationVersionNumber);
}

}  // namespace
