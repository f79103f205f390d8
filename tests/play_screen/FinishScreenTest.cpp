// The finish screens on a running play page: the standard screen's showing
// sequence on a fixture record and the manual clock (score, stars, coins,
// statistics, rank bar, vote wait, skip), its buttons and the screen's
// variants (editor, daily, story, publish), the names of other players'
// levels, and the screen's look at fixed moments of its sequence.
#include <gtest/gtest.h>

#include <optional>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "play_screen/FinishDailyLevelScreen.h"
#include "play_screen/FinishLevelCreatorDisplay.h"
#include "play_screen/FinishLevelPerformanceDisplay.h"
#include "play_screen/FinishLevelPublishScreen.h"
#include "play_screen/FinishLevelRewardDisplay.h"
#include "play_screen/FinishLevelScreenStory.h"
#include "play_screen/FinishScreenServices.h"
#include "play_screen/support/PlayPageFixture.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace PlayPageTest {
namespace {

namespace GI = GraphicalInterface;
using CompletionState = GI::FinishLevelManager::CompletionState;
using FinishData = GI::FinishLevelManager::FinishData;
using SessionType = GI::FinishLevelManager::SessionType;
using Performance = GI::FinishLevelPerformanceDisplay;

// A level reward of a single kind, two gems. The reward display therefore fills just its first
// reward row, which the tests expect to read "+2", and leaves the second one hidden.
class OneGem final : public GI::LevelReward {
public:
  std::vector<Reward> Rewards() const override { return {{"Gem", 2}}; }
};

// Puts the finish screens on a play page under the test's control. The services the screens talk
// to are replaced by a recording that keeps a journal of calls, so a test reads the screen's
// widgets for what is shown and the journal for what was asked of the outside. Nothing opens the
// page in SetUp: a test first sets up its services, then calls Playing or PlayingInEditor.
class FinishScreenTest : public PlayPageFixture {
protected:
  void SetUp() override {
    PlayPageFixture::SetUp();
    // The raw pointer is taken before the move, because Install takes over the ownership. It stays
    // usable until TearDown installs nullptr in its place.
    auto recording = std::make_unique<GI::RecordingFinishScreenServices>();
    finish = recording.get();
    GI::FinishScreenServices::Install(std::move(recording));
    // The callback is static and shared by all finish screens, so each test starts with an empty
    // one and sets its own where it counts endings.
    GI::FinishLevelScreenBase::SetOnFinishedAnimating({});
  }
  void TearDown() override {
    // Tests install callbacks that capture their local counters by reference. Those locals are
    // gone by now, so the callback is cleared before anything else is taken down.
    GI::FinishLevelScreenBase::SetOnFinishedAnimating({});
    GI::FinishScreenServices::Install(nullptr);
    PlayPageFixture::TearDown();
  }

  // The page playing FirstSteps, its finish screens ready to be shown over it.
  void Playing() {
    Open();
    ASSERT_TRUE(UntilRunning());
  }

  // A won shared-level run: the given stars completed this run, each newly
  // unless earned before, and the coins of the level: 5 for the win and 5
  // for each new star, nothing from elsewhere.
  std::shared_ptr<FinishData> Won(std::array<bool, 3> thisRun = {true, true, true},
                                  std::array<bool, 3> before = {false, false, false}) {
    auto record = std::make_shared<FinishData>(Session(), SessionType::USERLEVEL, SharedRecord(), nullptr,
                                               "First Steps", false, 0);
    record->isBeaten = true;
    record->score = 2500;
    record->playTime = 83.4f;
    record->nrDeaths = 2;
    record->nrCollectables = 3;
    record->maxNrCollectables = 5;
    record->creatorName = "Ann";
    // The loop below adds to this count, so it has to start at zero.
    record->nrNewStars = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      record->stars[i].isCompletedThisRun = thisRun[i];
      // Having earned a star before takes precedence over completing it in this run: such a star
      // is COMPLETED, not NEWLYCOMPLETED, so it adds neither to nrNewStars nor to the coins.
      // isCompletedThisRun still records that the run completed it.
      record->stars[i].completionState = before[i]    ? CompletionState::COMPLETED
                                         : thisRun[i] ? CompletionState::NEWLYCOMPLETED
                                                      : CompletionState::NOTCOMPLETED;
      record->nrNewStars += record->stars[i].completionState == CompletionState::NEWLYCOMPLETED ? 1 : 0;
    }
    // Star 0 has to come from this run, while stars 1 and 2 also count when earned earlier. With
    // thisRun {true, false, false} and before {false, true, false}, star 2 is missing and the
    // result is false.
    record->allStarsCompleted = thisRun[0] && (thisRun[1] || before[1]) && (thisRun[2] || before[2]);
    // Three new stars give 5 + 15 = 20, one gives 10, and a win with no new star still gives 5.
    // Tests about a run that pays nothing must therefore overwrite this.
    record->totalCoinsGained = 5 + 5 * record->nrNewStars;
    record->levelOnlyCoinsGained = record->totalCoinsGained;
    // The pair is rank and XP, so the journal line for this record reads "SetRankExp 2:40 ->
    // 2:70".
    record->rankStateBeforePlay = {2, 40};
    record->rankStateAfterPlay = {2, 70};
    return record;
  }

