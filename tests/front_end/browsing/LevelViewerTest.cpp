// The level viewer: the play queue it hands on, likes, own levels, reports
// and the blocked-levels list, and pictures that arrive late.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "front_end/support/BrowsingFixture.h"
#include "online/GetLevelManager.h"
#include "platform/engine/Application.h"

namespace {

using namespace BrowsingTest;
using Viewer = GI::ProjectViewerTab;

// Puts levels into the viewer and reads the outcome from the fixture's recorders: notes for calls
// to the services, reports for errors, shown dialogs, and picture callbacks that the test answers
// in an order of its choice. Only the blocked-levels list is read from a real file.
class LevelViewerTest : public BrowsingFixture {
protected:
  // Returns the whole file. A file that does not exist reads as "", the same as an empty one, so
  // the tests can check that nothing was written without creating it first.
  std::string BlockedFile() const {
    std::ifstream file(Platform::Engine::Application::PersistentDataPath() / "blockedlevels.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  bool Shown(GI::ButtonInterface* button) const { return button->GetSceneObject().ActiveSelf(); }
  // The liked look is a child object that is switched on and off, so its active state tells which
  // look the button has.
  bool LikedLook() const { return viewer->likeButton->GetSceneObject().FindChild("Liked")->ActiveSelf(); }
};

TEST_F(LevelViewerTest, TheQueueStartsAtTheViewedLevelAndWrapsAround) {
  // Viewing index 2 of five levels starts at L3, runs to L5 and goes on with L1 and L2. A level
  // outside the list gives a queue of that level alone.
  const struct {
    int viewed;  // -1: a level not in the list
    std::vector<std::string> queue;
  } cases[] = {{2, {"L3", "L4", "L5", "L1", "L2"}},
               {0, {"L1", "L2", "L3", "L4", "L5"}},
               {4, {"L5", "L1", "L2", "L3", "L4"}},
               {-1, {"Lone"}}};
  for (const auto& c : cases) {
    const auto list = ShowList(5);
    const std::shared_ptr<BaseMetaData> level = c.viewed < 0 ? Level("Lone") : list[c.viewed];
    viewer->Set(level, true);
    std::vector<std::string> names;
    for (const auto& queued : Viewer::CurrentLevelsToPlay()) names.push_back(queued->name);
    EXPECT_EQ(names, c.queue) << "viewing " << c.viewed;
  }
}

TEST_F(LevelViewerTest, PlayingHandsTheQueueOnAndDropsTheListsAndTheShelf) {
  const auto list = ShowList(3);
  View(list[1]);
  viewer->playButton->OnClick()();
  ASSERT_GE(browsing->notes.size(), 2u);
  // The lists are dropped before play starts, so this note must come directly before the play
  // note.
  EXPECT_EQ(browsing->notes[browsing->notes.size() - 2], "clear lists");
  // The queue is handed over from the viewed level on: list[1], list[2], then around to list[0].
  EXPECT_EQ(browsing->notes.back(), "play " + list[1]->uuid + " " + list[2]->uuid + " " + list[0]->uuid);
  EXPECT_EQ(GI::LevelBrowser::CurrentLevelList(), nullptr);
  EXPECT_TRUE(errors->reports.empty());
}

TEST_F(LevelViewerTest, PlayingWithNoQueueReportsTheEmptyListAndPlaysNothing) {
  // Called directly with no level set, so there is no queue to start from.
  viewer->PlayCurrentLevel();
  ASSERT_EQ(errors->reports.size(), 1u);
  EXPECT_EQ(errors->reports[0], Messages(Viewer::noLevelsText, Viewer::nullLevelListText));
  EXPECT_FALSE(errors->quits[0]);
  EXPECT_TRUE(browsing->notes.empty());
}

TEST_F(LevelViewerTest, LikeThenUnlikeReturnsTheCountAndTellsEveryCardOfTheRecord) {
  const auto list = ShowList(2);
  list[0]->SetLikes(4);
  std::vector<int> cardA, cardB;
  // Two listeners on one record stand for two cards that show the same level.
  list[0]->SubscribeLikes([&cardA](int n) { cardA.push_back(n); });
  list[0]->SubscribeLikes([&cardB](int n) { cardB.push_back(n); });
  View(list[0]);
  EXPECT_FALSE(LikedLook());
  viewer->likeButton->OnClick()();
  EXPECT_EQ(list[0]->Likes(), 5);
  EXPECT_EQ(viewer->nrLikesText->Text(), "5");
  EXPECT_TRUE(LikedLook());
  viewer->likeButton->OnClick()();
  EXPECT_EQ(list[0]->Likes(), 4);
  EXPECT_EQ(viewer->nrLikesText->Text(), "4");
  EXPECT_FALSE(LikedLook());
  // The count goes from 4 to 5 and back to 4, and each listener hears each change once. Neither
  // subscribing nor opening the viewer may notify, or a further 4 would stand first.
  EXPECT_EQ(cardA, (std::vector<int>{5, 4}));
  EXPECT_EQ(cardB, (std::vector<int>{5, 4}));
  EXPECT_EQ(browsing->notes,
            (std::vector<std::string>{"toggle like " + list[0]->uuid, "toggle like " + list[0]->uuid}));
}

TEST_F(LevelViewerTest, AnOwnLevelOffersUnpublishAndRefusesALike) {
  const auto own = Level("Mine", "me");
  // Being listed among the creations is only half of it: the creator given above, "me", has to
  // match the player as well.
  cards->own.insert(own->uuid);
  own->SetLikes(2);
  View(own);
  EXPECT_TRUE(viewer->isOwnCreation);
  EXPECT_TRUE(Shown(viewer->unpublishButton));
  EXPECT_FALSE(Shown(viewer->likeButton));
  // The like button is hidden for an own level, so the method is called directly to reach the
  // refusal. The count must stay at 2.
  viewer->LikeCurrentProject();
  ASSERT_EQ(errors->reports.size(), 1u);
  EXPECT_EQ(errors->reports[0].first, Viewer::ownLikeText);
  EXPECT_EQ(own->Likes(), 2);
  viewer->unpublishButton->OnClick()();
  EXPECT_EQ(browsing->notes, (std::vector<std::string>{"unpublish " + own->uuid}));
}

TEST_F(LevelViewerTest, AnotherPlayersLevelIsNotOwnEvenWhenListedAmongTheCreations) {
  // Among the creations but made by someone else: the creator id decides.
  const auto level = Level("Theirs", "other");
  cards->own.insert(level->uuid);
  View(level);
  EXPECT_FALSE(viewer->isOwnCreation);
  EXPECT_FALSE(Shown(viewer->unpublishButton));
  EXPECT_TRUE(Shown(viewer->likeButton));
  // The button is hidden here, so the call goes past it: the method must make the check itself and
  // send nothing.
  viewer->UnpublishCurrentProject();
  ASSERT_EQ(errors->reports.size(), 1u);
  EXPECT_EQ(errors->reports[0].first, Viewer::notOwnUnpublishText);
  EXPECT_TRUE(browsing->notes.empty());
}

TEST_F(LevelViewerTest, AConfirmedReportSendsItAndBlocksTheLevelOnce) {
  const auto list = ShowList(3);
  View(list[1]);
  viewer->reportButton->OnClick()();
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].templateName, "ImportantConfirmScreen");
  EXPECT_EQ(dialogs->shown[0].text, Viewer::reportQuestionText);
  // Confirming the question sends the report and opens the thank-you dialog. The level is not
  // blocked yet; that happens when the second dialog is answered.
  dialogs->Answer(true);
  EXPECT_EQ(browsing->notes, (std::vector<std::string>{"report " + list[1]->uuid + " " + Viewer::reportReasonText}));
  ASSERT_EQ(dialogs->shown.size(), 2u);
  EXPECT_EQ(dialogs->shown[1].templateName, "BasicConfirmScreen");
  EXPECT_EQ(dialogs->shown[1].text, "Thank you!\nWe will look into your report as soon as possible.");
  EXPECT_EQ(BlockedFile(), "");
  dialogs->Answer(true);
  // An entry is the level's checksum followed by a semicolon, which separates it from the next
  // one.
  EXPECT_EQ(BlockedFile(), list[1]->md5 + ";");

