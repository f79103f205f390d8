// The leaderboard panel: which rows a board shows and with which places,
// the rows' names and badges, the "You" box, a board without the player or
// without any record, and the dock with its guard and release handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/browsing/LeaderboardHolder.h"
#include "front_end/browsing/LeaderboardTemplates.h"
#include "foundation/support/LogCapture.h"
#include "front_end/support/BrowsingFixture.h"
#include "platform/engine/World.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/input/InputHandler.h"

namespace {

using namespace BrowsingTest;
namespace HS = GI::Highscore;
using Board = TambleEngine::Network::LeaderboardDataManager::LeaderboardData;
using Entry = TambleEngine::Network::LeaderboardDataManager::ScoreEntry;
using FinishData = GI::FinishLevelManager::FinishData;

// An empty `name` becomes the user id plus " name", so `Score("p2", 5)` is called "p2 name". A row
// with a truly blank name can't be made here; tests that need one clear `UserName` afterwards.
Entry Score(const std::string& user, int score, int placement = 0, const std::string& name = "") {
  Entry entry;
  entry.UserID = user;
  entry.UserName = name.empty() ? user + " name" : name;
  entry.Score = score;
  entry.Placement = placement;
  return entry;
}

// The other players' rows and, when `playerPlace` > 0, the player's own,
// with scores that put the player at that place.
std::shared_ptr<Board> BoardOf(int others, int playerPlace) {
  // Each place down costs 10 points, so scores and places always agree. `BoardOf(9, 2)` makes ten
  // places: p1 has 9990 at place 1, the player 9980 at place 2, p2 9970 at place 3. The player's
  // row goes into `playerScore` alone and never into `scores`. `playerPlace` must not exceed
  // `others` + 1: `BoardOf(2, 5)` would give three other rows and no player.
  auto board = std::make_shared<Board>("levels/a/L.lvl", MultiTypeList());
  const int total = others + (playerPlace > 0 ? 1 : 0);
  for (int place = 1, other = 0; place <= total; ++place) {
    if (place == playerPlace) {
      board->playerScore = Score("me", 10000 - place * 10, place);
    } else {
      board->scores.push_back(Score("p" + std::to_string(++other), 10000 - place * 10, place));
    }
  }
  return board;
}

class LeaderboardTest : public BrowsingFixture {
protected:
  void SetUp() override {
    BrowsingFixture::SetUp();
    // A fatal failure in the base `SetUp` only returns from that function, so without this check
    // the panel would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    holder = &HS::LeaderboardTemplates::BuildLeaderboard(*rootUIPages);
    Frames(1);
  }

  // Callers use the result as `*Run(10)`, so they hold the pointer only until the end of that
  // statement. Answers that a test delivers later arrive after it has let go of the record.
  std::shared_ptr<FinishData> Run(int score) {
    FinishData::Run run;
    run.isBeaten = true;
    auto record = std::make_shared<FinishData>(run, GI::FinishLevelManager::SessionType::USERLEVEL, Level("L"), nullptr,
                                               "L", false, 0);
    record->score = score;
    return record;
  }

  // Keeps the order of the rows, so comparing the result checks their sequence as well as their
  // places.
  static std::vector<int> Places(const std::vector<HS::LeaderboardHolder::Highscore>& rows) {
    std::vector<int> places;
    for (const auto& row : rows) places.push_back(row.placement);
    return places;
  }

  HS::LeaderboardHolder* holder = nullptr;
};

TEST_F(LeaderboardTest, TheBoardShowsTheBestThreeAndThePlayersRowWithItsPlace) {
  const struct {
    const char* what;
    int others, playerPlace;
    std::vector<int> places;
    int ownIndex;  // -1: no own row
  } cases[] = {{"2nd of 10", 9, 2, {1, 2, 3}, 1},        {"57th of 100", 99, 57, {1, 2, 3, 57}, 3},
               {"below two others", 2, 3, {1, 2, 3}, 2}, {"4th of 5: renumbered as the fourth", 4, 4, {1, 2, 3, 4}, 3},
               {"first of one", 0, 1, {1}, 0},           {"no own row on the board", 5, 0, {1, 2, 3}, -1}};
  for (const auto& c : cases) {
    // With a limit of 4, other players fill three rows at most and the fourth is used just for an
    // own row further down. The 57th of 100 gives 1, 2, 3, 57, while the 2nd of 10 stays at three
    // rows because the player is already among them.
    const auto rows = HS::LeaderboardHolder::RowsToShow(*BoardOf(c.others, c.playerPlace), 4, "me");
    EXPECT_EQ(Places(rows), c.places) << c.what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // With `ownIndex` -1 the right side is false for every row, so the case also demands that no
      // row carries the player's id.
      EXPECT_EQ(rows[i].userID == "me", static_cast<int>(i) == c.ownIndex) << c.what << " row " << i;
    }
  }
}

