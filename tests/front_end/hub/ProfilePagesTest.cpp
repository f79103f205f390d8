// The profile's pages in the main menu as the game builds them, under the
// real page system on the manual clock, with a recording double of what
// they read of the player and ask of the screens beside them: the rank
// preview's list, the regular achievements' order and presses, the play
// hub's cancel, the profile's statistics, most popular and recently played
// levels, level links and name change, and the achievement pages' paging,
// arrows and refresh after a claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/hub/AchievementInterface.h"
#include "front_end/hub/AchievementProfileTab.h"
#include "front_end/hub/PlayHub.h"
#include "front_end/hub/PlayerProfileManager.h"
#include "front_end/hub/PlayerProfileTab.h"
#include "front_end/hub/ProfilePagesTemplate.h"
#include "front_end/hub/ProfileServices.h"
#include "front_end/hub/RankPreviewTab.h"
#include "front_end/hub/RegularAchievementTab.h"
#include "front_end/support/HubFixture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/ui/Screen.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "progression/Items/InventoryItemClasses.h"

namespace {

using namespace HubTest;
using GI::ProfileServices;
using GI::MainMenu::RankPreviewTab;
using GI::MainMenu::RegularAchievementTab;
using GI::PlayerProfile::AchievementProfileTab;
using GI::PlayerProfile::PlayerProfileTab;
using LevelList = ProfileServices::LevelList;

// The likes go through the setter while name and plays are written directly. Popularity in these
// tests is plays plus ten times likes, so the two numbers decide which level wins.
std::shared_ptr<TambleEngine::LevelMetaData> Level(const std::string& name, int plays, int likes) {
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  level->name = name;
  level->plays = plays;
  level->SetLikes(likes);
  return level;
}

// The player as the pages read them; the level list answers when the test says.
class RecordingProfile final : public ProfileServices {
public:
  // Only a reference is kept, so the vector passed in must outlive this object. The fixture passes
  // its own member and uninstalls the double in TearDown, before its members are destroyed.
  explicit RecordingProfile(std::vector<std::string>& into) : notes(into) {}
  // The pointers lead into the achievements vector itself. Replacing or growing that vector
  // invalidates them, so tests fill it before the pages read it and afterwards change records only
  // in place.
  std::vector<Achievement*> RegularAchievements() override {
    std::vector<Achievement*> all;
    for (Achievement& achievement : achievements) all.push_back(&achievement);
    return all;
  }
  Achievement* GetAchievement(int id) override {
    for (Achievement& achievement : achievements)
      if (achievement.id == id) return &achievement;
    return nullptr;
  }
  // Claimable means the goal is reached but the record is not yet completed. A 1 of 1 record dated
  // "0" counts, and the same record with a real date does not.
  bool HasClaimableRegular() override {
    return std::any_of(achievements.begin(), achievements.end(),
                       [](const Achievement& a) { return a.progress.HasReachedGoal() && !a.IsCompleted(); });
  }
  int CurrentRank() override { return rank; }
  float RankProgress() override { return 0.5f; }
  int MaxRank() override { return maxRank; }
  // The argument is the rank being left, so the reward shown on rank k is asked for with k - 1.
  // With bareRank 3, asking for 2 gives an empty list, while asking for 3 still gives 30 coins.
  // The bare case is an engaged optional holding no rewards, not a nullopt.
  std::optional<std::vector<GI::RewardServices::Reward>> GetRankReward(int ofRank) override {
    if (ofRank == bareRank - 1) return std::vector<GI::RewardServices::Reward>{};
    auto coins = std::make_shared<TambleEngine::Items::CurrencyRegularFreeItem>();
    coins->key = "GOLD";
    return std::vector<GI::RewardServices::Reward>{{coins, 10 * ofRank}};
  }
  std::string UserName() override { return name; }
  int BeatenLevels() override { return 7; }
  int TotalStars() override { return 19; }
  int TimesAt1() override { return 2; }
  int PublishedLevels() override { return published; }
  LevelList RecentlyPlayed() override { return recent; }
  // The callback is stored and not run, which leaves the page waiting until AnswerLevels. That
  // lets a test leave the page, or count the requests, in between.
  void GetPublishedLevels(std::function<void(const LevelList&)> answer) override {
    notes.push_back("level list");
    pendingLevels.push_back(std::move(answer));
  }
  // The name changes before done runs, so a callback that reads UserName sees "Pencil". Everything
  // happens inside the call, and no frames have to pass.
  void InputUserName(std::function<void()> done) override {
    notes.push_back("name input");
    name = "Pencil";
    done();
  }
  void ShowCurrenciesQuickly() override { notes.push_back("currencies"); }
  // Without a character the target keeps whatever texture it had; only the drawn test supplies
  // one.
  void ShowCharacterPreview(Platform::UI::RawImage& target) override {
    notes.push_back("preview shown");
    if (character) target.SetTexture(character);
  }
  void HideCharacterPreview() override { notes.push_back("preview hidden"); }
  void SetLevelBrowserSection(OrderBy order) override {
    notes.push_back(std::string("browser ") + TambleEngine::Network::GetLevelManager::Name(order));
  }
  void SetShopStartTab(ShopStartTab tab) override {
    notes.push_back(tab == ShopStartTab::Avatar ? "shop Avatar" : "shop Skin");
  }

