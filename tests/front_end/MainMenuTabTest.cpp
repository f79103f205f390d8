// The home page under the real page system, built as the game builds it,
// over recording doubles of what it reads (groups, states, contests, rank,
// badges) and of the cloud's mailbox: when the daily overlay shows and what
// the play button's daily mark follows, the presentation of a second entry,
// which contest's icon shows, the mailbox mark, the navigation event's keys,
// the passes every entry runs and the buttons to other screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "front_end/contests/EventTab.h"
#include "front_end/hub/ShopTab.h"
#include "front_end/hub/HomePageServices.h"
#include "front_end/hub/MailboxServices.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/support/HubFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace HubTest;
using GI::MainMenu::HomePageServices;
using GI::MainMenu::MailboxServices;
using GI::MainMenu::MailboxTab;
using GI::MainMenu::MainMenuTab;
using Group = HomePageServices::GroupType;
using Value = HomePageServices::Value;
using Phase = GI::Events::EventManager::EventPhase;
using Json = nlohmann::ordered_json;

// Sets what the doubles answer, enters the home page and checks what it shows, sends and asks for.
// The values have to be set before Enter or Reenter, since the page takes them up on entry. A
// later change reaches it through the functions it hands to the doubles on entry, such as the
// reward action or the news of a reward. Reenter goes by way of the play page, so one test can run
// many states on the same page object and also see what an entry undoes.
class MainMenuTabTest : public HubFixture {
protected:
  void SetUp() override {
    // A static switch that would keep its value from an earlier test, so it is cleared before the
    // fixture starts.
    GI::Events::EventTab::ResetEventOnEnter = false;
    HubFixture::SetUp();
    home = GI::UIHandler::TryGetUIObject<MainMenuTab>();
    ASSERT_NE(home, nullptr);
  }
  // Somewhere else, then home again.
  void Reenter() {
    tabBar->ToPlay(nullptr);
    // The first change of page must be finished before the next begins, so that home is really
    // left and entered anew.
    Frames(40);
    tabBar->ToHomeTab(nullptr);
    Frames(40);
    ASSERT_EQ(Current(), "MainMenuTab");
  }
  // The badge is the name of a child object of the button and has to exist, as the found child is
  // used directly.
  static bool Shown(GI::ButtonInterface& button, const char* badge) {
    return button.GetSceneObject().FindChild(badge)->ActiveSelf();
  }
  // Either part alone counts as the overlay, so a test that expects false demands that both the
  // strip and the dim are off.
  bool OverlayShown() const {
    return home->dailyLevelDisplayHandler->GetSceneObject().ActiveSelf() ||
           home->dailyLevelBackgroundBlocker->GetSceneObject().ActiveSelf();
  }

  MainMenuTab* home = nullptr;
};

TEST_F(MainMenuTabTest, WithTheIntroductionDoneTheOverlayNeverShowsAndThePlayMarkFollowsTheOnlineGroup) {
  struct Case {
    const char* what;
    bool introductionCompleted;
    Value readyToShow;
    bool onlineCompleted, browserAccess;
    Value storyMode;
    bool marked;
  };
  // The first two rows get the mark in different ways: the introduction is completed, or the
  // online levels were shown before although it is not. Each later row changes one value of the
  // first and loses the mark, so it needs unbeaten online levels, access to the browser and a
  // finished story mode together.
  const std::vector<Case> cases = {
      {"introduction completed, today's levels open", true, Value::NONE, false, true, Value::FINISHED, true},
      {"the online levels were shown before", false, Value::FINISHED, false, true, Value::FINISHED, true},
      {"today's levels all beaten", true, Value::NONE, true, true, Value::FINISHED, false},
      {"no level browser yet", true, Value::NONE, false, false, Value::FINISHED, false},
      {"story mode not reached", true, Value::NONE, false, true, Value::STARTED, false},
  };
  // The rows share one page, so the third entry also has to take away the mark that the second has
  // set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    homeServices->completed = {{Group::INTRODUCTION, c.introductionCompleted}, {Group::ONLINE, c.onlineCompleted}};
    homeServices->readyToShow = c.readyToShow;
    homeServices->browserAccess = c.browserAccess;
    homeServices->storyMode = c.storyMode;
    Reenter();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Shown(*home->playButton, MainMenuTab::dailyLevelIndication), c.marked);
  }
}