  // The editor's play page playing FirstSteps as a play test.
  void PlayingInEditor() {
    // A failed ASSERT returns from this helper alone, not from the test that called it. Callers
    // check HasFatalFailure before they go on to use the page.
    ASSERT_TRUE(EnterEditor());
    LoadLevel();
    page->Set(project.get(), true, false, false, nullptr, nullptr);
    page->GoTo(std::make_shared<GI::ReportCallback>(), nullptr);
    ASSERT_TRUE(UntilRunning());
  }

  // The page's screen is dereferenced without a check, so the page has to be opened first.
  GI::FinishLevelScreen& Standard() const { return *page->GetFinishLevelScreen(); }
  static Performance& PerformanceOf(const GI::FinishLevelScreen& screen) { return *screen.performanceDisplay.Get(); }
  // The key names the state the star is showing: the tests meet "Off", "Ghosted" for a star earned
  // before and not completed in this run, and "On" once it has popped.
  static std::string StarKey(const GI::FinishLevelScreen& screen, int i) {
    return PerformanceOf(screen).starObjects[static_cast<std::size_t>(i)].showObject->GetCurrentKey();
  }
  static std::string StatsKey(const GI::FinishLevelScreen& screen) {
    return PerformanceOf(screen).sessionStatsShow->GetCurrentKey();
  }
  static std::string ScoreText(const GI::FinishLevelScreen& screen) { return PerformanceOf(screen).textScore->Text(); }
  static std::string CoinText(const GI::FinishLevelScreen& screen) {
    return screen.rewardDisplay->currencyRewardShower.amountText->Text();
  }
  // The key is "On" when the run brought something, and "AllRewardsCollected" when all stars were
  // earned before and there is nothing new to show.
  static std::string RewardKey(const GI::FinishLevelScreen& screen) {
    return screen.rewardDisplay->rewardShow->GetCurrentKey();
  }
  // A button that the screen does not have counts as not shown, so an EXPECT_FALSE passes for an
  // absent button as well as for a hidden one. ActiveSelf is the object's own flag and says
  // nothing of its parents.
  static bool Shown(const Platform::Engine::Handle<GI::ButtonInterface>& button) {
    return button && button->GetSceneObject().ActiveSelf();
  }
  // Calls the click handler directly, without pointer input and without looking at whether the
  // button is shown. A test that cares about that has to check Shown first.
  static void Press(const Platform::Engine::Handle<GI::ButtonInterface>& button) { button->OnClick()(); }

  // Frames until the showing has finished; the seconds it took, or -1.
  double UntilFinished(const GI::FinishLevelScreen& screen, double limit = 20.0) {
    // Time advances one frame at a time, so the result is exact to a frame. A screen that has
    // already finished gives 0, and one that passes the limit gives -1. That is why callers assert
    // a result greater than 0: it demands that the sequence was still running and then ended.
    double time = 0;
    while (!screen.FinishedShowing() && time < limit) {
      Frames(1, frame);
      time += frame;
    }
    return screen.FinishedShowing() ? time : -1.0;
  }

  // Not owned: the installed services hold the object.
  GI::RecordingFinishScreenServices* finish = nullptr;
};

// --- The count-up and the statistics ---

TEST(FinishScreenFormatTest, ThePlayTimeIsRoundedToWholeSecondsBeforeItIsSplit) {
  // Rounding has to come before the split into minutes and seconds: 59.7 becomes 60 and then
  // "01:00", where splitting first could give "00:60". Negative times are clamped to zero, and
  // minutes run on past the hour, so 3600.2 s reads "60:00".
  const std::vector<std::pair<float, std::string>> cases = {{59.7f, "01:00"}, {125.4f, "02:05"}, {59.4f, "00:59"},
                                                            {0.0f, "00:00"},  {-3.0f, "00:00"},  {3600.2f, "60:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(Performance::FormatPlayTime(seconds), text) << seconds;
}

TEST(FinishScreenFormatTest, TheCountUpNeverPassesTheScoreAndEndsOnIt) {
  const std::vector<int> steps = Performance::ScoreSteps(10000);
  // The first increments are 200, 201 and 202. Growing by one each time, 45 of them add up to 45 *
  // 200 + 990 = 9990. A 46th of 245 would overshoot to 10235, so the last step is cut to the score
  // itself.
  ASSERT_EQ(steps.size(), 46u);
  EXPECT_EQ((std::vector<int>(steps.begin(), steps.begin() + 3)), (std::vector<int>{200, 401, 603}));
  EXPECT_EQ(steps[44], 9990);
  EXPECT_EQ(steps.back(), 10000);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  // A score of 0 must still give one step, since the final figure is read from the last entry. The
  // other values check that small and uneven scores end exactly on the score too.
  for (const int score : {0, 1, 49, 50, 777, 123456}) {
    const std::vector<int> counted = Performance::ScoreSteps(score);
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back(), score);
    EXPECT_LE(*std::max_element(counted.begin(), counted.end()), score);
  }
}

// --- The showing sequence ---

TEST_F(FinishScreenTest, ARunCompletingOnlyStarZeroPopsItAfterTheWaitAndGoesStraightToTheStatistics) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  screen.Show(Won({true, false, false}), true, {});
  EXPECT_EQ(StarKey(screen, 0), "Off");
  // -1 stands for not seen yet. The loop steps by single frames and notes the first frame on which
  // each change is visible, giving up after 3 s.
  double starOn = -1, statsOn = -1, time = 0;
  while (time < 3.0 && (starOn < 0 || statsOn < 0)) {
    Frames(1, frame);
    time += frame;
    if (starOn < 0 && StarKey(screen, 0) == "On") starOn = time;
    if (statsOn < 0 && StatsKey(screen) == "On") statsOn = time;
  }
  // The count-up takes a frame a step, then 0.2 s, then the star's 0.2 s.
  const double countUp = static_cast<double>(Performance::ScoreSteps(2500).size()) * frame;
  EXPECT_NEAR(starOn, countUp + 0.4, 3 * frame);
  // Exact equality is right here: both times are read from the same running sum, so they are equal
  // when star and statistics turn on within the same frame.
  EXPECT_DOUBLE_EQ(statsOn, starOn) << "no waits for the stars not completed";
  EXPECT_EQ(StarKey(screen, 1), "Off");
  EXPECT_EQ(StarKey(screen, 2), "Off");
  EXPECT_EQ(finish->Count("EmitCoins 10"), 1);
  EXPECT_EQ(CoinText(screen), "+10") << "the run's 5 level coins and star 0's 5";
}