  // Answers the oldest request and needs at least one pending. The callback is moved out and its
  // entry erased before it runs, so a request made from inside it is appended to a queue that is
  // already consistent.
  void AnswerLevels(const LevelList& levels) {
    auto answer = std::move(pendingLevels.front());
    pendingLevels.erase(pendingLevels.begin());
    answer(levels);
  }

  std::vector<std::string>& notes;
  std::vector<Achievement> achievements;
  std::vector<std::function<void(const LevelList&)>> pendingLevels;
  int rank = 1;
  int maxRank = 10;
  // Rank whose reward is missing. The default 0 matches only a request for rank -1, so by default
  // every rank from 1 up has a reward.
  int bareRank = 0;
  // At 0 the profile is expected not to ask for the level list at all, so a test that wants to
  // answer one must set this above 0 first.
  int published = 0;
  LevelList recent;
  std::string name = "Sketcher";
  // What the character preview renders, when the test draws one.
  std::shared_ptr<Platform::Render::Texture2D> character;
};

// A little pencil-drawn character standing on the floor: head, body, legs, arms and a scarf.
std::shared_ptr<Platform::Render::Texture2D> DrawnCharacter() {
  constexpr int size = 96;
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  // Starts fully transparent, so only the painted shapes cover what lies behind the character.
  std::vector<Platform::Render::Color32> pixels(size * size, {0, 0, 0, 0});
  // Fills a half-open rectangle: x1 and y1 are left out, so 40 to 46 is six pixels wide. There is
  // no bounds check, so coordinates must stay within 0 to 96. Row 0 is the bottom row, which is
  // why the legs have the smallest y.
  const auto paint = [&pixels](int x0, int y0, int x1, int y1, Platform::Render::Color32 color) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) pixels[y * size + x] = color;
  };
  const Platform::Render::Color32 ink{43, 46, 66, 255};
  const Platform::Render::Color32 body{242, 128, 59, 255};
  // Standing on the frame's floor, a fifth of the way up.
  paint(40, 19, 46, 34, ink);                  // left leg
  paint(50, 19, 56, 34, ink);                  // right leg
  paint(34, 34, 62, 60, body);                 // body
  paint(26, 42, 34, 58, ink);                  // left arm
  paint(62, 42, 70, 58, ink);                  // right arm
  paint(32, 60, 64, 65, {61, 158, 110, 255});  // scarf
  // The head is a disc around (48, 79). The strict comparison with 13 squared keeps offsets up to
  // 12 along each axis, so it spans x 36 to 60 and y 67 to 91, inside the scanned box.
  for (int y = 65; y < 93; ++y)
    for (int x = 34; x < 62; ++x)
      if ((x - 48) * (x - 48) + (y - 79) * (y - 79) < 13 * 13) pixels[y * size + x] = {247, 242, 230, 255};
  // The eyes must come after the head, whose fill would otherwise paint over them. They mirror
  // each other around x = 48.
  paint(42, 79, 45, 84, ink);  // eyes
  paint(51, 79, 54, 84, ink);
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

