// The story map on the manual clock: which page turn plays for which
// chapter, the first-entry effects, the leave and enter steps run once per
// turn, the locked look with its dimmed colours, the path over the reached
// spots, the avatar's placement and walk, a chapter without artwork, and
// a state stuck at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/browsing/StoryModeChapterDisplay.h"
#include "front_end/browsing/StoryPageTemplate.h"
#include "front_end/support/StoryFixture.h"
#include "platform/ui/Controls.h"

namespace RewardTest {
namespace {

namespace UI = Platform::UI;
using GI::StoryModeChapterDisplay;

// Drives the chapter display directly, without the story page around it. The tests pass the
// chapter index, then the highest open and the highest beaten level, with -1 for none, then the
// enter step and the leave step.
class StoryModeChapterDisplayTest : public StoryModeFixture {
protected:
  // The story has to be loaded before the display is built and started, and StartUp and Init both
  // run before any chapter is asked for. A failed base set-up ends here, as there would be nothing
  // to build on.
  void SetUp() override {
    StoryModeFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadStory();
    ASSERT_TRUE(StoryModeManager::IsInitialized());
    canvas = &UI::Controls::CreateCanvas("Story").GetSceneObject();
    display = &GI::StoryPageTemplate::BuildChapterDisplay(*canvas);
    display->StartUp();
    display->Init();
  }

  std::string State() const { return display->pageAnimator->Get().CurrentState(); }
  // Past the page turn's leaving and entering states.
  static void Turn() { Wait(0.8); }
  // A missing spot counts as the origin, so a test fails on the distance instead of crashing on
  // null.
  static UI::Vector3 At(UI::RectTransform* spot) { return spot ? spot->Position() : UI::Vector3{}; }
  // Distance on the page alone; depth is left out because it does not matter to where the avatar
  // appears.
  static float Apart(UI::Vector3 a, UI::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  GI::StoryModeChapterGraphic& Graphic(int index) { return *display->graphicDict.at(index); }
  // Looks through all the sounds recorded so far, so a test interested in one step has to clear
  // the list before it.
  bool Played(const std::string& sound) const { return std::find(sounds.begin(), sounds.end(), sound) != sounds.end(); }

  Platform::Engine::SceneObject* canvas = nullptr;
  StoryModeChapterDisplay* display = nullptr;
};

TEST_F(StoryModeChapterDisplayTest, ThePageTurnFollowsTheDirectionAndItsStepsRunOncePerTurn) {
  std::vector<std::string> steps;
  // Builds a step that writes its own name down. The name is copied into the step, because the
  // step runs later, when this call has long returned.
  const auto note = [&steps](std::string what) { return [&steps, what] { steps.push_back(what); }; };
  // The enter step is passed before the leave step, yet the leave step runs first, as the order of
  // the notes shows after the turn.
  ASSERT_TRUE(display->DisplayChapter(0, 0, -1, note("enter 0"), note("leave 0")));
  EXPECT_EQ(State(), StoryModeChapterDisplay::firstEnterState);
  EXPECT_TRUE(Played(StoryModeChapterDisplay::firstEnterSound));
  for (const auto& effect : display->firstTimeEnterEffects) EXPECT_TRUE(effect->ActiveSelf());
  Turn();
  EXPECT_EQ(steps, (std::vector<std::string>{"leave 0", "enter 0"}));
  EXPECT_EQ(display->chapterNameTexts[0]->Text(), "Meadow");
  EXPECT_TRUE(Played(StoryModeChapterDisplay::enterSound));
  EXPECT_TRUE(Graphic(0).graphicRoot->ActiveSelf());
  EXPECT_FALSE(Graphic(1).graphicRoot->ActiveSelf());

  // Each case starts from the chapter the one before it left: 0 to 1 leaves to the right, 1 to 0
  // leaves to the left, and 0 to 0 has no direction and enters directly.
  const struct {
    int chapter;
    const char* state;
  } turns[] = {{1, StoryModeChapterDisplay::leaveRightState},
               {0, StoryModeChapterDisplay::leaveLeftState},
               {0, StoryModeChapterDisplay::directEnterState}};
  for (const auto& turn : turns) {
    steps.clear();
    display->DisplayChapter(turn.chapter, -1, -1, note("enter"), note("leave"));
    // Read before any time passes, so this is the state the request itself chose.
    EXPECT_EQ(State(), turn.state) << turn.chapter;
    Turn();
    // A second wait well past the turn: a step that ran again late would add a third note.
    Turn();
    EXPECT_EQ(steps, (std::vector<std::string>{"leave", "enter"})) << turn.state;
    EXPECT_TRUE(Graphic(turn.chapter).graphicRoot->ActiveSelf());
  }
}

TEST_F(StoryModeChapterDisplayTest, ALockedChapterShowsTheLockedMarksDimmedColoursAndNoAvatar) {
  // Chapter 0 is shown first so that the locked chapter arrives by a page turn and not by the
  // first-entry effects.
  display->DisplayChapter(0, 0, -1, {}, {});
  Turn();
  display->DisplayChapter(1, -1, -1, {}, {});
  Turn();
  Wait(0.6);  // the colours' tween
  for (const auto& mark : display->chapterLockedIndications) EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_FALSE(display->Character().IsShown());
  // The dimmed colour is measured against the chapter's own base colour: a red of 0.8 should end
  // near 0.52, which is 0.65 times as much.
  const UI::Color base = Graphic(1).BaseColor();
  for (const auto& graphic : display->chapterColorChangeGraphics) {
    const UI::Color shown = graphic->GetColor();
    EXPECT_NEAR(shown.r, base.r * 0.65f, 0.01f);
    EXPECT_NEAR(shown.g, base.g * 0.65f, 0.01f);
    EXPECT_NEAR(shown.b, base.b * 0.65f, 0.01f);
  }
  beaten = {"m/1", "m/2", "m/3"};
  // Shows the same chapter again, now with its first level open instead of none, so the marks and
  // the dimming have to be taken back and not merely left unset.
  display->DisplayChapter(1, 0, -1, {}, {});
  Turn();
  Wait(0.6);
  for (const auto& mark : display->chapterLockedIndications) EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_NEAR(display->chapterColorChangeGraphics[0]->GetColor().r, base.r, 0.01f) << "the full colour once open";
}

TEST_F(StoryModeChapterDisplayTest, ThePathRunsOverTheSpotsUpToTheOneAfterTheHighestBeaten) {
  // A fourth node and spot, so that the bound by the spot count is not what ends the path.
  GI::StoryModeChapterGraphic& meadow = Graphic(0);
  // Spots and nodes are matched by index, so both lists grow together.
  meadow.levelSpots.emplace_back(&UI::RectTransform::CreateObject("Spot3", meadow.levelSpotsHolder.Get()));
  display->levelInterfaceList.emplace_back(&UI::RectTransform::CreateObject("Node3", display->levelHolder.Get())
                                                .GetSceneObject()
                                                .AddComponent<GI::StoryModeLevelInterface>());
  // The highest beaten level is index 2, so the path goes on to index 3: four spots, 0 to 3.
  display->DisplayChapter(0, 2, 2, {}, {});
  const auto& path = display->pathDisplayer->PathObjects();
  ASSERT_EQ(path.size(), 4u);
  // Compares the objects themselves, which checks the order along the path as well as the number.
  for (std::size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i].Get(), meadow.levelSpots[i].Get()) << i;

