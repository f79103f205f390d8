// The tooltip's typing, the screen blocker's grow and shrink, and the
// screen pokes' lifetime, docking and errors, on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/ScreenBlockerInterface.h"
#include "widgets/support/OverlayFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Vector2;

// Gives each test a fresh tooltip built from the standard template. Set starts the typing, and
// frames of letterTime advance it one letter at a time.
class TooltipTest : public OverlayFixture {
protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    tooltip = &Make<TooltipInterface>(OverlayTemplates::standardToolTip);
  }
  std::string Shown() const { return tooltip->textDescription->Text(); }

  TooltipInterface* tooltip = nullptr;
};

TEST_F(TooltipTest, TheHeaderShowsAtOnceAndTheDescriptionTypesInBeforeTheCallback) {
  int finished = 0;
  tooltip->Set("Jump", "Tap é", [&finished] { ++finished; });
  EXPECT_EQ(tooltip->textHeader->Text(), "Jump");
  // The first letter is there before any frame has run, so the five-letter text needs only four
  // more steps.
  EXPECT_EQ(Shown(), "T");
  // A letter is a whole character, never half of one.
  std::vector<std::string> seen;
  // The loop stops on the frame that runs the callback. That is the fifth, one letterTime after
  // the last letter, which is why the full text is seen twice.
  for (int i = 0; i < 10 && finished == 0; ++i) {
    Frames(1, TooltipInterface::letterTime);
    seen.push_back(Shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Ta", "Tap", "Tap ", "Tap é", "Tap é"}));
  EXPECT_EQ(finished, 1);
}

TEST_F(TooltipTest, AnEmptyDescriptionCallsBackAtOnceWithTheLabelEmpty) {
  // Leftover text, so that the empty label at the end proves Set cleared it.
  tooltip->textDescription->SetText("old");
  int finished = 0;
  tooltip->Set("Header", "", [&finished] { ++finished; });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(TooltipTest, ASecondSetStopsTheFirstTypingWhoseCallbackNeverRuns) {
  int first = 0;
  int second = 0;
  tooltip->Set("One", "A long description", [&first] { ++first; });
  // Leaves the first description partly typed, so the second Set has a running routine to stop.
  Run(0.1, 0.02);
  tooltip->Set("Two", "Hi", [&second] { ++second; });
  EXPECT_EQ(tooltip->Header(), "Two");
  // Long enough for "Hi" to finish, and for letters of the first text to show up in the label if
  // its typing were still running.
  Run(1.0, 0.02);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Shown(), "Hi");
}

// The blocker's size is read from its root's anchors: (0, 0) to (1, 1) covers the whole parent,
// and both at (0.5, 0.5) means shrunk to a point in the middle.
class BlockerTest : public OverlayFixture {
protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    blocker = &Make<ScreenBlockerInterface>(OverlayTemplates::screenBlocker);
  }
  Vector2 Min() const { return blocker->rootObj->AnchorMin(); }
  Vector2 Max() const { return blocker->rootObj->AnchorMax(); }

  ScreenBlockerInterface* blocker = nullptr;
};

TEST_F(BlockerTest, ContractingAnInactiveBlockerCallsBackAtOnce) {
  ASSERT_FALSE(blocker->GetActiveState());
  int finished = 0;
  // With nothing to shrink, the callback runs inside the call; no frame is stepped before the
  // check.
  blocker->ContractAndDeactivate([&finished] { ++finished; });
  EXPECT_EQ(finished, 1);
}

TEST_F(BlockerTest, ActivatingExpandsAndContractingCallsBackBeforeSwitchingOff) {
  // Switching the blocker on is enough to start it growing, without a call to Expand. The 0.3 s
  // that follow outlast the growth.
  blocker->SetActive(true);
  Run(0.3, 0.05);
  EXPECT_TRUE(Near(Min(), {0, 0}) && Near(Max(), {1, 1}));
  std::vector<bool> activeWhenCalled;
  // Records the state at the moment of the call. One entry of true, with the blocker off right
  // after the loop, shows that it switches off in the same frame, after the callback.
  blocker->ContractAndDeactivate([&] { activeWhenCalled.push_back(blocker->GetActiveState()); });
  int frames = 0;
  while (activeWhenCalled.empty() && frames < 20) {
    Frames(1, 0.05);
    ++frames;
  }
  // About 0.25 s: five or six steps of 0.05 s.
  EXPECT_GE(frames, 5);
  // The sixth step allows for rounding, as five times 0.05 may add up to just under 0.25.
  EXPECT_LE(frames, 6);
  EXPECT_EQ(activeWhenCalled, std::vector<bool>{true});
  EXPECT_FALSE(blocker->GetActiveState());
  EXPECT_TRUE(Near(Min(), {0.5f, 0.5f}) && Near(Max(), {0.5f, 0.5f}));
}

TEST_F(BlockerTest, AnExpandDuringAContractCarriesOnFromTheCurrentAnchors) {
  blocker->SetActive(true);
  Run(0.3, 0.05);
  int contracted = 0;
  blocker->ContractAndDeactivate([&contracted] { ++contracted; });
  // Two frames of a shrink that takes about 0.25 s. An even slide would have the lower anchor near
  // 0.5 * 0.1 / 0.25 = 0.2; the wide bounds below only require that it is clearly between the two
  // ends.
  Run(0.1, 0.05);
  const Vector2 midMin = Min();
  ASSERT_GT(midMin.x, 0.05f);
  ASSERT_LT(midMin.x, 0.45f);
  int expanded = 0;
  blocker->Expand([&expanded] { ++expanded; });
  // Expand itself moves nothing, so there is no jump to either end; the next frame begins to grow
  // from where the shrink had got to.
  EXPECT_TRUE(Near(Min(), midMin));
  Frames(1, 0.05);
  EXPECT_LT(Min().x, midMin.x);
  Run(0.3, 0.05);
  // The interrupted shrink drops its callback for good, and it doesn't switch the blocker off
  // later.
  EXPECT_EQ(contracted, 0);
  EXPECT_EQ(expanded, 1);
  EXPECT_TRUE(blocker->GetActiveState());
  EXPECT_TRUE(Near(Min(), {0, 0}) && Near(Max(), {1, 1}));
}

class PokeTest : public OverlayFixture {
protected:
  using Kind = ScreenPokeManager::GraphicType;

  void SetUp() override {
    OverlayFixture::SetUp();
    MakeManagers();
  }
  // Looks the kind up with at(), which throws for a missing entry, so it can't be used for a kind
  // whose graphic has been erased.
  ScreenPokeGraphic& Poke(Kind kind) { return *pokeManager->graphicDictionary.at(kind); }
  bool Active(Kind kind) { return Poke(kind).GetSceneObject().ActiveSelf(); }
};

TEST_F(PokeTest, PokesStartHiddenAndShowingOneDocksItInWithItsSound) {
  for (const auto& [kind, poke] : pokeManager->graphicDictionary) EXPECT_FALSE(poke->GetSceneObject().ActiveSelf());
  ScreenPokeManager::Show(Kind::StoryMode_ChaptersComingSoon);
  EXPECT_TRUE(Active(Kind::StoryMode_ChaptersComingSoon));
  EXPECT_EQ(sounds, std::vector<std::string>{"UI_Next_Page"});
  // Time enough for the docking to end; the poke was already active, and its sound played, before
  // the first frame.
  Run(0.6, 0.05);
  const ScreenPokeGraphic& poke = Poke(Kind::StoryMode_ChaptersComingSoon);
  EXPECT_TRUE(Near(poke.dockingPart->AnchorMin(), {poke.dockingPartOpenAnchors.x, poke.dockingPartOpenAnchors.y}));
}

TEST_F(PokeTest, ShowingAShownKindKeepsItAndRestartsItsLifetime) {
  const Kind kind = Kind::WorkshopKeeper_TryLevel;
  ScreenPokeManager::Show(kind);
  Run(3.0, 0.05);
  // Without a restart the first lifetime of 5 s, plus about 0.65 s to dock out and switch off,
  // would have hidden the poke before the 6 s mark checked next.
  ScreenPokeManager::Show(kind);
  EXPECT_TRUE(Active(kind));
  Run(3.0, 0.05);  // 6 s after the first show
  EXPECT_TRUE(Active(kind));
  Run(2.65, 0.05);  // 5 s after the second, plus the dock out and 0.1 s
  EXPECT_FALSE(Active(kind));
}

TEST_F(PokeTest, AnInstantHideIsInactiveAtOnceAndAnAnimatedOneAfterTheDockTimeAndATenth) {
  const Kind kind = Kind::Ahundis_Sniff;
  ScreenPokeManager::Show(kind);
  Run(1.0, 0.05);
  Poke(kind).Hide(true);
  EXPECT_FALSE(Active(kind));

  ScreenPokeManager::Show(kind);
  Run(1.0, 0.05);
  Poke(kind).Hide(false);
  // Just short of the switch-off, which comes a tenth of a second after the dock time; the further
  // 0.1 s takes the total to 0.65 s and past it.
  Run(0.55, 0.05);
  EXPECT_TRUE(Active(kind));
  Run(0.1, 0.05);
  EXPECT_FALSE(Active(kind));
}

TEST_F(PokeTest, AfterASceneUnloadEveryPokeIsHiddenAndInactive) {
  ScreenPokeManager::Show(Kind::WorkshopKeeper_CompleteLevel);
  ScreenPokeManager::Show(Kind::StoryMode_ChapterNotCompleted);
  Run(0.3, 0.05);
  // Called directly and checked without a frame in between: the hide is instant and also puts the
  // docking parts back at their closed anchors, including those of pokes that weren't shown.
  pokeManager->OnSceneUnloaded();
  for (const auto& [kind, poke] : pokeManager->graphicDictionary) {
    EXPECT_FALSE(poke->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(
        Near(poke->dockingPart->AnchorMin(), {poke->dockingPartClosedAnchors.x, poke->dockingPartClosedAnchors.y}));
  }
  // Their pending hides no longer fire later on.
  Run(6.0, 0.1);
  EXPECT_FALSE(Active(Kind::WorkshopKeeper_CompleteLevel));
}

TEST_F(PokeTest, AKindWithoutAGraphicLogsItsName) {
  pokeManager->graphicDictionary.erase(Kind::Ahundis_Sniff);
  ScreenPokeManager::Show(Kind::Ahundis_Sniff);
  // Looks for the message inside the whole log text, so other lines may surround it. Show reports
  // the missing graphic without throwing and plays no sound.
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.ScreenPokeManager: Null graphic. Ahundis_Sniff"),
            std::string::npos);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