// The default date "0" marks a record that has not been claimed, so a reached goal with the
// default is claimable. Tests pass a real date to make it completed.
Achievement Regular(int id, int current, int goal, const std::string& date = "0") {
  Achievement achievement;
  achievement.id = id;
  achievement.title = "A" + std::to_string(id);
  achievement.progress.current = current;
  achievement.progress.goal = goal;
  achievement.progress.completiondate = date;
  return achievement;
}

class ProfilePagesTest : public HubFixture {
protected:
  void SetUp() override {
    // The double is installed before the base set-up, so anything that reads the profile during it
    // gets the double. The raw pointer is taken first because the move hands ownership to the
    // service.
    auto double_ = std::make_unique<RecordingProfile>(profileNotes);
    profile = double_.get();
    ProfileServices::Install(std::move(double_));
    HubFixture::SetUp();
  }
  void TearDown() override {
    // The reverse of SetUp: the base is torn down while the double is still installed, so pages
    // that call the service on their way out still reach it.
    HubFixture::TearDown();
    ProfileServices::Install(nullptr);
  }

  // Goes to a page directly and runs 40 frames of the manual clock so the transition can finish.
  // The page object must already exist, so tests call Enter first.
  template <class Page>
  Page& Open() {
    auto* page = GI::UIHandler::TryGetUIObject<Page>();
    EXPECT_NE(page, nullptr);
    page->GoTo();
    Frames(40);
    return *page;
  }
  PlayerProfileTab& Profile() {
    // The profile is reached through its manager rather than by GoTo on the tab, so these tests
    // also cover that way in.
    GI::PlayerProfile::PlayerProfileManager::MoveTo();
    Frames(40);
    return *GI::UIHandler::TryGetUIObject<PlayerProfileTab>();
  }
  // The events of this name, as "name {properties}".
  std::vector<std::string> Events(const std::string& prefix) const {
    std::vector<std::string> kept;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Callers include the first property in the prefix to pick one page's events, and comparing
    // the whole returned list also proves that the event was sent exactly once.
    for (const std::string& event : events)
      if (event.rfind(prefix, 0) == 0) kept.push_back(event);
    return kept;
  }
  static std::vector<int> Ranks(const std::vector<std::shared_ptr<GI::Shelf::RankContent>>& items) {
    std::vector<int> ranks;
    for (const auto& item : items) ranks.push_back(item->rank);
    return ranks;
  }

  std::vector<std::string> profileNotes;
  // Not owned; the installed service holds the object, so this is usable only between SetUp and
  // TearDown.
  RecordingProfile* profile = nullptr;
};

TEST_F(ProfilePagesTest, TheRankPreviewListsUpToTheNextRankAndNeverPastTheLast) {
  struct Case {
    int rank;
    int maxRank;
    std::vector<int> listed;
  };
  // At rank 4 of 10 the list runs one past the rank, to 5. At rank 3 of 3 there is no next rank,
  // so it stops at 3.
  for (const Case& c : {Case{1, 10, {1, 2}}, Case{4, 10, {1, 2, 3, 4, 5}}, Case{3, 3, {1, 2, 3}}}) {
    SCOPED_TRACE(c.rank);
    profile->rank = c.rank;
    profile->maxRank = c.maxRank;
    const auto items = RankPreviewTab::RankItems();
    EXPECT_EQ(Ranks(items), c.listed);
    // Rank 1 has no reward; rank k shows the reward for leaving k - 1.
    EXPECT_EQ(items.front()->rankItem.first, nullptr);
    // The double pays 10 times the rank being left, so a list ending at 5 ends with 40 coins and
    // one ending at 3 with 20.
    EXPECT_EQ(items.back()->rankItem.second, 10 * (c.listed.back() - 1));
  }
}

