// The play page's controls, pause menu and leaving: buttons held by
// scripted touches, the level-handling flags, pausing on focus loss and
// application pause, the quit confirmation and the state each way of
// leaving reports; and the health and signal relays.
#include <gtest/gtest.h>

#include "foundation/PlayerPrefs.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/FrameDriver.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "play_screen/HealthManager.h"
#include "play_screen/PlayPauseMenu.h"
#include "play_screen/SignalProjectManager.h"
#include "play_screen/support/PlayPageFixture.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/ToggleInterface.h"

namespace PlayPageTest {
namespace {

using GraphicalInterface::ButtonInterface;
using GraphicalInterface::HealthManager;
using GraphicalInterface::SignalProjectManager;
using State = GraphicalInterface::ReportCallback::ReportCallbackState;
using Platform::UI::ScriptedInput;

// Reaches the loaded level's script input and the page's pause menu. Buttons are driven in two
// ways: by scripted touches at screen positions, which go through pressing and releasing, or by
// Click, which raises the click event directly.
class PlayControlsTest : public PlayPageFixture {
protected:
  // Touches are given in screen coordinates, so the centre of the local rectangle is converted.
  // The object must have a RectTransform.
  static Platform::UI::Vector2 Centre(Platform::Engine::SceneObject* object) {
    const auto* rect = object->GetComponent<Platform::UI::RectTransform>();
    return rect->LocalPointToScreen(rect->GetRect().Center());
  }
  // Looked up anew on each call, because a test may load another level and a kept reference would
  // then belong to the old one.
  Play::Systems::ScriptSystem::Input& Input() const { return project->GetScriptSystem()->input; }
  GraphicalInterface::PlayPauseMenu& Menu() const { return *page->GetPlayPauseMenu(); }
  static void Click(Platform::Engine::SceneObject* object) {
    object->GetComponent<ButtonInterface>()->TriggerClickEvent();
  }
};

// Follows two touches through the buttons into the script input. A button is held by the touch
// resting on it now, not by the touch that began there: touch 1 starts on the right arrow, slides
// off, and later presses the left arrow without being lifted.
TEST_F(PlayControlsTest, ButtonsAreHeldExactlyWhileATouchRestsOnThem) {
  Open();
  ASSERT_TRUE(UntilRunning());
  ScriptedInput::BeginTouch(1, Centre(page->RightArrowButton()->GameObject()));
  ScriptedInput::BeginTouch(2, Centre(page->JumpButton()->GameObject()));
  Frames(1, frame);
  Frames(1, frame);
  EXPECT_TRUE(Input().right && Input().up) << "two touches hold two buttons in the same frame";
  EXPECT_FALSE(Input().left);
  // A point clear of the buttons. Touch 2 stays where it is, so jump must remain held.
  ScriptedInput::MoveTouch(1, {640.0f, 360.0f});
  Frames(1, frame);
  Frames(1, frame);
  EXPECT_FALSE(page->RightArrowButton()->IsPressed()) << "sliding off releases though the touch goes on";
  EXPECT_FALSE(Input().right);
  EXPECT_TRUE(Input().up);
  ScriptedInput::MoveTouch(1, Centre(page->LeftArrowButton()->GameObject()));
  Frames(2, frame);
  EXPECT_TRUE(page->LeftArrowButton()->IsPressed());
  // Both touches are still down, so the release has to come from hiding the controls.
  page->ToggleButtons(false);
  EXPECT_FALSE(page->LeftArrowButton()->IsPressed() || page->JumpButton()->IsPressed() ||
               page->RightArrowButton()->IsPressed())
      << "hiding the controls releases all three";
  ScriptedInput::EndTouch(1);
  ScriptedInput::EndTouch(2);
}

// Samples the drawn faces of both arrows in every frame of the press and release animation.
// Neighbouring faces must stay apart and keep their centres even when both grow at once.
TEST_F(PlayControlsTest, PressedArrowsBounceInPlaceWithoutReachingOverEachOther) {
  Open();
  ASSERT_TRUE(UntilRunning());
  using Platform::UI::RectTransform;
  // The drawn face's left and right edges on the screen.
  const auto screenRect = [](Platform::Engine::SceneObject* object) {
    // Measures the graphic root, since that is the part that is drawn and scaled; the button's own
    // rectangle could stay still while the face grows.
    const RectTransform& rect = *object->GetComponent<ButtonInterface>()->GraphicRoot();
    const auto local = rect.GetRect();
    const auto low = rect.LocalPointToScreen({local.x, local.y});
    const auto high = rect.LocalPointToScreen({local.x + local.width, local.y + local.height});
    // The corners are sorted, so a face drawn mirrored still gives its left edge first.
    return std::pair{std::min(low.x, high.x), std::max(low.x, high.x)};
  };
  Platform::Engine::SceneObject* left = page->LeftArrowButton()->GameObject();
  Platform::Engine::SceneObject* right = page->RightArrowButton()->GameObject();
  const auto [restLow, restHigh] = screenRect(left);
  const auto [rightRestLow, rightRestHigh] = screenRect(right);
  // The faces must be apart at rest, or the check in the loop would say nothing about the bounce.
  ASSERT_LT(restHigh, rightRestLow);
  float widest = restHigh - restLow;
  // Both pressed, then released in one frame: both bounce at once.
  ScriptedInput::BeginTouch(1, Centre(left));
  ScriptedInput::BeginTouch(2, Centre(right));
  // Frames 0 to 19 hold both arrows, frame 20 releases them together, and the remaining 39 leave
  // time for the bounce.
  for (int i = 0; i < 60; ++i) {
    if (i == 20) {
      ScriptedInput::EndTouch(1);
      ScriptedInput::EndTouch(2);
    }
    Frames(1, frame);
    const auto [low, high] = screenRect(left);
    const auto [rightLow, rightHigh] = screenRect(right);
    widest = std::max(widest, high - low);
    EXPECT_LT(high, rightLow) << "frame " << i;
    EXPECT_NEAR((low + high) / 2, (restLow + restHigh) / 2, 0.5f) << "it scales about its centre, frame " << i;
    EXPECT_NEAR((rightLow + rightHigh) / 2, (rightRestLow + rightRestHigh) / 2, 0.5f) << "frame " << i;
  }
  // Guards the loop above: if nothing animated, its checks would all pass. The face must have
  // grown by more than one unit over its resting width.
  EXPECT_GT(widest, restHigh - restLow + 1.0f) << "the release bounce played";
}

TEST_F(PlayControlsTest, TheKeyboardPlaysBesideTheButtons) {
  Open();
  ASSERT_TRUE(UntilRunning());
  using Key = Platform::UI::Key;
  // A queued event takes effect in a later frame, so a frame has to run before the input is read.
  const auto queue = [](Key key, bool down) {
    Platform::UI::InputEvent event;
    event.type = down ? Platform::UI::InputEvent::Type::KeyDown : Platform::UI::InputEvent::Type::KeyUp;
    event.key = key;
    Platform::UI::Input::Queue(event);
  };
  queue(Key::A, true);
  queue(Key::Space, true);
  Frames(1, frame);
  EXPECT_TRUE(Input().left && Input().up);
  EXPECT_FALSE(Input().right);
  // The release of A and the press of D arrive in the same frame, and both must count: left goes
  // off as right comes on.
  queue(Key::A, false);
  queue(Key::D, true);
  Frames(1, frame);
  EXPECT_TRUE(Input().right);
  EXPECT_FALSE(Input().left);
}

TEST_F(PlayControlsTest, TheLevelHandlingFlagsShowTheirControlsWhenThePlayStarts) {
  struct Case {
    std::uint16_t flags;
    bool quit, restart, pause, deaths, collectables;
  };
  bool first = true;
  // The numbers are sums of bits. 30 is 16 + 8 + 4 + 2, lacks 1, and loses the quit button alone.
  // 13 is 8 + 4 + 1, lacks 16 and 2, and loses restart and pause.
  for (const Case c : {Case{PlayManager::ALL, true, true, true, true, true}, Case{30, false, true, true, true, true},
                       Case{13, true, false, false, true, true}}) {
    SCOPED_TRACE(c.flags);
    // Set before the play begins, because the controls are shown or hidden when it starts.
    PlayManager::SetLevelHandlingState(c.flags);
    // The page is opened once; the later cases replay on the page that is already there, which
    // also shows that controls hidden by one case can come back.
    if (first) {
      Open();
    } else {
      Replay();
    }
    first = false;
    ASSERT_TRUE(UntilRunning());
    EXPECT_EQ(page->QuitButton()->ActiveSelf(), c.quit);
    EXPECT_EQ(page->RestartGameButtonHolder()->ActiveSelf(), c.restart);
    EXPECT_EQ(page->PauseMenuButtonHolder()->ActiveSelf(), c.pause);
    EXPECT_EQ(page->DeathDisplayHolder()->ActiveSelf(), c.deaths);
    EXPECT_EQ(page->CollectableHolder()->ActiveSelf(), c.collectables);
    // Leaves the play, so the next case starts one of its own and applies its flags.
    page->QuitGameInstant(true);
    Frames(2, frame);
  }
}

// The same focus loss is sent twice, once during the intro and once while the play runs. It may
// open the menu and pause the session in the second case alone.
TEST_F(PlayControlsTest, LosingFocusOpensThePauseMenuOnlyOnceThePlayRuns) {
  Open();
  Frames(10, frame);
  Platform::Engine::FrameDriver::NotifyApplicationFocus(false);
  Frames(5, frame);
  EXPECT_FALSE(Menu().IsShowing()) << "no game runs during the intro";
  Platform::Engine::FrameDriver::NotifyApplicationFocus(true);
  ASSERT_TRUE(UntilRunning());
  Platform::Engine::FrameDriver::NotifyApplicationFocus(false);
  Frames(1, frame);
  EXPECT_TRUE(Menu().IsShowing());
  EXPECT_TRUE(Session().IsPaused());
  Platform::Engine::FrameDriver::NotifyApplicationFocus(true);
  // Resuming has to undo both effects of the focus loss: the open menu and the paused session.
  Menu().resumeButton.Get()->TriggerClickEvent();
  EXPECT_FALSE(Menu().IsShowing());
  EXPECT_FALSE(Session().IsPaused());
}

TEST_F(PlayControlsTest, AnApplicationPauseSendsGamePauseOutsideTheEditorOnly) {
  Open();
  ASSERT_TRUE(UntilRunning());
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);
  EXPECT_NE(Event("game_pause"), nullptr);
  EXPECT_TRUE(Menu().IsShowing());
  EXPECT_TRUE(Menu().skipButton.Get()->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Menu().quitButton.Get()->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Menu().quitInEditorButton.Get()->GetSceneObject().ActiveSelf());
  // Ends the first play before the editor scene is entered for the second half.
  page->QuitGameInstant(true);