TEST_F(FinishScreenTest, StarsPopInTheOrderZeroTwoOneAndTheCoinLineCountsUpToTheCoinsGained) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  screen.Show(record, true, {});
  std::vector<int> order;
  // The text right after Show is the first entry, because the win's own 5 coins are on the line
  // before any star pops. After that only changes are noted, one entry for each new text.
  std::vector<std::string> coinTexts = {CoinText(screen)};
  // Ends with the third star, so the coin text for that star has to be there by the frame in which
  // it shows "On".
  while (!screen.FinishedShowing() && order.size() < 3) {
    Frames(1, frame);
    for (int i = 0; i < 3; ++i) {
      // A star stays "On" once popped, so the search in the list keeps it from being noted again
      // on later frames. What remains is the order of the pops.
      if (StarKey(screen, i) == "On" && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    }
    if (CoinText(screen) != coinTexts.back()) coinTexts.push_back(CoinText(screen));
  }
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(coinTexts, (std::vector<std::string>{"+5", "+10", "+15", "+20"})) << "the win's 5, then 5 a star";
  ASSERT_GT(UntilFinished(screen), 0.0);
  EXPECT_EQ(CoinText(screen), "+20");
  EXPECT_EQ(finish->Count("EmitCoins"), 3);
  // The bar is set, held, then let go.
  const auto at = [this](const std::string& line) {
    // Gives the position of the first matching line, or the journal's size when there is none. The
    // chain of comparisons below ends with a check against the size, so it proves that all three
    // lines are present as well as their order.
    return std::find(finish->journal.begin(), finish->journal.end(), line) - finish->journal.begin();
  };
  EXPECT_LT(at("SetRankExp 2:40 -> 2:70"), at("SetRankDoAnimate off"));
  EXPECT_LT(at("SetRankDoAnimate off"), at("SetRankDoAnimate on"));
  EXPECT_LT(at("SetRankDoAnimate on"), static_cast<std::ptrdiff_t>(finish->journal.size()));
  EXPECT_EQ(PerformanceOf(screen).timeText->Text(), "01:23");
  EXPECT_EQ(PerformanceOf(screen).nrCollectableText->Text(), "3 / 5");
  EXPECT_EQ(PerformanceOf(screen).nrDeathText->Text(), "2");
}

// The figures shown at the end are the run's own (time, rank before and
// after) and the coins the cloud credited, not what the client reckoned due.
TEST_F(FinishScreenTest, TheShownFiguresAreTheRunsAndTheCloudsCredit) {
  struct Case {
    const char* name;
    bool story;
    int due;  // the client's reckoning of the run's coins
    // The cloud's answer when the screen opens, or when it comes after the sequence.
    std::optional<int> creditAtShow, creditLater;
    float playTime;
    FinishData::RankState before, after;
    const char* coins;
    const char* time;
  };
  const std::vector<Case> cases = {
      {"shipped level, nothing paid", false, 0, 0, {}, 3.76f, {2, 40}, {2, 40}, "+0", "00:04"},
      {"story level paid less than reckoned", true, 30, 20, {}, 9.2f, {3, 10}, {3, 60}, "+20", "00:09"},
      {"shared level the cloud refused", false, 20, 0, {}, 83.4f, {2, 40}, {2, 40}, "+0", "01:23"},
      {"shared level credited after the sequence", false, 20, {}, 20, 61.0f, {1, 0}, {2, 5}, "+20", "01:01"},
  };
  Playing();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The play type is set on every pass, since the cases alternate between story and normal play
    // on the same page.
    services->playType = test.story ? GI::PlayPageServices::PlayType::STORY : GI::PlayPageServices::PlayType::NORMAL;
    GI::FinishLevelScreen& screen = test.story ? *page->GetFinishLevelScreenStory() : Standard();
    // The journal is emptied for each case, so the count of rank lines below covers this case
    // alone.
    finish->journal.clear();
    const std::shared_ptr<FinishData> record = Won();
    // The amount due differs from the credit in two of the cases, which is what tells them apart:
    // with 30 due and 20 credited, the line has to end on "+20".
    record->totalCoinsGained = test.due;
    record->levelOnlyCoinsGained = test.due;
    // An empty optional means the cloud has not answered yet. The sequence must still run to its
    // end in that case, and the credit is filled in afterwards.
    record->creditedCoins = test.creditAtShow;
    record->playTime = test.playTime;
    record->rankStateBeforePlay = test.before;
    record->rankStateAfterPlay = test.after;
    screen.Show(record, !test.story,
                test.story ? GI::FinishLevelScreen::Action([] {}) : GI::FinishLevelScreen::Action());
    ASSERT_GT(UntilFinished(screen), 0.0) << "the sequence runs to its end on frame time";
    if (test.creditLater) {
      record->creditedCoins = test.creditLater;
      // The screen is not told about the late credit. It has to pick it up from the shared record
      // while its frames go on after the sequence.
      Frames(2, frame);
    }
    EXPECT_EQ(CoinText(screen), test.coins);
    EXPECT_EQ(PerformanceOf(screen).timeText->Text(), test.time);
    const auto rank = [](FinishData::RankState state) {
      return std::to_string(state.rank) + ":" + std::to_string(state.XP);
    };
    // The rank line is expected even when nothing changed: the first case asks for "SetRankExp
    // 2:40 -> 2:40".
    EXPECT_EQ(finish->Count("SetRankExp " + rank(test.before) + " -> " + rank(test.after)), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StarKey(screen, i), "On") << i;
    // Restarts the level so that the next case opens its screen over a running game again.
    page->BeginGame(true);
    ASSERT_TRUE(UntilRunning());
  }
}