TEST_F(ProfilePagesTest, ARankWithoutARewardIsListedBareWithAWarning) {
  profile->rank = 4;
  profile->bareRank = 3;
  // The capture has to exist before RankItems runs, because the warning is logged while the list
  // is built.
  TestSupport::LogCapture capture;
  const auto items = RankPreviewTab::RankItems();
  ASSERT_EQ(Ranks(items), (std::vector<int>{1, 2, 3, 4, 5}));
  // Index 2 is rank 3. The row stays in the list without an item, and rank 4 after it is
  // unaffected.
  EXPECT_EQ(items[2]->rankItem.first, nullptr);
  EXPECT_NE(items[3]->rankItem.first, nullptr);
  EXPECT_TRUE(capture.Contains(std::string(RankPreviewTab::fullClassName) + ": Rank 3 has no reward.",
                               TambleEngine::Debug::LogType::Warning));
}

TEST_F(ProfilePagesTest, EnteringTheRankPreviewScrollsToTheRankAndReportsIt) {
  Enter();
  // Set after Enter but before the page opens, so the expected list and scroll position depend on
  // the page reading the rank on entry.
  profile->rank = 3;
  RankPreviewTab& preview = Open<RankPreviewTab>();
  EXPECT_EQ(preview.rankShelf->GetSceneObject().Name(), std::string("ClickShelf_") + RankPreviewTab::shelfName);
  EXPECT_EQ(preview.rankShelf->GetBaseContents().size(), 4u);
  // The target is a zero-based index: rank 3 sits at index 2 of the four listed ranks.
  EXPECT_EQ(preview.rankShelf->ScrollTargetIndex(), 2);
  EXPECT_EQ(Events("menu_change {\"changed_to\":\"RankPreview\""),
            std::vector<std::string>{R"(menu_change {"changed_to":"RankPreview","user_rank":3})"});
}

TEST_F(ProfilePagesTest, CompletedAchievementsSortAfterUnfinishedOnesWhateverTheirProgress) {
  // The unfinished ones stand at 1/10, 9/10 and 0/10, giving the order 3, 2, 5. The two completed
  // ones have full progress and would come first if progress alone decided.
  profile->achievements = {Regular(1, 1, 1, "2026-01-01"), Regular(2, 1, 10), Regular(3, 9, 10),
                           Regular(4, 5, 5, "2026-01-02"), Regular(5, 0, 10)};
  std::vector<int> order;
  for (const auto& item : RegularAchievementTab::AchievementItems()) {
    const auto* view = dynamic_cast<const GI::AchievementInterface::RecordView*>(item->achievement.get());
    ASSERT_NE(view, nullptr);
    order.push_back(view->Record().id);
  }
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ((std::vector<int>{order[0], order[1], order[2]}), (std::vector<int>{3, 2, 5}));
  // Either order of the two completed ones is accepted, so the sort makes no promise between them.
  EXPECT_TRUE((order[3] == 1 && order[4] == 4) || (order[3] == 4 && order[4] == 1));
}