TEST_F(LeaderboardTest, AnOwnRowWithoutAPlaceKeepsItAndShowsAQuestionMark) {
  auto board = BoardOf(6, 0);
  // The own row is added by hand because `BoardOf` can't make one without a place. It must stay -1
  // though it comes fourth, unlike a row with a known place.
  board->playerScore = Score("me", 1, -1);
  const auto rows = HS::LeaderboardHolder::RowsToShow(*board, 4, "me");
  EXPECT_EQ(Places(rows), (std::vector<int>{1, 2, 3, -1}));
}

TEST_F(LeaderboardTest, TheYouBoxTakesTheRunsPlaceOnceTheBoardCanTellIt) {
  // The cloud's answer for a player far down: the best three and the player's own row.
  const auto farDown = BoardOf(99, 57);
  // Leaves 9990, 9980 and 9970 plus the player's 9430 at place 57. A run of 9965 then fits
  // anywhere between the third row and the 57th, so its place can't be told and -1 is expected. On
  // `BoardOf(5, 1)` the same score lies between the neighbours 9970 and 9960 and is fourth.
  farDown->scores.resize(3);
  const struct {
    const char* what;
    std::shared_ptr<Board> board;
    int score, place;
  } cases[] = {
      {"the run is the player's best, first of one", BoardOf(0, 1), 9990, 1},
      {"the run is the player's best, 57th", farDown, 10000 - 570, 57},
      {"a run below the player's best lies between known rows", BoardOf(5, 1), 9965, 4},
      {"a run better than every row", BoardOf(3, 0), 20000, 1},
      {"a run below every row the board knows", BoardOf(4, 2), 300, -1},
      {"a run between the third row and the player's 57th", farDown, 9965, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HS::LeaderboardHolder::PlaceOfRun(*c.board, c.score, "me"), c.place) << c.what;
  }
  // Shown on the box both when the board answers at once and when it answers later.
  browsing->cachedBoard = BoardOf(2, 1);
  holder->SetHighscores(*Run(9990), 4);
  EXPECT_EQ(holder->userHighScoreBox->rankHolder->placement, 1);
  browsing->cachedBoard = nullptr;
  // With no cached board the box starts at -1. The answer below has the player second with 9980,
  // the run's own score, which moves the box to 2.
  holder->SetHighscores(*Run(9980), 4);
  EXPECT_EQ(holder->userHighScoreBox->rankHolder->placement, -1) << "no board yet";
  browsing->scoreAnswer(BoardOf(3, 2));
  EXPECT_EQ(holder->userHighScoreBox->rankHolder->placement, 2);
}

TEST_F(LeaderboardTest, TheBadgeOfAPlaceAndItsNumber) {
  const struct {
    int place;
    int graphic;
    const char* text;
  } cases[] = {{-1, 3, "?."}, {0, 0, "0."}, {1, 0, "1."}, {3, 2, "3."}, {4, 3, "4."}, {12, 3, "12."}};
  for (const auto& c : cases) {
    // A fresh box for each case keeps a graphic switched on by one place from counting for the
    // next.
    HS::HighscoreEntryBox& box = HS::LeaderboardTemplates::BuildEntryBox(*rootUIPages);
    box.Set("p", c.place, "", "Someone", 5);
    // Exactly one of the four graphics may be on: the first for places 0 and 1, the third for
    // place 3, and the last for place 4 and beyond as well as for the unknown place -1.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(box.rankHolder->ranks[i]->ActiveSelf(), i == c.graphic) << "place " << c.place << " graphic " << i;
    }
    EXPECT_EQ(box.rankHolder->ranks[c.graphic]->GetComponentInChildren<Platform::UI::Label>(true)->Text(), c.text);
  }
}