TEST_F(FinishScreenTest, TheScoreShownNeverExceedsTheRunsScoreAndOnlyItsMarksLightUp) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  record->score = 3000;
  screen.Show(record, true, {});
  int highest = 0;
  while (!screen.FinishedShowing()) {
    Frames(1, frame);
    // The text is read on each frame. A highest value of exactly 3000 shows both that no frame
    // went past the score and that the count reached it.
    highest = std::max(highest, std::stoi(ScoreText(screen)));
  }
  EXPECT_EQ(highest, 3000);
  EXPECT_EQ(ScoreText(screen), "3000");
  std::vector<std::string> marks;
  for (const auto& mark : PerformanceOf(screen).scoreShowObjectList) marks.push_back(mark->GetCurrentKey());
  EXPECT_EQ(marks, (std::vector<std::string>{"On", "Off", "Off"})) << "marks at 1000, 5000 and 10000";
}

TEST_F(FinishScreenTest, SkippingShowsTheFinalStateAndEmitsCoinsOnlyForStarsNotPoppedYet) {
  struct Case {
    double skipAfter;
    int emittedBeforeSkip;
  };
  // During the count-up, and after star 0 has popped.
  const double countUp = static_cast<double>(Performance::ScoreSteps(2500).size()) * frame;
  Playing();
  // Star 0 pops about 0.4 s after the count-up, so a skip at 0.5 s falls between its pop and the
  // next one. The first case stops after five frames, while the score is still counting.
  for (const Case& test : {Case{5 * frame, 0}, Case{countUp + 0.5, 1}}) {
    SCOPED_TRACE(test.skipAfter);
    finish->journal.clear();
    GI::FinishLevelScreen& screen = Standard();
    int finished = 0;
    // The counter belongs to this pass of the loop, so the static callback is set anew each time
    // and does not keep a reference to the counter of the pass before.
    GI::FinishLevelScreenBase::SetOnFinishedAnimating([&finished] { ++finished; });
    screen.Show(Won(), true, {});
    Run(test.skipAfter);
    ASSERT_FALSE(screen.FinishedShowing());
    EXPECT_EQ(finish->Count("EmitCoins"), test.emittedBeforeSkip);
    if (test.emittedBeforeSkip == 0) {
      EXPECT_LT(std::stoi(ScoreText(screen)), 2500) << "still counting";
    }
    Press(screen.finishAnimationButton);
    EXPECT_TRUE(screen.FinishedShowing());
    EXPECT_FALSE(screen.IsAnimating());
    EXPECT_EQ(ScoreText(screen), "2500");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StarKey(screen, i), "On") << i;
    // The total is three bursts wherever the skip falls: none before it and three at once in the
    // first case, one before it and two at once in the second.
    EXPECT_EQ(finish->Count("EmitCoins"), 3);
    EXPECT_EQ(StatsKey(screen), "On");
    EXPECT_EQ(CoinText(screen), "+20");
    EXPECT_EQ(finished, 1);
    Press(screen.finishAnimationButton);
    // Gives the stopped sequence ample time to show itself if it were still running. It would then
    // add coin bursts or reach the rank bar, which a skip leaves out.
    Run(3.0);
    EXPECT_EQ(finish->Count("EmitCoins"), 3) << "a second press and the stopped sequence do nothing";
    EXPECT_EQ(finish->Count("SetRankExp"), 0);
    EXPECT_EQ(finished, 1);
    page->BeginGame(true);
    ASSERT_TRUE(UntilRunning());
  }
}

TEST_F(FinishScreenTest, WithoutCoinsGainedTheStarsPopWithoutCoinsAndTheCoinLineReadsPlusZero) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  // All three stars are still new in this record. Only the coins are taken away, so the test
  // separates the pop of a star from its coin burst.
  record->totalCoinsGained = 0;
  record->levelOnlyCoinsGained = 0;
  record->isOwnLevel = true;
  screen.Show(record, true, {});
  while (!screen.FinishedShowing()) {
    Frames(1, frame);
    ASSERT_EQ(CoinText(screen), "+0");
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StarKey(screen, i), "On") << i;
  EXPECT_EQ(finish->Count("EmitCoins"), 0);
}

