// The vote dialog and the score panel: what a vote sends, that the vote
// reward is asked only after the cloud stored the vote (and never for a
// refused one or twice for one dialog), and how a level's averages light
// the score rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ErrorDialog.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/ContestTemplates.h"
#include "front_end/contests/EventLevelVoteScreen.h"
#include "front_end/rewards/RewardTemplates.h"
#include "front_end/support/ContestDoubles.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/RewardServices.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/UtilityTemplates.h"
#include "widgets/support/DialogFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::EventLevelVoteScreen;
using GI::Events::EventManager;

// One vote handed to the cloud, answered when the test says.
struct SentVote {
  std::string levelKey;
  int contestId = 0;
  std::vector<int> scores;
  // A test answers a vote by calling one of these two. A test that calls neither leaves the vote
  // pending.
  ContestServices::Accepted accepted;
  ContestServices::Failed failed;
};

// Notes what the dialog asks of the contest services. Install takes the object over, so the notes
// go into vectors that the fixture owns and passes by reference. Those vectors must live at least
// as long as this object is installed.
class RecordingContest final : public ContestServices {
public:
  explicit RecordingContest(std::vector<SentVote>& votesSink, std::vector<std::string>& journalSink)
      : votes(votesSink), journal(journalSink) {}
  void VoteOnEventLevel(const std::string& levelKey, int contestId, int score1, int score2, int score3,
                        Accepted accepted, Failed failed) override {
    votes.push_back({levelKey, contestId, {score1, score2, score3}, std::move(accepted), std::move(failed)});
  }
  // The key alone decides here, and type is written even when the answer is false. With GOLD and
  // AVATAR_FOX as rewards, just GOLD is followed by an Emit.
  bool HasItemCurrency(const std::string& itemKey, GI::CurrencyManager::CurrencyType& type) override {
    type = GI::CurrencyManager::CurrencyType::GOLD;
    return itemKey == "GOLD";
  }
  void UpdateCurrencyDisplay() override { journal.push_back("UpdateCurrencyDisplay"); }
  // The position is not written to the journal, so the expected lines don't depend on the layout.
  // The strength appears as its enumerator's number.
  void Emit(GI::CurrencyManager::CurrencyType type, Platform::UI::Vector3,
            GI::CurrencyParticleController::EmitStrength strength, int amount) override {
    journal.push_back(std::string("Emit ") + GI::CurrencyManager::TypeName(type) + " " +
                      std::to_string(static_cast<int>(strength)) + " " + std::to_string(amount));
  }
  std::vector<SentVote>& votes;
  std::vector<std::string>& journal;
};

// Writes into the same journal as RecordingContest, so one comparison covers both the calls and
// their order across the two services.
class RecordingRewards final : public GI::RewardServices {
public:
  explicit RecordingRewards(std::vector<std::string>& journalSink) : journal(journalSink) {}
  void AddRewardUnsafe(const std::vector<Reward>& rewards, const std::string& cause, const std::string& id,
                       bool displayRewardScreen, bool ignoreStackable, Action) override {
    // A line reads, for example, "Grant vote 11#levels/bob/Entry.lvl GOLDx50 shown stacking". The
    // last two words come from displayRewardScreen being true and ignoreStackable being false.
    std::string line = "Grant " + cause + " " + id;
    for (const auto& reward : rewards)
      line += " " + reward.inventoryItem->key + "x" + std::to_string(reward.itemAmount);
    line += displayRewardScreen ? " shown" : " hidden";
    line += ignoreStackable ? " skipping" : " stacking";
    journal.push_back(line);
  }
  std::vector<std::string>& journal;
};

// Each key gets an AvatarItem, even GOLD, since the doubles look at the key and the amount and not
// at the item's class.
std::shared_ptr<TambleEngine::Items::InventoryItem> Item(const std::string& key) {
  auto item = std::make_shared<TambleEngine::Items::AvatarItem>();
  item->key = key;
  item->itemName = key;
  return item;
}

class ContestVoteTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GI::RewardTemplates::Register();
    GI::Events::ContestTemplates::Register();
    // Both services have to be in place before a dialog is opened and voted in, because the tests
    // read its effects from votes and journal.
    ContestServices::Install(std::make_unique<RecordingContest>(votes, journal));
    GI::RewardServices::Install(std::make_unique<RecordingRewards>(journal));
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(
        std::make_unique<ContestTest::RecordingErrors>(errors));
    contest = std::make_shared<EventManager::Event>();
    contest->id = 11;
    contest->name = "Paper Castles";
    contest->scoreTypeNameList = {"Fun", "Looks", "Idea"};
    level = std::make_shared<TambleEngine::LevelMetaData>();
    level->uuid = "levels/bob/Entry.lvl";
  }
  void TearDown() override {
    // The doubles are taken out while votes, journal and errors still exist, as they write into
    // them. The templates follow in the reverse order of their registration.
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(nullptr);
    GI::RewardServices::Install(nullptr);
    ContestServices::Install(nullptr);
    GI::Events::ContestTemplates::Unregister();
    GI::RewardTemplates::Unregister();
    DialogFixture::TearDown();
  }

  // The cool-down is already over when the dialog is returned, so a test can press a button at
  // once.
  EventLevelVoteScreen& Open(EventLevelVoteScreen::Rewards rewards = {{Item("GOLD"), 50}}) {
    auto* screen = EventLevelVoteScreen::CreateStandardConfirmScreen(EventLevelVoteScreen::templateName);
    EXPECT_NE(screen, nullptr);
    screen->Set(contest, level, std::move(rewards), "How was it?", "Vote to earn");
    PastCoolDown();
    return *screen;
  }
  static void Vote(EventLevelVoteScreen& screen) { Press(*screen.confirmButtons[0]); }
  // Searches the scene instead of using a kept reference, so it can still be asked after the
  // dialog has closed.
  static bool Exists() { return !GI::Utility::GetAllObjectsInScene<EventLevelVoteScreen>().empty(); }

  std::vector<SentVote> votes;
  std::vector<std::string> journal;
  std::vector<std::string> errors;
  EventManager::EventPtr contest;
  std::shared_ptr<TambleEngine::BaseMetaData> level;
};

TEST_F(ContestVoteTest, RowsStartAtTwoAndATouchedRowSendsItsScore) {
  const struct {
    int row, button;
    std::vector<int> sent;
  } cases[] = {{-1, -1, {2, 2, 2}}, {0, 4, {5, 2, 2}}, {2, 0, {2, 2, 1}}};
  // A row of -1 presses nothing and sends the starting scores. Otherwise the score is the button
  // index plus one: button 4 in row 0 sends 5, and button 0 in row 2 sends 1, while the untouched
  // rows stay at 2.
  for (const auto& c : cases) {
    // The fixture is shared by the three passes, so without this the count of one vote would fail
    // from the second pass on.
    votes.clear();
    EventLevelVoteScreen& screen = Open();
    if (c.row >= 0) Press(*screen.levelVoteInterface->voteTypeInterface[c.row]->votingButtonOptions[c.button]);
    Vote(screen);
    ASSERT_EQ(votes.size(), 1u) << c.row;
    EXPECT_EQ(votes[0].scores, c.sent) << c.row;
    EXPECT_EQ(votes[0].levelKey, "levels/bob/Entry.lvl");
    EXPECT_EQ(votes[0].contestId, 11);
    // Gives the dialog time to close, which also means that the next pass starts without an old
    // one in the scene.
    Wait(0.5);
    EXPECT_FALSE(Exists()) << "sending closes the dialog";
  }
}