TEST_F(LeaderboardTest, ABadgeWithoutItsNumberTextIsLogged) {
  HS::HighscoreEntryBox& box = HS::LeaderboardTemplates::BuildEntryBox(*rootUIPages);
  // Place 2 uses the graphic at index 1. Its child must be gone before `SetRank` looks for it,
  // hence the immediate destruction, and the log capture starts only afterwards.
  Platform::Engine::World::DestroyImmediate(box.rankHolder->ranks[1]->Child(0));
  TestSupport::LogCapture logged;
  box.rankHolder->SetRank(2);
  EXPECT_TRUE(logged.Contains(
      "TambleEngine.GraphicalInterface.Highscore.HighscoreRankHolder: Couldn't find graphics to display rank at.",
      TambleEngine::Debug::LogType::Error));
}

TEST_F(LeaderboardTest, OwnRowsAreColouredBoldAndPulseOtherNamesArePlainWithADefault) {
  HS::HighscoreEntryBox& own = HS::LeaderboardTemplates::BuildEntryBox(*rootUIPages);
  own.Set("me", 2, "", "Me", 120);
  EXPECT_EQ(own.playerNameText->Text(), "<color=#308FAE><b>Me</b></color>");
  EXPECT_EQ(own.scoreText->Text(), "<color=#308FAE><b>120</b></color>");
  EXPECT_EQ(own.playerNameText->Style(), Platform::UI::FontStyle::Bold);
  Frames(10);
  EXPECT_NE(own.animateRoot->LocalScale().x, 1.0f);

  auto board = BoardOf(3, 0);
  // Set directly, since `Score` would replace an empty name. `RowsToShow` is what turns the blank
  // into "Player".
  board->scores[1].UserName = "";
  board->scores[2].UserName = "<b>loud</b>";
  const auto rows = HS::LeaderboardHolder::RowsToShow(*board, 4, "me");
  EXPECT_EQ(rows[1].username, "Player");
  HS::HighscoreEntryBox& other = HS::LeaderboardTemplates::BuildEntryBox(*rootUIPages);
  other.Set(rows[2].userID, 3, "", rows[2].username, 7);
  // Compared with `DisplayText` instead of a literal, so the test holds the box to the shared
  // treatment of names containing markup, whatever that yields.
  EXPECT_EQ(other.playerNameText->Text(), TambleEngine::BaseMetaData::DisplayText("<b>loud</b>"));
  EXPECT_EQ(other.playerNameText->Style(), Platform::UI::FontStyle::Normal);
  EXPECT_EQ(other.scoreText->Text(), "7");
}