TEST_F(FinishScreenTest, StarsStartGhostedWhenEarnedBeforeAndOffWhenNeverEarned) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  // Star 0 is new, star 1 was earned before but not completed this time, and star 2 was never
  // earned. The run leaves star 1 ghosted to the end instead of turning it on.
  screen.Show(Won({true, false, false}, {false, true, false}), true, {});
  EXPECT_EQ(StarKey(screen, 0), "Off");
  EXPECT_EQ(StarKey(screen, 1), "Ghosted");
  EXPECT_EQ(StarKey(screen, 2), "Off");
  ASSERT_GT(UntilFinished(screen), 0.0);
  EXPECT_EQ(StarKey(screen, 1), "Ghosted");
  EXPECT_EQ(RewardKey(screen), "On");
}

TEST_F(FinishScreenTest, AllStarsEarnedBeforeWithNothingNewEndsOnAllRewardsCollected) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won({true, true, true}, {true, true, true});
  // Won still reckons 5 coins for the win when no star is new. With a total above zero there would
  // be something to show.
  record->totalCoinsGained = 0;
  ASSERT_TRUE(record->allStarsCompleted);
  ASSERT_EQ(record->nrNewStars, 0);
  screen.Show(record, true, {});
  ASSERT_GT(UntilFinished(screen), 0.0);
  EXPECT_EQ(RewardKey(screen), "AllRewardsCollected");
  EXPECT_EQ(finish->Count("EmitCoins"), 0);

  // A level reward is something new: it shows instead.
  record->levelReward = std::make_shared<OneGem>();
  screen.Show(record, true, {});
  ASSERT_GT(UntilFinished(screen), 0.0);
  EXPECT_EQ(RewardKey(screen), "On");
  const GI::FinishLevelRewardDisplay::RewardShower& gem = screen.rewardDisplay->levelRewardShowers[0];
  EXPECT_TRUE(gem.root->GetSceneObject().ActiveSelf());
  EXPECT_EQ(gem.amountText->Text(), "+2");
  EXPECT_FALSE(screen.rewardDisplay->levelRewardShowers[1].root->GetSceneObject().ActiveSelf());
}

TEST_F(FinishScreenTest, TheFinalStateAfterAFullSequencePopsTheStarsAgainWithoutASecondCoinBurst) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  screen.Show(record, true, {});
  ASSERT_GT(UntilFinished(screen), 0.0);
  EXPECT_EQ(finish->Count("EmitCoins"), 3);
  // Calls the performance display itself, since pressing the screen's skip button after the end
  // does nothing. The display has to remember which stars have already given their coins.
  PerformanceOf(screen).FinishAnimationInstantly(*record);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StarKey(screen, i), "On") << i;
  EXPECT_EQ(finish->Count("EmitCoins"), 3);
}

TEST_F(FinishScreenTest, TheStarsWaitForTheDailyHighlightWhenTheDailyCountChanged) {
  services->dailyLevel = true;
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  // The two counts must differ for the presentation to hold the stars back.
  record->prevCompletedDailyLevels = 1;
  record->completedDailyLevels = 2;
  screen.Show(record, true, {});
  EXPECT_EQ(finish->Count("PlayDailyAnimation 3"), 1);
  EXPECT_TRUE(GI::FinishLevelScreenBase::DoYieldAnimation());
  // The checks fall at 0.9 s, still held, at 1.3 s, when the hold has ended, and at 1.6 s, by
  // which time star 0 has popped.
  Run(0.9);
  EXPECT_EQ(StarKey(screen, 0), "Off") << "held by the presentation";
  Run(0.4);
  EXPECT_FALSE(GI::FinishLevelScreenBase::DoYieldAnimation());
  Run(0.3);
  EXPECT_EQ(StarKey(screen, 0), "On");
}

// --- The screen's buttons ---

TEST_F(FinishScreenTest, InTheEditorNoLeaderboardIsAskedForAndTheQuitToEditorButtonShows) {
  PlayingInEditor();
  if (HasFatalFailure()) return;
  for (GI::FinishLevelScreen* screen : {page->GetFinishLevelScreen(), page->GetFinishLevelScreenEditor()}) {
    const std::shared_ptr<FinishData> record = Won();
    record->sessionType = SessionType::EDITOR;
    // Only the editor's own screen gets a publishable record, as the checks on the publishable and
    // not publishable objects apply to that screen alone.
    record->canBePublished = screen == page->GetFinishLevelScreenEditor();
    screen->Show(record, false, {});
    EXPECT_TRUE(Shown(screen->quitToEditorButton));
    EXPECT_FALSE(Shown(screen->quitButton));
    EXPECT_FALSE(Shown(screen->nextButton));
    EXPECT_FALSE(Shown(screen->likeButton));
    EXPECT_FALSE(Shown(screen->shareButton));
    if (screen == page->GetFinishLevelScreenEditor()) {
      EXPECT_TRUE(screen->isPublishableObject->ActiveSelf());
      EXPECT_FALSE(screen->isNotPublishableObject->ActiveSelf());
      Press(screen->publishButton);
      EXPECT_EQ(finish->Count("ToPublishTab"), 1);
    }
    // Closes this screen before the next one is shown over the same page.
    screen->SetActive(false);
  }
  // Checked once after the loop, so it covers both screens.
  EXPECT_EQ(finish->Count("SetHighscores"), 0);
}