TEST_F(ContestVoteTest, TheRewardIsAskedOnlyOnceTheCloudStoredTheVote) {
  EventLevelVoteScreen& screen = Open({{Item("GOLD"), 50}, {Item("AVATAR_FOX"), 1}});
  // Three displays face two rewards, so the first two are active and the third is hidden.
  EXPECT_EQ(screen.rewardDisplays[0]->GetSceneObject().ActiveSelf(), true);
  EXPECT_EQ(screen.rewardDisplays[1]->GetSceneObject().ActiveSelf(), true);
  EXPECT_EQ(screen.rewardDisplays[2]->GetSceneObject().ActiveSelf(), false);
  Vote(screen);
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_TRUE(journal.empty()) << "nothing is granted while the vote is unanswered";
  // Plays the cloud's answer. The grant comes first, then the currency display is updated, and the
  // particles come last with strength 1 and amount 50. The grant's id joins the contest id and the
  // level key with "#".
  votes[0].accepted();
  EXPECT_EQ(journal, (std::vector<std::string>{"Grant vote 11#levels/bob/Entry.lvl GOLDx50 AVATAR_FOXx1 shown stacking",
                                               "UpdateCurrencyDisplay", "Emit GOLD 1 50"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContestVoteTest, ARefusedVoteShowsItsErrorAndGrantsNothing) {
  EventLevelVoteScreen& screen = Open();
  Vote(screen);
  ASSERT_EQ(votes.size(), 1u);
  // The dialog's error has a fixed text, and the words of this exception don't appear in it.
  votes[0].failed(std::runtime_error("Refused: own level."));
  EXPECT_EQ(errors, (std::vector<std::string>{"error Error! Failed voting on the level."}));
  EXPECT_TRUE(journal.empty());
}

TEST_F(ContestVoteTest, OneDialogSendsOneVoteAndClosingSendsNone) {
  EventLevelVoteScreen& screen = Open();
  Vote(screen);
  // No time passes between the two presses, so the dialog is still there and closing when the
  // second one arrives.
  Vote(screen);
  EXPECT_EQ(votes.size(), 1u) << "a second press while closing sends nothing";
  // Lets the first dialog go before the next is opened, so that the last Exists check speaks for
  // both.
  Wait(0.5);

  EventLevelVoteScreen& closed = Open();
  Press(*closed.onCloseButton);
  Wait(0.5);
  EXPECT_EQ(votes.size(), 1u);
  EXPECT_FALSE(Exists());
  EXPECT_TRUE(journal.empty());
}

TEST_F(ContestVoteTest, AContestWithoutCategoriesSendsNothing) {
  // Cleared before Open, as the dialog is given the contest there. Without score types a press
  // sends no vote, and the dialog stays open instead of closing as it does after sending.
  contest->scoreTypeNameList.clear();
  EventLevelVoteScreen& screen = Open();
  Vote(screen);
  EXPECT_TRUE(votes.empty());
  EXPECT_TRUE(Exists());
}

TEST_F(ContestVoteTest, MoreRewardsThanTilesShowWhatFitsAndLog) {
  TestSupport::LogCapture logs;
  // Four rewards are one more than the displays can hold. The dialog still opens and reports the
  // shortage as an error in the log.
  Open({{Item("GOLD"), 1}, {Item("GEM"), 2}, {Item("A"), 1}, {Item("B"), 1}});
  EXPECT_TRUE(logs.Contains(std::string(EventLevelVoteScreen::className) +
                                ": Tried handling reward displays, but there were not enough displays to display "
                                "them all.",
                            TambleEngine::Debug::LogType::Error));
}

// The score panel shows a level's averages with display-only rows.
class ScorePanelTest : public DialogFixture {};

// Returns the indexes of the buttons whose vote highlight is active. Index 0 is score 1, so a row
// showing 3 gives {0, 1, 2} and a row showing 0 gives an empty list.
std::vector<int> Lit(const GI::VoteTypeInterface& row) {
  std::vector<int> lit;
  for (std::size_t i = 0; i < row.votingButtonOptions.size(); ++i) {
    auto& dict = row.votingButtonOptions[i]->CustomHighlightDict();
    const auto& look = dict.at(GI::VoteTypeInterface::VOTEINDICATIONKEY);
    if ((*look->objectList)[0]->rectTransform->GetSceneObject().ActiveSelf()) lit.push_back(static_cast<int>(i));
  }
  return lit;
}

struct View final : GI::ContestEventView {
  const std::string& GetName() const override { return name; }
  std::vector<std::string> ScoreTypeNames() const override { return names; }
  std::string name = "Paper Castles";
  // A member and not a fixed list, so a test can add a name and exceed what the panel can show.
  std::vector<std::string> names{"Fun", "Looks", "Idea"};
};

TEST_F(ScorePanelTest, AveragesLightTheirWholeScoresAndTheTotalIsRoundedDown) {
  auto& panel = GI::Events::ContestTemplates::BuildScorePanel(*SceneObject::Create("Holder"));
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  // 3.9 lights three buttons and not four, 2.0 lights exactly two and 0.0 none. The total of 1.97
  // is shown as 1, which tells rounding down from rounding to the nearest.
  level->eventScore1Average = 3.9f;
  level->eventScore2Average = 2.0f;
  level->eventScore3Average = 0.0f;
  level->eventScoreTotalAverage = 1.97f;
  panel.Set(std::make_shared<View>(), level);
  EXPECT_EQ(Lit(*panel.voteTypeInterface[0]), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Lit(*panel.voteTypeInterface[1]), (std::vector<int>{0, 1}));
  EXPECT_EQ(Lit(*panel.voteTypeInterface[2]), (std::vector<int>{}));
  EXPECT_EQ(panel.eventScoreTotalText->Text(), "1");
  EXPECT_EQ(panel.voteTypeInterface[0]->typeText->Text(), "Fun");

  // In a voting dialog this press would choose score 5. Here the row must not record a change.
  Press(*panel.voteTypeInterface[0]->votingButtonOptions[4]);
  EXPECT_FALSE(panel.voteTypeInterface[0]->HasChangedIndex) << "the panel's rows only show";

  auto four = std::make_shared<View>();
  // The fourth name has no text component left to go into, so Set logs an error and returns.
  four->names.push_back("Sound");
  TestSupport::LogCapture logs;
  panel.Set(four, level);
  EXPECT_TRUE(logs.Contains(std::string(GI::Events::EventLevelScoreInterface::className) +
                                ": Tried display event information, but there didn't exist enough text components to "
                                "display all information. Returning...",
                            TambleEngine::Debug::LogType::Error));
}

}  // namespace