// One full swing takes 2/3: lowest at 0, highest at 1/3, lowest again at 2/3. The value at 1/6
// pins the midpoint of the rise at normal size.
TEST_F(LeaderboardTest, ThePulseSwingsBetweenNinetyFiveAndHundredFivePercent) {
  const struct {
    double time;
    float scale;
  } cases[] = {{0.0, 0.95f}, {1.0 / 3.0, 1.05f}, {2.0 / 3.0, 0.95f}, {1.0 / 6.0, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(HS::HighscoreEntryBox::PulseScale(c.time), c.scale, 1e-5) << c.time;
}

TEST_F(LeaderboardTest, ACachedAnswerFillsTheRowsBeforeTheYouBoxAndBothShow) {
  // Board, avatar and sprite must be in place before `SetHighscores`, as no frame or later answer
  // follows it. The box shows the run's 300, not the player's 9980 on the board, and since 300 is
  // below every known row its place stays -1.
  browsing->cachedBoard = BoardOf(4, 2);
  browsing->equippedAvatar = "CAT";
  auto sprite = std::make_shared<Platform::UI::Sprite>();
  browsing->avatars["CAT"] = sprite;
  holder->SetHighscores(*Run(300), 4);
  ASSERT_EQ(holder->Rows().size(), 3u);
  EXPECT_TRUE(holder->Rows()[1]->IsSelf());
  EXPECT_EQ(holder->userHighScoreBox->playerNameText->Text(), "<color=#308FAE><b>You</b></color>");
  EXPECT_EQ(holder->userHighScoreBox->scoreText->Text(), "<color=#308FAE><b>300</b></color>");
  EXPECT_EQ(holder->userHighScoreBox->avatarImage->GetSprite(), sprite);
  EXPECT_EQ(holder->userHighScoreBox->rankHolder->placement, -1);
  EXPECT_FALSE(holder->loadingSwirl->ActiveSelf());
  EXPECT_FALSE(holder->failureText->ActiveSelf());
  EXPECT_EQ(browsing->notes.back(), "score levels/other/L.lvl 300");
}

TEST_F(LeaderboardTest, ABoardComesLaterAndNoRecordAtAllShowsTheFailure) {
  const auto defaultPicture = holder->userHighScoreBox->avatarImage->GetSprite();
  holder->SetHighscores(*Run(10), 4);
  EXPECT_EQ(holder->userHighScoreBox->avatarImage->GetSprite(), defaultPicture) << "no avatar equipped";
  EXPECT_TRUE(holder->loadingSwirl->ActiveSelf());
  EXPECT_TRUE(holder->Rows().empty());
  // A null board stands for no record at all: the swirl stops and the failure text takes its
  // place.
  browsing->scoreAnswer(nullptr);
  EXPECT_FALSE(holder->loadingSwirl->ActiveSelf());
  EXPECT_TRUE(holder->failureText->ActiveSelf());
  EXPECT_TRUE(holder->Rows().empty());
  // A later board replaces the failure with rows; the player has none on it.
  holder->SetHighscores(*Run(10), 4);
  EXPECT_FALSE(holder->failureText->ActiveSelf());
  browsing->scoreAnswer(BoardOf(2, 0));
  ASSERT_EQ(holder->Rows().size(), 2u);
  EXPECT_FALSE(holder->Rows()[0]->IsSelf());
  EXPECT_FALSE(holder->Rows()[1]->IsSelf());
}

TEST_F(LeaderboardTest, AnAnswerForAHiddenPanelMakesNoRows) {
  holder->SetHighscores(*Run(10), 4);
  // Hidden between the request and its answer. The board that arrives has rows, yet the panel
  // makes none and ends in the failure state.
  holder->GetSceneObject().SetActive(false);
  browsing->scoreAnswer(BoardOf(3, 1));
  EXPECT_TRUE(holder->Rows().empty());
  EXPECT_TRUE(holder->failureText->ActiveSelf());
}

TEST_F(LeaderboardTest, ASecondAnimatedToggleWithinATenthOfASecondIsIgnored) {
  EXPECT_FALSE(holder->IsDocked());
  holder->SetDocking(true, false);
  EXPECT_TRUE(holder->IsDocked());
  // No frame has passed since the first toggle, so this animated one is dropped. The second
  // argument makes a toggle instant, which is why the next call gets through.
  holder->SetDocking(false, false);
  EXPECT_TRUE(holder->IsDocked()) << "within the guard";
  holder->SetDocking(false, true);
  EXPECT_FALSE(holder->IsDocked()) << "an instant toggle always applies";
  // Lets the guard time run out, so that the next animated toggle counts.
  Frames(10);
  holder->SetDocking(true, false);
  EXPECT_TRUE(holder->IsDocked());
  // Gives the slide time to end; the comparison is exact, so the part must land on the open anchor
  // itself.
  Frames(20);
  EXPECT_EQ(holder->dockingPart->AnchorMin().x, holder->dockingPartOpenAnchors.x);
}

TEST_F(LeaderboardTest, TheDockButtonsReleaseOpensThePanelAndDoesNotCloseItAgain) {
  GI::InputHandler::Initialize();
  holder->SetHighscores(*Run(10), 4);
  holder->RegisterDockingPointerUpActive(true);
  // The dock button's click and the release handler see the same release.
  holder->dockingButton->OnClick()();
  GI::InputHandler::ClickUp().action.Invoke();
  EXPECT_TRUE(holder->IsDocked());
  Frames(10);
  GI::InputHandler::ClickUp().action.Invoke();
  EXPECT_FALSE(holder->IsDocked()) << "a later release anywhere closes it";
}

}  // namespace

namespace {

using namespace BrowsingTest;
namespace HS = GI::Highscore;

// Adds nothing to the fixture; its own name puts the picture comparison in a separate suite that
// can be filtered apart from the logic tests.
class LeaderboardRenderTest : public LeaderboardTest {};

TEST_F(LeaderboardRenderTest, TheOpenPanelWithTheBestThreeTheOwnRowAndTheYouBox) {
  auto board = BoardOf(99, 57);
  board->scores[0].UserName = "Ada";
  board->scores[1].UserName = "";
  board->scores[2].UserName = "Grace";
  board->playerScore->UserName = "Me";
  browsing->cachedBoard = board;
  // 9430 is 10000 - 57 * 10, the player's own score on this board, so the "You" box can show place
  // 57.
  holder->SetHighscores(*Run(9430), 4);
  // Docked instantly, so the picture doesn't catch the panel in mid-slide. The own row pulses,
  // though, so changing the number of frames below can change its size in the picture.
  holder->SetDocking(true, true);
  Frames(15);
  ASSERT_EQ(holder->Rows().size(), 4u);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "leaderboard_open",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