TEST_F(MainMenuTabTest, TheFirstEntryHighlightsTheDailyLevelsAndASecondEntryPlaysOnlyTheFinishedState) {
  Enter();
  EXPECT_TRUE(home->dailyLevelDisplayHandler->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(home->dailyLevelBackgroundBlocker->GetSceneObject().ActiveSelf());
  EXPECT_EQ(home->dailyLevelBackgroundBlocker->GetColor().a, 1.0f);
  EXPECT_EQ(home->dailyLevelDisplayHandler->CurrentAnimIndex(), 1);
  EXPECT_TRUE(homeServices->presented);
  // The play button stays unmarked while the overlay itself points at the daily levels.
  EXPECT_FALSE(Shown(*home->playButton, MainMenuTab::dailyLevelIndication));

  // Overwrites whatever was to play next, so the state found below comes from the second entry.
  home->dailyLevelDisplayHandler->SetNextAnimIndex(-1);
  Reenter();
  EXPECT_EQ(home->dailyLevelDisplayHandler->CurrentAnimIndex(), 2);
}

// Only playing the introduction's levels ends the overlay, so while it
// dims the page a new player must still reach the buttons beside it.
TEST_F(MainMenuTabTest, WhileTheIntroductionOverlayShowsAPressAtEachHomeButtonLandsOnIt) {
  Enter();
  ASSERT_TRUE(OverlayShown());
  // The home's canvas, which holds the dim and the buttons alike.
  Platform::UI::Canvas* canvas = home->dailyLevelBackgroundBlocker->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  auto* raycaster = canvas->GetComponent<Platform::UI::GraphicRaycaster>();
  ASSERT_NE(raycaster, nullptr);
  for (GI::ButtonInterface* button :
       {home->mailboxButton, home->achievementTabButton, home->playerProfileButton, home->eventButton}) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->GetSceneObject().Name());
    const auto placement = Platform::UI::RectTransform::Of(button->GetSceneObject()).Placement();
    // The button's own rectangle is brought into world coordinates, the same space in which the
    // point for the raycast is given.
    const Platform::UI::Rect box = placement.world.Bounds(placement.LocalRect());
    std::vector<Platform::UI::RaycastResult> hits;
    // Aims at the middle of the button. Only the front hit is looked at afterwards, since a press
    // lands there.
    raycaster->Raycast({box.x + box.width / 2, box.y + box.height / 2}, hits);
    ASSERT_FALSE(hits.empty());
    bool onButton = false;
    // The hit may be a child of the button, such as its icon, so the search climbs the parents
    // until it meets the button. If the dim lies in front, it runs out at the root and stays
    // false.
    for (const Platform::Engine::SceneObject* hit = hits.front().Object(); hit && !onButton; hit = hit->Parent())
      onButton = hit == &button->GetSceneObject();
    EXPECT_TRUE(onButton) << "the front hit is " << hits.front().Object()->Name();
  }
}

TEST_F(MainMenuTabTest, ACompletedDailyGroupHidesTheStripAndMarksTheOnlineLevelsReady) {
  homeServices->currentCompleted = true;
  Enter();
  EXPECT_FALSE(OverlayShown());
  // The test has set only the completed group; this value is written by the page on entry.
  EXPECT_EQ(homeServices->readyToShow, Value::STARTED);
  EXPECT_FALSE(homeServices->presented);
}

// The reward card before the group is completed opens the pop-up of the
// day's levels and reward; after, only the already-completed hint.
TEST_F(MainMenuTabTest, TheDailyRewardCardOpensTheRewardPopUpUntilTheGroupIsCompleted) {
  Enter();
  ASSERT_TRUE(homeServices->rewardAction);
  // Stands for a tap on the card, whose action the page has handed over on entry.
  homeServices->rewardAction();
  EXPECT_EQ(
      std::count(notes.begin(), notes.end(),
                 std::string("reward info DailyLevelRewardInfoScreen Complete the Daily Quest to gain this reward!")),
      1);
  // Changed without a new entry, so the action has to ask for the state at each tap.
  homeServices->currentCompleted = true;
  homeServices->rewardAction();
  // Counts by the start of the note, so a second pop-up with other words would be noticed too. The
  // one found is from the first tap.
  EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                          [](const std::string& note) { return note.rfind("reward info", 0) == 0; }),
            1)
      << "a completed group shows the hint instead";
  ASSERT_NE(home->dailyLevelCompletedIndication, nullptr);
  EXPECT_TRUE(home->dailyLevelCompletedIndication->GetSceneObject().ActiveSelf());
}