TEST_F(FinishScreenTest, AContestLevelOpensTheVoteDialogOnlyWhenItMayBeVotedOn) {
  services->playType = GI::PlayPageServices::PlayType::EVENT;
  // The contest's number 7 returns in the key of the vote already cast, "level-uuid 7", and in the
  // expected line for the dialog.
  finish->contest = GI::FinishScreenServices::Contest{7, GI::FinishScreenServices::ContestPhase::Submission};
  Playing();
  struct Case {
    const char* name;
    bool voted;
    bool own;
    bool opens;
  };
  // Filled in the order of the cases: voted, own, open. The comparisons after the loop rely on
  // these positions.
  std::vector<double> durations;
  for (const Case& test :
       {Case{"voted", true, false, false}, Case{"own", false, true, false}, Case{"open", false, false, true}}) {
    SCOPED_TRACE(test.name);
    finish->journal.clear();
    // Votes are cleared as well as the journal. Otherwise the vote of the first case would carry
    // over and keep the dialog shut in the last one.
    finish->voted.clear();
    if (test.voted) finish->voted.insert("level-uuid 7");
    const std::shared_ptr<FinishData> record = Won();
    record->isOwnLevel = test.own;
    Standard().Show(record, true, {});
    durations.push_back(UntilFinished(Standard()));
    EXPECT_EQ(finish->Count("OpenVoteDialog 7 level-uuid Event/VoteQuestion Event/VoteToGainReward"),
              test.opens ? 1 : 0);
    Standard().SetActive(false);
  }
  EXPECT_NEAR(durations[0], durations[1], 2 * frame) << "no wait without the dialog";
  EXPECT_NEAR(durations[2] - durations[0], 1.0, 2 * frame) << "the dialog adds 1 s";
}

TEST_F(FinishScreenTest, TheLikeButtonIsHiddenOnTheOwnLevelAndTogglesOthersLevels) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> own = Won();
  own->isOwnLevel = true;
  screen.Show(own, true, {});
  EXPECT_FALSE(Shown(screen.likeButton));
  // Toggles without the button, to show that the screen itself refuses a like on the player's own
  // level and does not rely on the button being hidden.
  screen.ToggleLikeCurrentLevel();
  EXPECT_EQ(finish->Count("ToggleLikeProject"), 0);
  EXPECT_TRUE(finish->liked.empty());

  screen.Show(Won(), true, {});
  ASSERT_TRUE(Shown(screen.likeButton));
  // The heart is a child object of the button and carries the liked state. It has to follow each
  // press, while the set of liked levels in the recording changes with it.
  Platform::Engine::SceneObject* heart =
      GI::Utility::FindGameObjectInChildren(screen.likeButton->GetSceneObject(), "Liked");
  ASSERT_NE(heart, nullptr);
  EXPECT_FALSE(heart->ActiveSelf());
  Press(screen.likeButton);
  EXPECT_TRUE(finish->liked.contains("level-uuid"));
  EXPECT_TRUE(heart->ActiveSelf());
  Press(screen.likeButton);
  EXPECT_FALSE(finish->liked.contains("level-uuid"));
  EXPECT_FALSE(heart->ActiveSelf());
}

TEST_F(FinishScreenTest, TheShareButtonShowsOnlyForASharedUserLevel) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  struct Case {
    SessionType type;
    const char* uuid;
    bool shown;
  };
  // Both conditions are needed: the session must be a user level and the level must have a uuid.
  // The last two cases each break one of them.
  for (const Case& test : {Case{SessionType::USERLEVEL, "level-uuid", true}, Case{SessionType::USERLEVEL, "", false},
                           Case{SessionType::CAMPAIGN, "level-uuid", false}}) {
    const std::shared_ptr<FinishData> record = Won();
    record->sessionType = test.type;
    record->metaData->uuid = test.uuid;
    screen.Show(record, true, {});
    EXPECT_EQ(Shown(screen.shareButton), test.shown) << test.uuid;
  }
  const std::shared_ptr<FinishData> shared = Won();
  screen.Show(shared, true, {});
  Press(screen.shareButton);
  EXPECT_EQ(finish->Count("PromptShareLevel level-uuid First Steps 1"), 1);
}

TEST_F(FinishScreenTest, ARunNotWonLogsThatLostScreensAreNotShownAndStillShows) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  // All else in the record is that of a win, so the log line depends on this flag alone.
  record->isBeaten = false;
  TestSupport::LogCapture log;
  screen.Show(record, true, {});
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.FinishLevelScreen: Lost finish screen, we don't do that.",
                           Debug::LogType::Log));
  EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());
  EXPECT_GT(UntilFinished(screen), 0.0);
}

TEST_F(FinishScreenTest, ReplayRestartsTheLevelAndQuitReportsSuccessFromThePlayPage) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  screen.Show(Won(), true, {});
  Press(screen.replayButton);
  EXPECT_FALSE(screen.GetSceneObject().ActiveSelf()) << "the restart closes the screen";
  ASSERT_TRUE(UntilRunning());
  screen.Show(Won(), true, {});
  Press(screen.quitButton);
  // Quitting takes effect through the page over time, so the report is read after a second. That
  // it holds a single SUCCESS also shows that the replay before it reported nothing.
  Run(1.0);
  EXPECT_EQ(reported,
            (std::vector<GI::ReportCallback::ReportCallbackState>{GI::ReportCallback::ReportCallbackState::SUCCESS}));
}

// --- The variants ---