  // The next list of the online layer leaves the blocked level out.
  TambleEngine::Network::GetLevelManager::recentlyPlayed = [list] {
    return TambleEngine::Network::GetLevelManager::LevelList(list.begin(), list.end());
  };
  std::vector<std::string> names;
  // The names are compared without any frames in between, so the callback has to run before this
  // call returns.
  TambleEngine::Network::GetLevelManager::GetLevelList(
      {0, TambleEngine::Network::GetLevelManager::OrderBy::RECENTLYPLAYED, ""},
      [&names](const auto& levels) {
        for (const auto& level : levels) names.push_back(level->name);
      },
      true);
  // The hook and the cached lists are static and would outlive this test, so both are cleared
  // before the final check.
  TambleEngine::Network::GetLevelManager::recentlyPlayed = nullptr;
  TambleEngine::Network::GetLevelManager::ClearLevelLists();
  EXPECT_EQ(names, (std::vector<std::string>{"L1", "L3"}));
}

TEST_F(LevelViewerTest, ACancelledReportSendsNothingAndAMalformedChecksumIsNeverWritten) {
  const auto level = Level("Odd");
  View(level);
  viewer->ReportLevel();
  dialogs->Answer(false);
  EXPECT_TRUE(browsing->notes.empty());
  // An empty checksum, one that is too short, one of 32 characters whose last is the separator,
  // and one of 34 characters. The third shows that checking the length alone is not enough.
  for (const char* md5 : {"", "ABC", "0123456789ABCDEF0123456789ABCDE;", "0123456789abcdef0123456789abcdef00"}) {
    level->md5 = md5;
    viewer->ReportLevel();
    // The first answer confirms the report and the second closes the thank-you dialog, which is
    // the moment a valid checksum would be written.
    dialogs->Answer(true);
    dialogs->Answer(true);
  }
  EXPECT_EQ(BlockedFile(), "");
}

TEST_F(LevelViewerTest, ReportingWhatIsNoOnlineLevelFails) {
  // No level has been set, so the call must fail before it asks the player anything.
  viewer->ReportLevel();
  ASSERT_EQ(errors->reports.size(), 1u);
  EXPECT_EQ(errors->reports[0].first, Viewer::reportFailedText);
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(LevelViewerTest, OnlyTheLastLevelsPicturesAreShownWhenAnswersComeLate) {
  const auto first = Level("First");
  const auto second = Level("Second");
  viewer->Set(first, true);
  viewer->Set(second, true);
  ASSERT_EQ(pictures->thumbnails.size(), 2u);
  ASSERT_EQ(pictures->avatars.size(), 2u);
  auto secondPicture = std::make_shared<Platform::Render::Texture2D>(40, 20);
  auto firstPicture = std::make_shared<Platform::Render::Texture2D>(10, 10);
  auto secondAvatar = std::make_shared<Platform::UI::Sprite>();
  auto firstAvatar = std::make_shared<Platform::UI::Sprite>();
  // The answers come in reverse order. A picture may be shown only if its level is still the
  // viewed one, whichever answer arrives last.
  pictures->thumbnails[1].second(secondPicture);
  pictures->avatars[1].second(secondAvatar, true);
  // The first level's answers arrive last.
  pictures->thumbnails[0].second(firstPicture);
  pictures->avatars[0].second(firstAvatar, true);
  EXPECT_EQ(viewer->levelThumbnailImage->GetTexture(), secondPicture);
  EXPECT_EQ(viewer->avatarImage->GetSprite(), secondAvatar);
  // 40 by 20 gives a ratio of 2. The late picture of 10 by 10 would have set it to 1, so this also
  // shows that it left the layout alone.
  EXPECT_FLOAT_EQ(viewer->levelThumbnailAspectRatioFitter->AspectRatio(), 2.0f);
}

TEST_F(LevelViewerTest, StarsShowTheRecordsEarnedStarsOnlyOnABeatenLevel) {
  const auto beaten = Level("Beaten");
  const auto fresh = Level("Fresh");
  // The middle star is missing on purpose: a viewer that only counted stars would light the first
  // two and fail.
  cards->beaten[beaten->uuid] = {true, false, true};
  const struct {
    std::shared_ptr<LevelMetaData> level;
    std::array<bool, 3> earned;
  } cases[] = {{beaten, {true, false, true}}, {fresh, {false, false, false}}};
  for (const auto& c : cases) {
    View(c.level);
    for (std::size_t i = 0; i < 3; ++i) {
      // Child 1 is the earned look of a star and child 0 the unearned one, so exactly one of the
      // two is active for each star.
      EXPECT_EQ(viewer->starObjects[i]->Child(1)->ActiveSelf(), c.earned[i]) << c.level->name << " star " << i;
      EXPECT_EQ(viewer->starObjects[i]->Child(0)->ActiveSelf(), !c.earned[i]) << c.level->name << " star " << i;
    }
    // The first star is earned on the beaten level and not on the fresh one, so earned[0] also
    // serves as the expected beaten state in these two cases.
    EXPECT_EQ(viewer->beatenGraphics[0]->ActiveSelf(), c.earned[0]);
    EXPECT_EQ(viewer->unbeatenGraphics[0]->ActiveSelf(), !c.earned[0]);
  }
}

TEST_F(LevelViewerTest, LeavingTheViewerForgetsTheLevel) {
  View(Level("Some"));
  EXPECT_EQ(Viewer::GetLevelUUID(), "levels/other/Some.lvl");
  // Leaves by the tab bar and waits for the change to finish. The viewed level is read through
  // static methods, so it would stay readable if leaving did not clear it.
  tabBar->ToHomeTab(nullptr);
  Frames(30);
  EXPECT_EQ(Viewer::MetaData(), nullptr);
  EXPECT_EQ(Viewer::GetLevelUUID(), "");
}

}  // namespace