TEST_F(ProfilePagesTest, PressingAnUnfinishedAchievementOnlyKeepsTheShakeForALaterClaim) {
  profile->achievements = {Regular(2, 1, 10)};
  Enter();
  RegularAchievementTab& tab = Open<RegularAchievementTab>();
  ASSERT_EQ(tab.achievementShelf->GetBaseContents().size(), 1u);
  const auto& item = tab.achievementShelf->GetBaseContents().front();
  auto* card = dynamic_cast<GI::AchievementInterface*>(item->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  // Checked before the press, so that the callback found afterwards is known to come from
  // SelectAchievement.
  EXPECT_TRUE(card->OnClaimCallback().Empty());
  tab.SelectAchievement(item);
  EXPECT_FALSE(card->OnClaimCallback().Empty());
  EXPECT_EQ(card->State(), GI::AchievementInterface::AchievementState::InProgress);
}

TEST_F(ProfilePagesTest, ThePlayHubsCancelReturnsToCreateAfterTheCreateTabElseHome) {
  Enter();
  for (const Tab previous : {Tab::Create, Tab::Play, Tab::Home}) {
    SCOPED_TRACE(static_cast<int>(previous));
    // The hub is reopened in each round because the previous round's cancel left it.
    GI::PlayHub& hub = Open<GI::PlayHub>();
    // Set after the hub is open, so that nothing recorded as the previous tab while opening it can
    // replace the value under test.
    MenuSelectionTab::SetPreviousTabType(previous);
    hub.cancelButton->TriggerClickEvent();
    Frames(40);
    EXPECT_EQ(Current(), previous == Tab::Create ? "CreateManageTab" : "MainMenuTab");
  }
}

TEST_F(ProfilePagesTest, TheProfileShowsTheStatsAndTheLaterOfTwoEquallyPopularLevels) {
  profile->published = 3;
  Enter();
  PlayerProfileTab& page = Profile();
  EXPECT_EQ(page.usernameText->Text(), "Sketcher");
  EXPECT_EQ(page.statsPlayLevelsBeaten->Text(), "7");
  EXPECT_EQ(page.statsPlayStarsCollected->Text(), "19");
  EXPECT_EQ(page.statsPlayTimesAt1->Text(), "2");
  EXPECT_EQ(page.statsCreateLevelsPublished->Text(), "3");
  EXPECT_EQ(page.currentLevel->Text(), "1");
  // Opening the profile must ask for the list exactly once; a second request would stay queued
  // after the single answer below.
  ASSERT_EQ(profile->pendingLevels.size(), 1u);
  // 30 + 10 x 2 = 50 = 50 + 10 x 0: the later one wins.
  profile->AnswerLevels({Level("Early", 30, 2), Level("Small", 3, 0), Level("Late", 50, 0)});
  // The totals cover all the levels and not just the winner: 30 + 3 + 50 = 83 plays and 2 + 0 + 0
  // = 2 likes.
  EXPECT_EQ(page.statsCreateTotalPlays->Text(), "83");
  EXPECT_EQ(page.statsCreateTotalLikes->Text(), "2");
  EXPECT_TRUE(page.mostPopularExists->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(page.mostPopularNone->ActiveSelf());
  EXPECT_EQ(page.mostPopularExists->levelNameText->Text(), "Late");
  EXPECT_EQ(Events("menu_change {\"changed_to\":\"AchievementProfile0\""),
            std::vector<std::string>{R"(menu_change {"changed_to":"AchievementProfile0","had_notification":false,)"
                                     R"("create_level_published_num":3,"recently_played_level_num":0})"});
  EXPECT_NE(std::find(profileNotes.begin(), profileNotes.end(), "preview shown"), profileNotes.end());
  EXPECT_NE(std::find(profileNotes.begin(), profileNotes.end(), "currencies"), profileNotes.end());
}

TEST_F(ProfilePagesTest, OneLevelWithNothingIsStillTheMostPopularAndNoLevelShowsTheEmptyNote) {
  profile->published = 1;
  Enter();
  PlayerProfileTab& page = Profile();
  // This level scores 0 + 10 x 0 = 0. It guards against a search that starts from a best score of
  // 0 and accepts only higher ones, which would find nothing.
  profile->AnswerLevels({Level("Quiet", 0, 0)});
  EXPECT_TRUE(page.mostPopularExists->GetSceneObject().ActiveSelf());
  EXPECT_EQ(page.mostPopularExists->levelNameText->Text(), "Quiet");

  profile->published = 0;
  // The page still shows "Quiet" here, so the update has to clear the old card and totals itself.
  // With nothing published no list is requested, and no answer will come to do it.
  page.UpdateStats();
  EXPECT_TRUE(profile->pendingLevels.empty());
  EXPECT_FALSE(page.mostPopularExists->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(page.mostPopularNone->ActiveSelf());
  EXPECT_EQ(page.statsCreateTotalPlays->Text(), "0");
  EXPECT_EQ(page.statsCreateTotalLikes->Text(), "0");
}

TEST_F(ProfilePagesTest, ALevelListAnsweredAfterLeavingTheProfileIsDropped) {
  profile->published = 2;
  Enter();
  PlayerProfileTab& page = Profile();
  // The request made on entering the profile is still unanswered when the page is left, which sets
  // up the late answer.
  Open<RankPreviewTab>();
  EXPECT_NE(std::find(profileNotes.begin(), profileNotes.end(), "preview hidden"), profileNotes.end());
  profile->AnswerLevels({Level("Late", 50, 3)});
  // The callback did run, so the unchanged total and hidden card show that the page ignored its
  // data.
  EXPECT_EQ(page.statsCreateTotalPlays->Text(), "0");
  EXPECT_FALSE(page.mostPopularExists->GetSceneObject().ActiveSelf());
}

TEST_F(ProfilePagesTest, RecentlyPlayedLevelsFillTheCardsAndHideTheSpareOnes) {
  const int cards = GI::ProfilePagesTemplate::recentlyPlayedCards;
  struct Case {
    int played;
  };
  // Covers more levels than cards, fewer than cards, and none. In the first case the extra two
  // levels are left out and the cards show the list from its start.
  for (const Case& c : {Case{cards + 2}, Case{2}, Case{0}}) {
    SCOPED_TRACE(c.played);
    profile->recent.clear();
    // The list is filled before Enter and Profile in each round, so the page reads the new levels
    // when it is opened again.
    for (int i = 0; i < c.played; ++i) profile->recent.push_back(Level("Played" + std::to_string(i), 1, 0));
    Enter();
    PlayerProfileTab& page = Profile();
    EXPECT_EQ(page.noRecentlyPlayedHolder->ActiveSelf(), c.played == 0);
    // With nothing played only the empty note is checked; the state of the individual cards is
    // left open.
    if (c.played == 0) continue;
    for (int i = 0; i < cards; ++i) {
      EXPECT_EQ(page.recentlyPlayed[i]->GetSceneObject().ActiveSelf(), i < c.played) << i;
      if (i < c.played) {
        EXPECT_EQ(page.recentlyPlayed[i]->levelNameText->Text(), "Played" + std::to_string(i));
      }
    }
  }
}

TEST_F(ProfilePagesTest, TheRecentlyPlayedLinkOpensThatSectionOfTheBrowserAndReportsIt) {
  profile->recent = {Level("Played", 1, 0)};
  Enter();
  PlayerProfileTab& page = Profile();
  page.recentlyPlayed.front()->TriggerClickEvent();
  Frames(40);
  EXPECT_EQ(Current(), "LevelBrowser");
  EXPECT_NE(std::find(profileNotes.begin(), profileNotes.end(), "browser RECENTLYPLAYED"), profileNotes.end());
  EXPECT_EQ(Events("menu_change {\"changed_to\":\"LevelBrowser\""),
            std::vector<std::string>{R"(menu_change {"changed_to":"LevelBrowser","section":"RECENTLYPLAYED"})"});
}

TEST_F(ProfilePagesTest, ANameChangeShowsAndReportsTheNewName) {
  Enter();
  PlayerProfileTab& page = Profile();
  page.nameChangeButton->TriggerClickEvent();
  // No frames are needed before this check, because the double calls back within the click.
  EXPECT_EQ(page.usernameText->Text(), "Pencil");
  EXPECT_EQ(Events("name_change"), std::vector<std::string>{R"(name_change {"name":"Pencil"})"});
  EXPECT_FALSE(page.usernameText->RichTextEnabled()) << "a name is shown as plain text";
}

TEST_F(ProfilePagesTest, PagingStaysWithinThePagesAndReportsThePageShown) {
  Enter();
  AchievementProfileTab& tab = Open<AchievementProfileTab>();
  const int last = static_cast<int>(tab.PageList().size()) - 1;
  // The last case asks for page 1, so at least two pages must exist.
  ASSERT_GE(last, 1);
  // Drops the events from entering and opening, leaving only those that paging sends.
  events.clear();
  struct Case {
    int asked;
    int shown;
  };
  // Too high a request ends on the last page, a negative one on page 0, and a valid one is kept.
  for (const Case& c : {Case{last + 3, last}, Case{-2, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.asked);
    tab.SetCurrentPage(c.asked);
    EXPECT_EQ(tab.CurrentPageIndex(), c.shown);
    for (int i = 0; i <= last; ++i) EXPECT_EQ(tab.PageList()[i]->ActiveSelf(), i == c.shown);
    // Each arrow is hidden at the end it would lead past, so page 0 has no left arrow and the last
    // page no right one.
    EXPECT_EQ(tab.goLeftButton->GetSceneObject().ActiveSelf(), c.shown > 0);
    EXPECT_EQ(tab.goRightButton->GetSceneObject().ActiveSelf(), c.shown < last);
    EXPECT_EQ(events.back(), "menu_change {\"changed_to\":\"AchievementProfile" + std::to_string(c.shown) +
                                 "\",\"had_notification\":false}");
  }
}

TEST_F(ProfilePagesTest, AClaimOnAPageRefreshesItsLookAndTheArrowsHighlights) {
  // The first page's first card is claimable, and so is one on the last page.
  const int first = GI::ProfilePagesTemplate::achievementPages[0][0];
  const int later = GI::ProfilePagesTemplate::achievementPages[4][0];
  // Both records are reached but undated, hence claimable. Their order matters, as they are dated
  // by index further down.
  profile->achievements = {Regular(first, 1, 1), Regular(later, 1, 1)};
  Enter();
  AchievementProfileTab& tab = Open<AchievementProfileTab>();
  EXPECT_TRUE(tab.goRightButton->GetHighlightIndicate());
  tab.SetCurrentPage(4);
  // From page 4 the claimable card on page 0 lies to the left, so the left arrow must carry the
  // highlight.
  EXPECT_TRUE(tab.goLeftButton->GetHighlightIndicate());
  EXPECT_TRUE(tab.GetPageClaimableAchievements(0));
  auto cards = tab.PageList()[4]->GetComponentsInChildren<GI::AchievementInterface>(true);
  // The page holds several cards, so the wanted one is found by its achievement id and not by
  // position.
  auto found = std::find_if(cards.begin(), cards.end(), [later](auto* card) { return card->AchievementID() == later; });
  ASSERT_NE(found, cards.end());
  GI::AchievementInterface& card = **found;
  EXPECT_EQ(card.State(), GI::AchievementInterface::AchievementState::Claimable);
  // The cloud confirmed the claim: the record is dated and the claim's callbacks run.
  profile->achievements[0].progress.completiondate = "2026-12-27";
  // Both records are dated, though only this page's card runs its callback. With page 0 no longer
  // claimable, the left arrow can lose its highlight only if the callback makes the tab check its
  // other pages again.
  profile->achievements[1].progress.completiondate = "2026-12-27";
  card.OnClaimCallback().Invoke();
  EXPECT_FALSE(tab.goLeftButton->GetHighlightIndicate());
  EXPECT_TRUE(card.ownedIndications.front()->ActiveSelf());
  EXPECT_TRUE(static_cast<bool>(card.OnClick()));
}

TEST_F(ProfilePagesTest, TheProfileDrawnHeadless) {
  // The screen size and render context are set before the hub is entered, so the pages are laid
  // out at the size of the reference picture.
  Platform::UI::Screen::SetSizeOverride(1280, 720);
  UITest::RenderContext(1280, 720);
  // Must be set before the profile opens, since the double hands over the texture when the preview
  // is shown.
  profile->character = DrawnCharacter();
  profile->rank = 6;
  profile->published = 2;
  profile->recent = {Level("Castle Run", 12, 3), Level("Pencil Peaks", 40, 9)};
  Enter();
  PlayerProfileTab& page = Profile();
  profile->AnswerLevels({Level("Sky Steps", 120, 14), Level("Tiny Hill", 3, 0)});
  // Gives the page time to settle after the level answer before the picture is taken.
  Frames(20);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "profile",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
  // Sky Steps scores 120 + 10 x 14 = 260 against 3 for Tiny Hill.
  EXPECT_EQ(page.mostPopularExists->levelNameText->Text(), "Sky Steps");
  // Removes the size override and returns to a 640 by 360 context, so the larger size does not
  // carry over into later tests.
  Platform::UI::Screen::ClearSizeOverride();
  UITest::RenderContext(640, 360);
}

}  // namespace