class DailyFinishScreenTest : public FinishScreenTest {
protected:
  void SetUp() override {
    // Has to run first, because it creates the recording that the daily levels are added to.
    FinishScreenTest::SetUp();
    services->playType = GI::PlayPageServices::PlayType::DAILY;
    services->dailyLevel = true;
    for (const char* uuid : {"daily-a", "daily-b", "daily-c"}) {
      // Each call has to hand out a record of its own. With a shared one, all three entries would
      // end up with the last uuid, "daily-c".
      std::shared_ptr<BaseMetaData> level = SharedRecord();
      level->uuid = uuid;
      finish->dailyLevels.push_back(level);
    }
  }
  GI::FinishDailyLevelScreen& Daily() const {
    // The page hands this screen out under a more general type. The cast is needed to reach the
    // reward tile's button and text.
    return *dynamic_cast<GI::FinishDailyLevelScreen*>(page->GetFinishDailyLevelScreen());
  }
};

TEST_F(DailyFinishScreenTest, WinningTheLastDailyLevelRevealsTheRewardTileWhichLeavesPlay) {
  // Three things are set together here: the group is complete, a reward is waiting to be claimed,
  // and the reward is known, with the amount 3 that the tile shows as "x3".
  services->dailyGroupCompleted = true;
  finish->dailyRewardToClaim = true;
  finish->dailyReward = GI::LevelReward::Reward{"Gem", 3};
  Playing();
  GI::FinishDailyLevelScreen& screen = Daily();
  screen.Show(Won(), true, [] {});
  EXPECT_EQ(finish->Count("PlayDailyAnimation 2"), 1);
  EXPECT_FALSE(Shown(screen.quitButton));
  EXPECT_FALSE(Shown(screen.nextButton));
  EXPECT_FALSE(Shown(screen.toRewardButton));
  // The tile appears only after the daily presentation. The extra 0.1 s carries the clock just
  // past its end.
  Run(GI::RecordingFinishScreenServices::dailyAnimationTime + 0.1);
  ASSERT_TRUE(Shown(screen.toRewardButton));
  EXPECT_TRUE(screen.toRewardButton->GetHighlightIndicate());
  EXPECT_EQ(screen.toRewardText->Text(), "x3");
  EXPECT_FALSE(Shown(screen.quitButton)) << "the tile leaves instead";
  ASSERT_GT(UntilFinished(screen), 0.0);
  EXPECT_FALSE(Shown(screen.nextButton));
  Press(screen.toRewardButton);
  Run(1.0);
  EXPECT_EQ(reported,
            (std::vector<GI::ReportCallback::ReportCallbackState>{GI::ReportCallback::ReportCallbackState::SUCCESS}));
}

TEST_F(DailyFinishScreenTest, WithLevelsLeftTheCardsTakeTheNextButtonsPlaceAndQueueTheRestInPlayOrder) {
  Playing();
  GI::FinishDailyLevelScreen& screen = Daily();
  screen.Show(Won(), true, [] {});
  EXPECT_EQ(finish->Count("PlayDailyAnimation 3"), 1);
  EXPECT_TRUE(Shown(screen.quitButton));
  while (!screen.FinishedShowing()) {
    Frames(1, frame);
    // Checked on each frame, so the next button may not flash up even briefly during the sequence.
    ASSERT_FALSE(Shown(screen.nextButton));
  }
  EXPECT_FALSE(Shown(screen.toRewardButton));
  EXPECT_EQ(ScoreText(screen), "2500") << "no count-up, the final score";
  ASSERT_TRUE(static_cast<bool>(finish->onClickedDailyLevel));
  // Choosing the second of the three levels queues it first, then the one after it, and wraps
  // round to the first: daily-b, daily-c, daily-a.
  finish->onClickedDailyLevel(finish->dailyLevels[1]);
  EXPECT_EQ(finish->Count("SetNextLevels daily-b daily-c daily-a"), 1);
  // This Count is the fixture's own, not that of the finish screen recording.
  EXPECT_EQ(Count("PlayNextLevel drop"), 1);
}

TEST_F(DailyFinishScreenTest, DailyLevelsNotReadyCountAsNotCompletedWithAWarning) {
  finish->dailyReady = false;
  // The group is marked as completed on purpose: levels that are not ready outweigh it, so the
  // screen plays presentation 3 and shows the quit button, as it does with levels left.
  services->dailyGroupCompleted = true;
  Playing();
  TestSupport::LogCapture log;
  Daily().Show(Won(), true, [] {});
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);
  EXPECT_EQ(finish->Count("PlayDailyAnimation 3"), 1);
  EXPECT_TRUE(Shown(Daily().quitButton));
}

TEST_F(FinishScreenTest, AStoryLevelWonTwiceReportsItWasBeatenBeforeAndShowsNoLikeButton) {
  services->playType = GI::PlayPageServices::PlayType::STORY;
  Playing();
  for (const char* report : {"PingStoryLevelBeaten level-uuid first", "PingStoryLevelBeaten level-uuid again"}) {
    // Here the screen is not shown by hand. The session is won and the page opens its own finish
    // screen within the 2.2 s that follow, which also sends the report.
    Session().SetVictoryGameOver();
    Run(2.2);
    ASSERT_EQ(page->OpenedFinishScreen(), "FinishLevelScreenStory(like=0, next=1)");
    EXPECT_EQ(finish->Count(report), 1);
    EXPECT_FALSE(Shown(page->GetFinishLevelScreenStory()->likeButton));
    page->BeginGame(true);
    ASSERT_TRUE(UntilRunning());
  }
  // The journal is not cleared between the wins, so the total of two shows that each win was
  // reported once, without further reports.
  EXPECT_EQ(finish->Count("PingStoryLevelBeaten"), 2);
}