  ASSERT_TRUE(EnterEditor());
  // The first half has already sent a "game_pause". Left in the list, it would be found by the
  // check that the editor sends none.
  online->events.clear();
  reported.clear();
  ForgetLevel();
  LoadLevel();
  page->Set(project.get(), true, false, false, nullptr, nullptr);
  page->GoTo(std::make_shared<GraphicalInterface::ReportCallback>([this](State state) { reported.push_back(state); }),
             nullptr);
  ASSERT_TRUE(UntilRunning());
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);
  EXPECT_EQ(Event("game_pause"), nullptr);
  EXPECT_TRUE(Menu().IsShowing()) << "the menu still opens";
  EXPECT_FALSE(Menu().skipButton.Get()->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Menu().quitButton.Get()->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Menu().quitInEditorButton.Get()->GetSceneObject().ActiveSelf());
  Menu().quitInEditorButton.Get()->TriggerClickEvent();
  Frames(3, frame);
  EXPECT_EQ(reported, (std::vector<State>{State::SUCCESS})) << "the editor quits without confirmation";
}

TEST_F(PlayControlsTest, AStoryPlayHasNoSkipButton) {
  // Chosen before the page opens, so the whole play runs as a story play. The button for
  // restarting from the last checkpoint is hidden along with skip.
  services->playType = GraphicalInterface::PlayPageServices::PlayType::STORY;
  Open();
  ASSERT_TRUE(UntilRunning());
  page->TryDisplayPauseMenu(true);
  EXPECT_TRUE(Menu().IsShowing());
  EXPECT_FALSE(Menu().skipButton.Get()->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Menu().restartFromLastCheckpointButton.Get()->GetSceneObject().ActiveSelf());
}