TEST_F(MainMenuTabTest, TheContestIconIsTheFirstInSubmissionElseTheLastContests) {
  struct Case {
    const char* what;
    std::vector<HomePageServices::Contest> contests;
    int iconSize;  // 0: hidden
  };
  // Each contest in a row has an icon of its own size, so the width tells which one was taken. Of
  // 8, 16 and 32 with the middle one in submission it is 16; of 8 and 16 with none in submission
  // it is the last, 16.
  const std::vector<Case> cases = {
      {"one in submission listed first",
       {RecordingHome::ContestOf(Phase::Submission, 8), RecordingHome::ContestOf(Phase::Closed, 16)},
       8},
      {"a later one in submission",
       {RecordingHome::ContestOf(Phase::Closed, 8), RecordingHome::ContestOf(Phase::Submission, 16),
        RecordingHome::ContestOf(Phase::Validation, 32)},
       16},
      {"none in submission",
       {RecordingHome::ContestOf(Phase::Closed, 8), RecordingHome::ContestOf(Phase::Validation, 16)},
       16},
      {"no contests", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    homeServices->contests = c.contests;
    // Takes away the picture of the row before. Two rows in turn expect 16, and the second would
    // otherwise pass with the old icon.
    home->eventIndicationInterface->SetTexture(nullptr);
    Reenter();
    EXPECT_EQ(home->eventIndicationInterface->GetSceneObject().ActiveSelf(), c.iconSize != 0);
    if (c.iconSize) {
      EXPECT_EQ(home->eventIndicationInterface->GetTexture()->Width(), c.iconSize);
    }
  }
}

TEST_F(MainMenuTabTest, AReadMessageWhoseRewardsWereNeverRedeemedKeepsTheMailboxMarkOn) {
  const Json gift = {{"ID", "m"},
                     {"Title", "Gift"},
                     {"Read", true},
                     {"Redeemed", false},
                     {"SentOn", "2026-12-01T10:00:00Z"},
                     {"Rewards", {{"GOLD", 50}}}};
  immediateMail->messages = {gift};
  // The mailbox page fetched the empty list at initialisation: as after a pause, the home page fetches again.
  MailboxTab::hasUpdatedMessages = false;
  Enter();
  EXPECT_TRUE(Shown(*home->mailboxButton, MainMenuTab::mailboxUnread));
  EXPECT_TRUE(home->hasUnreadMail);

  // Read and without rewards: nothing needs attention.
  Json note = gift;
  // Nothing but the rewards changes, so they alone account for the mark going off.
  note["Rewards"] = Json::object();
  immediateMail->messages = {note};
  // Without a new fetch the page would go on with the list that still holds the gift.
  MailboxTab::hasUpdatedMessages = false;
  Reenter();
  EXPECT_FALSE(Shown(*home->mailboxButton, MainMenuTab::mailboxUnread));
  EXPECT_FALSE(home->hasUnreadMail);
}

TEST_F(MainMenuTabTest, EveryEntrySendsTheNavigationEventAndRunsTheOwedPasses) {
  homeServices->newSkin = true;
  Enter();
  Reenter();
  // Compared letter for letter, has_profile_norification included, and in this order. The store
  // notification is true because of the new skin set above.
  const std::string expected =
      R"(menu_change {"changed_to":"MainMenu","levelbrowser_level_num":3,"create_level_unpublished_num":3,)"
      R"("create_level_published_num":2,"owned_gold":150,"has_mail":false,"has_store_notification":true,)"
      R"("has_profile_norification":false,"user_rank":7})";
  EXPECT_EQ(std::count(events.begin(), events.end(), expected), 2);
  // One pass for Enter and one for Reenter; the play page between them adds none.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "campaign pass"), 2);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "rank pass"), 2);
  EXPECT_EQ(home->currentLevel->Text(), "7");
  EXPECT_EQ(home->progressBarImage->FillAmount(), 0.25f);
}

TEST_F(MainMenuTabTest, ANewSkinMarksTheShopWhileHomeIsEnteredOnly) {
  Enter();
  // Entered without a new skin, so the highlight further down can only come from the call.
  EXPECT_FALSE(home->shopButton->GetHighlightIndicate());
  homeServices->newSkin = true;
  ASSERT_TRUE(homeServices->newReward);
  // Stands for the news of a reward. The page must look at the skins again right here, with no new
  // entry.
  homeServices->newReward();
  EXPECT_TRUE(home->shopButton->GetHighlightIndicate());
  tabBar->ToPlay(nullptr);
  Frames(40);
  // An empty function counts as false. Were it still set, a later reward would call into a page
  // that was left.
  EXPECT_FALSE(homeServices->newReward) << "the subscription ends on leave";
}

TEST_F(MainMenuTabTest, TheShopReportsBackToHomeAndTheContestAndMailboxButtonsOpenTheirPages) {
  Enter();
  home->shopButton->OnClick()();
  Frames(40);
  ASSERT_EQ(Current(), "ShopTab");
  // The shop goes back by its own report and not through the tab bar, so arriving at home shows
  // that the home button gave it a way back.
  GI::UIHandler::TryGetUIObject<GI::Shop::ShopTab>()->ReportBack(false);
  Frames(40);
  EXPECT_EQ(Current(), "MainMenuTab");

  home->eventButton->OnClick()();
  Frames(40);
  EXPECT_EQ(Current(), "EventTab");

  // Back to home first, because the mailbox is to be opened by the button there.
  tabBar->ToHomeTab(nullptr);
  Frames(40);
  home->mailboxButton->OnClick()();
  Frames(40);
  EXPECT_EQ(Current(), "MailboxTab");
}

}  // namespace