TEST_F(FinishScreenTest, ThePublishScreenIgnoresStarsAndCoinsAndFinishesWithItsPanel) {
  PlayingInEditor();
  if (HasFatalFailure()) return;
  int finished = 0;
  GI::FinishLevelScreenBase::SetOnFinishedAnimating([&finished] { ++finished; });
  GI::FinishLevelPublishScreen& screen = *page->GetFinishLevelPublishScreen();
  const std::shared_ptr<FinishData> record = Won();
  record->sessionType = SessionType::EDITOR;
  // This screen takes the project besides the record. The stars and coins that Won put into the
  // record must leave no trace in the journal.
  screen.Show(project.get(), record);
  EXPECT_EQ(finished, 0) << "the panel is still coming in";
  // The ending is reported when the panel has come in after revealTime. The 0.1 s puts the check
  // just past that moment.
  Run(GI::FinishLevelPublishScreen::revealTime + 0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(finish->Count("EmitCoins"), 0);
  EXPECT_EQ(finish->Count("SetRankExp"), 0);
  EXPECT_EQ(finish->Count("SetHighscores"), 0);
  Press(screen.publishButton);
  EXPECT_EQ(finish->Count("ToPublishTab refused"), 1) << "a record that may not be published";
}

// --- Names from other players ---

TEST(FinishScreenNamesTest, LevelNamesArePercentDecodedKeepingMalformedEscapesAndCut) {
  // "%C3%A9" is decoded as a pair, since its two bytes form one character. "%ZZ", "%4" and a lone
  // "%" are no complete hex escapes and stay as typed, and so does "%FF", because that byte cannot
  // occur in UTF-8.
  const std::vector<std::pair<std::string, std::string>> cases = {{"%3Cb%3EHi%3C/b%3E%ZZ", "<b>Hi</b>%ZZ"},
                                                                  {"50%", "50%"},
                                                                  {"%4", "%4"},
                                                                  {"Caf%C3%A9", "Caf\u00e9"},
                                                                  {"%FFbad", "%FFbad"},
                                                                  {"plain", "plain"}};
  for (const auto& [typed, shown] : cases) EXPECT_EQ(GI::FinishLevelCreatorDisplay::DecodeLevelName(typed), shown);
  std::string longName;
  // Seventy characters of two bytes make 140 bytes. The cut counts characters, not bytes, and
  // never splits one: 64 characters remain, which is 128 bytes.
  for (int i = 0; i < 70; ++i) longName += "\u00e9";
  const std::string cut = GI::FinishLevelCreatorDisplay::CutName(longName);
  EXPECT_EQ(cut.size(), 128u) << "64 characters of two bytes";
  EXPECT_EQ(GI::FinishLevelCreatorDisplay::CutName("short"), "short");
}

TEST_F(FinishScreenTest, NamesShowAsPlainText) {
  Playing();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won();
  // Once decoded, the name holds markup. With rich text turned off, the label shows "<b>" as
  // characters instead of setting the text in bold.
  record->levelName = "%3Cb%3EHi%3C/b%3E%ZZ";
  record->creatorName = "Ann";
  screen.Show(record, true, {});
  const Platform::UI::Label& level = *screen.creatorDisplay->levelNameText.Get();
  const Platform::UI::Label& creator = *screen.creatorDisplay->creatorNameText.Get();
  EXPECT_EQ(level.Text(), "<b>Hi</b>%ZZ");
  EXPECT_FALSE(level.RichTextEnabled());
  EXPECT_EQ(creator.Text(), "by Ann");
  EXPECT_FALSE(creator.RichTextEnabled());
  // The same screen is shown again with the name removed, so the line that was visible a moment
  // ago has to be hidden, not merely left empty.
  record->creatorName.clear();
  screen.Show(record, true, {});
  EXPECT_FALSE(creator.GetSceneObject().ActiveSelf()) << "no creator, no line";
}

// --- The look ---

TEST_F(FinishScreenTest, TheStandardScreenLooksAsItShouldAtFixedMomentsOfItsSequence) {
  Playing();
  // Pausing the session does not stop the finish screen: its sequence still runs to the end below.
  Session().Pause();
  GI::FinishLevelScreen& screen = Standard();
  const std::shared_ptr<FinishData> record = Won({true, true, false}, {false, false, false});
  record->levelName = "First%20Steps";
  // A score of 6200 passes the marks at 1000 and 5000 but not the one at 10000, so the images hold
  // lit and unlit marks, just as they hold completed and missing stars.
  record->score = 6200;
  record->totalCoinsGained = 15;
  screen.Show(record, true, [] {});
  const auto reference = RenderTest::SourceDir() / "tests/play_screen/reference";
  Run(0.15);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "finish_screen_counting", reference);
  // The second image is taken at 1.35 s from the start, as the times add up.
  Run(1.2);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "finish_screen_stars", reference);
  ASSERT_GT(UntilFinished(screen), 0.0);
  // The last image waits a further 0.6 s after the sequence has reported its end.
  Run(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "finish_screen_finished", reference);
}

}  // namespace
}  // namespace PlayPageTest