// Three ways out: the page's quit button reports FAILED, the pause menu's quit reports SUCCESS
// after the dialog is confirmed, and QuitGameInstant reports SUCCESS before it returns.
TEST_F(PlayControlsTest, EachWayOfLeavingReportsTheStateAskedFor) {
  Open();
  ASSERT_TRUE(UntilRunning());
  Click(page->QuitButton());
  Frames(3, frame);
  EXPECT_EQ(reported, (std::vector<State>{State::FAILED})) << "the quit button reports FAILED";
  EXPECT_FALSE(PlayManager::IsGameRunning());

  // Emptied before each further way of leaving, so the comparison sees the state reported by that
  // one alone.
  reported.clear();
  Replay();
  ASSERT_TRUE(UntilRunning());
  page->TryDisplayPauseMenu(true);
  Menu().quitButton.Get()->TriggerClickEvent();
  auto* dialog = GraphicalInterface::Utility::GetObjectInScene<GraphicalInterface::ConfirmScreen>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->infoText.Get()->Text(), "Do you want to quit?");
  // Opening the dialog must not end the play yet; the event is expected after the confirmation.
  EXPECT_EQ(Event("game_end"), nullptr);
  Frames(30, frame);
  dialog->Confirm();
  Frames(3, frame);
  const nlohmann::ordered_json* end = Event("game_end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ((*end)["end_type"], "Exit");
  EXPECT_EQ(reported, (std::vector<State>{State::SUCCESS}));

  reported.clear();
  Replay();
  ASSERT_TRUE(UntilRunning());
  page->QuitGameInstant(true);
  EXPECT_EQ(reported, (std::vector<State>{State::SUCCESS})) << "at once, in the call";
}