  // Coming after a full path, this also checks that the old spots are cleared and the path object
  // is switched off.
  display->DisplayChapter(0, 0, -1, {}, {});
  EXPECT_TRUE(display->pathDisplayer->PathObjects().empty()) << "nothing beaten, no path";
  EXPECT_FALSE(display->pathDisplayer->GetSceneObject().ActiveSelf());
}

TEST_F(StoryModeChapterDisplayTest, TheAvatarStandsOnTheVictorySpotOfABeatenChapterAndWalksIntoAnUnbeatenOne) {
  beaten = {"m/1", "m/2", "m/3"};
  display->DisplayChapter(0, 2, 2, {}, {});
  EXPECT_TRUE(display->Character().IsShown()) << "placed at once, no walk";
  Wait(0.1);
  // Measured once soon after the request and again after the turn; the avatar has to stand on the
  // spot both times, so a walk starting in between would show.
  EXPECT_LT(Apart(display->Character().Position(), At(Graphic(0).CharacterVictoryPos())), 1.0f);
  Turn();
  EXPECT_LT(Apart(display->Character().Position(), At(Graphic(0).CharacterVictoryPos())), 1.0f);

  // Cleared so that the landing sound checked at the end can only come from this walk.
  sounds.clear();
  display->DisplayChapter(1, 1, 0, {}, {});
  EXPECT_FALSE(display->Character().IsShown()) << "hidden while the old page leaves";
  // The walk starts with the entering state, from the chapter's start spot.
  ASSERT_TRUE(FramesUntil([this] { return display->Character().IsShown(); }, 120));
  // The limit is 80 and not 1 because the avatar may already have moved a little by the frame in
  // which it is first seen.
  EXPECT_LT(Apart(display->Character().Position(), At(Graphic(1).CharacterStartWorldPosition())), 80.0f);
  Wait(0.8);
  // The highest beaten level is index 0, so the avatar heads for the node after it, index 1.
  GI::StoryModeLevelInterface* second = display->GetLevelInterfaceList()[1];
  EXPECT_LT(Apart(display->Character().Position(), At(second->CharacterWorldIdlePos())), 1.0f);
  EXPECT_TRUE(Played(StoryModeChapterDisplay::CharacterHandler::landSound));
}

TEST_F(StoryModeChapterDisplayTest, AChapterWithoutArtworkIsLoggedAndRefusedWithoutQuitting) {
  TestSupport::LogCapture log;
  EXPECT_FALSE(display->DisplayChapter(5, 0, -1, {}, {}));
  EXPECT_EQ(
      log.Count(std::string(StoryModeChapterDisplay::className) + StoryModeChapterDisplay::missingChapterText + "5."),
      1u);
  EXPECT_TRUE(errors.empty()) << "no error dialog, no quitting";
  // Still -1 as before any chapter was shown: the refused request must not become the current
  // chapter.
  EXPECT_EQ(display->CurrentChapterIndex(), -1);
  // These two can be called with an index directly, without passing the check in DisplayChapter,
  // so they have to put up with a missing chapter themselves.
  display->UpdateChapterByIndex(5);
  display->SetChapterActive(5);
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoryModeChapterDisplayTest, MissingSpotsOfAShippedArtworkStayFatal) {
  // Unlike a chapter with no artwork at all, this one has artwork with fewer spots than it needs,
  // and that is reported as fatal instead of being logged and skipped.
  Graphic(0).levelSpots.pop_back();
  display->DisplayChapter(0, 0, -1, {}, {});
  EXPECT_EQ(errors, std::vector<std::string>{std::string("fatal ") + StoryModeChapterDisplay::missingSpotsText});
}

TEST_F(StoryModeChapterDisplayTest, AStateStuckAtItsEndRunsTheActionsAddedSinceAfterOneSecondWithAnError) {
  // A leaving state that never goes on.
  auto controller = std::make_shared<UI::AnimatorController>();
  // Two states without a transition between them: once the 0.2 s leaving clip is over, the
  // animator stays in it. No entering state exists either.
  controller->parameters.push_back({StoryModeChapterDisplay::CANCONTINUEKEY, UI::AnimatorParameterType::Bool, 0.0f});
  controller->states.push_back({"Idle", {"Idle", 0.0f, false, {}}, 1.0f, ""});
  controller->states.push_back({StoryModeChapterDisplay::leaveRightState, {"Leave", 0.2f, false, {}}, 1.0f, ""});
  controller->defaultState = "Idle";
  display->pageAnimator = &canvas->AddComponent<GI::UIAnimator>(controller);
  // The old behaviours belong to the states of the replaced animator; just the leaving state is
  // watched from here on.
  display->stateBehaviors.clear();
  display->stateBehaviors.emplace(
      StoryModeChapterDisplay::leaveRightState,
      GI::StoryModeChapterStateBehavior(GI::StoryModeChapterStateBehavior::StateType::LeavingChapter));
  // Makes chapter 0 the current one, so that the next request leaves to the right. The two calls
  // after it run whatever steps are still waiting, because this animator has no entering state
  // that would do so.
  display->DisplayChapter(0, -1, -1, {}, {});
  display->TryInvokeOnLeftChapter();
  display->TryInvokeOnEnterChapter();

  std::vector<std::string> steps;
  display->DisplayChapter(1, -1, -1, {}, [&steps] { steps.push_back("left"); });
  ASSERT_EQ(State(), StoryModeChapterDisplay::leaveRightState);
  // Past 0.19 s, which is 95 % of the 0.2 s clip, so the leave step has run although the state
  // itself never ends.
  Wait(0.3);
  EXPECT_EQ(steps, std::vector<std::string>{"left"}) << "at 95 % of the clip";
  // A second request while the state hangs: its Direct_Enter does not exist here.
  display->DisplayChapter(1, -1, -1, {}, [&steps] { steps.push_back("again"); });
  TestSupport::LogCapture log;
  const std::string stuck =
      std::string(GI::StoryModeChapterStateBehavior::className) + GI::StoryModeChapterStateBehavior::stuckText;
  // At 0.6 s after the second request its step is still waiting, and at 1.2 s it has run; the
  // one-second limit lies between the two checks.
  Wait(0.6);
  EXPECT_EQ(steps.size(), 1u);
  Wait(0.6);
  EXPECT_EQ(steps, (std::vector<std::string>{"left", "again"}));
  // Counted at the end, so a state that keeps hanging must not log the error again each frame.
  EXPECT_EQ(log.Count(stuck), 1u);
}

}  // namespace
}  // namespace RewardTest