TEST_F(PlayControlsTest, ThePauseMenuSwitchesFollowTheSettingsAndBindOnce) {
  Open();
  ASSERT_TRUE(UntilRunning());
  // If opening the menu bound the switches again each time, several bindings would have piled up
  // before the music switch is used.
  for (int i = 0; i < 3; ++i) {
    page->TryDisplayPauseMenu(true);
    page->TryDisplayPauseMenu(false);
  }
  page->TryDisplayPauseMenu(true);
  GraphicalInterface::ToggleInterface* music = Menu().musicToggle.Get();
  ASSERT_TRUE(music->IsOn());
  int heard = 0;
  // The qualified name selects the event declared by the base Toggle.
  music->Toggle::OnValueChanged().Add([&heard](bool) { ++heard; });
  music->SetIsOn(false);
  EXPECT_EQ(heard, 1);
  // The default of 1 stands for a missing value, so reading 0 proves that the switch wrote the
  // setting.
  EXPECT_EQ(PlayerPrefs::GetLocalValue(GraphicalInterface::AudioManager::MUSICKEY, 1), 0);
  page->TryDisplayPauseMenu(false);
  Menu().Show(true, nullptr);
  EXPECT_FALSE(music->IsOn()) << "the switch reflects the stored setting";
}

// Listeners are kept by owner and signal name. A signal calls the ones registered for its name and
// drops them, so the second "Open" finds nobody.
TEST_F(PlayControlsTest, SignalListenersAreOneShotAndTheLevelIsAttachedOnce) {
  Play::Project& level = LoadLevel();
  std::vector<std::string> heard;
  SignalProjectManager::RegisterOnSignal(
      this, [&heard](std::uint32_t id) { heard.push_back("a" + std::to_string(id)); }, "Open");
  // The address of `heard` serves merely as a second owner, distinct from `this`, so both
  // registrations for "Open" stand side by side.
  SignalProjectManager::RegisterOnSignal(
      &heard, [&heard](std::uint32_t id) { heard.push_back("b" + std::to_string(id)); }, "Open");
  SignalProjectManager::RegisterOnSignal(
      this, [&heard](std::uint32_t) { heard.push_back("gone"); }, "Close");
  // Removes this owner's "Close" and leaves its "Open" alone, as "a7" shows below.
  SignalProjectManager::UnRegisterOnSignal(this, "Close");
  SignalProjectManager::SetProject(level);
  SignalProjectManager::SetProject(level);
  level.SendSignal("Open", 7);
  level.SendSignal("Open", 8);
  level.SendSignal("Close", 9);
  EXPECT_EQ(heard, (std::vector<std::string>{"a7", "b7"}));

  SignalProjectManager::RegisterOnSignal(
      this, [&heard](std::uint32_t) { heard.push_back("late"); }, "Open");
  GraphicalInterface::SceneHandler::GoToScene(SceneIndex::EDIT, {}, {},
                                              GraphicalInterface::LoadingScreenManager::LoadingType::FULLSCREEN, false);
  // The change of scene takes some frames, so the signal is sent only after the new scene is
  // current.
  ASSERT_TRUE(FramesUntil([] { return GraphicalInterface::SceneHandler::CurrentSceneIndex() == SceneIndex::EDIT; }));
  level.SendSignal("Open", 10);
  EXPECT_EQ(heard.size(), 2u) << "a scene change drops every listener";
}

// Three reports, 3, 3 and 2, give three broadcasts, but the listeners hear 3 and 2, because a
// repeated value is not passed on to them.
TEST_F(PlayControlsTest, TheSameHealthTwiceCallsTheListenersOnceAndBroadcastsTwice) {
  std::vector<int> heard;
  int broadcasts = 0;
  HealthManager::SetEventBroadcast([&broadcasts](const char* event) {
    EXPECT_STREQ(event, "HEALTHCHANGED");
    ++broadcasts;
  });
  HealthManager::RegisterOnHealthChanged([&heard](int health) { heard.push_back(health); });
  HealthManager::OnHealthChanged(3);
  HealthManager::OnHealthChanged(3);
  HealthManager::OnHealthChanged(2);
  EXPECT_EQ(heard, (std::vector<int>{3, 2}));
  EXPECT_EQ(broadcasts, 3);
  EXPECT_EQ(HealthManager::GetCurrentHealth(), 2);
  HealthManager::ClearCallbacks();
  HealthManager::OnHealthChanged(1);
  EXPECT_EQ(heard.size(), 2u);
  // The broadcast refers to a local of this test while HealthManager keeps it in static state, so
  // it has to be removed before the test returns.
  HealthManager::SetEventBroadcast(nullptr);
}

}  // namespace
}  // namespace PlayPageTest
