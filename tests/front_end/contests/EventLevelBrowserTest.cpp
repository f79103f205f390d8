// The contest level browser on the main menu: six entries drawn from the
// contest's pools, a refresh that draws others, a stale answer dropped,
// the viewer opened on a chosen entry with the shown entries to play, and
// the return to the browser with its notice once the entries run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventLevelViewer.h"
#include "front_end/contests/EventLevelbrowser.h"
#include "front_end/contests/EventTab.h"
#include "front_end/support/ContestDoubles.h"
#include "front_end/support/HubFixture.h"
#include "play_screen/NextLevelManager.h"
#include "play_screen/NextLevelServices.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Localization.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventServices.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::EventLevelbrowser;
using GI::Events::EventLevelViewer;
using GI::Events::EventManager;
using Json = nlohmann::ordered_json;

class Entries final : public ContestServices {
public:
  void FetchLevelList(const TambleEngine::Network::GetLevelManager::Search&,
                      std::function<void(const LevelList&)> onFetched) override {
    answers.push_back(std::move(onFetched));
  }
  bool IsUnvotedAndUnbeaten(const std::string& levelKey, int) override { return !voted.contains(levelKey); }
  int RandomIndex(int count) override { return next++ % count; }
  std::vector<std::function<void(const LevelList&)>> answers;
  std::set<std::string> voted;
  int next = 0;
};

// Downloads answer at once; loading a level never answers, so a level the
// queue takes stays on its information screen until the test moves on.
class HeldLoads final : public GI::NextLevelServices {
public:
  void GetProject(const TambleEngine::BaseMetaData& metadata,
                  std::function<void(std::optional<Bytes>)> callback) override {
    downloads.push_back(metadata.uuid);
    callback(Bytes{1});
  }
  void LoadProject(const Bytes&, const TambleEngine::BaseMetaData& metadata, std::function<void(ProjectPtr)>) override {
    loads.push_back(metadata.uuid);
  }
  std::shared_ptr<GI::LevelReward> LevelRewardOf(const TambleEngine::BaseMetaData&) override { return nullptr; }
  void LoadCampaignLevel(const TambleEngine::CampaignLevelData&,
                         std::function<void(ProjectPtr, std::shared_ptr<TambleEngine::CampaignLevelData>)>) override {}
  bool SetShippedMetaData(TambleEngine::Play::Project&, const std::string&, const std::string&) override {
    return false;
  }
  void GetLevelList(const Search&, std::function<void(LevelList)> callback) override { callback({}); }
  std::vector<std::string> downloads, loads;
};

ContestServices::LevelList Levels(int count) {
  ContestServices::LevelList list;
  for (int i = 0; i < count; ++i) {
    auto level = std::make_shared<TambleEngine::LevelMetaData>();
    level->uuid = "levels/other/" + std::to_string(i) + ".lvl";
    level->name = "Entry " + std::to_string(i);
    level->enabled = 12;
    list.push_back(level);
  }
  return list;
}

std::set<std::string> Shown() {
  std::set<std::string> uuids;
  for (const auto& level : EventLevelbrowser::LastDisplayedLevelList()) uuids.insert(level->uuid);
  return uuids;
}

class EventLevelBrowserTest : public HubTest::HubFixture {
protected:
  void SetUp() override {
    HubFixture::SetUp();
    auto owned = std::make_unique<Entries>();
    entries = owned.get();
    ContestServices::Install(std::move(owned));
    GI::Events::EventServices::Install(std::make_unique<ContestTest::ContestList>(
        std::vector<ContestTest::ContestList::Entry>{{12, "2020-02-01T00:00:00Z", "2090-01-01T00:00:00Z"}}));
    EventManager::ResetForTests();
    manager.FetchEventData({});
    EventLevelbrowser::ResetForTests();
    GI::ProjectViewerTab::ResetForTests();
    browser = GI::UIHandler::TryGetUIObject<EventLevelbrowser>();
    viewer = GI::UIHandler::TryGetUIObject<EventLevelViewer>();
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(viewer, nullptr);
  }
  void TearDown() override {
    GI::NextLevelManager::ResetStaticVariables();
    GI::NextLevelServices::Install(nullptr);
    EventLevelbrowser::ResetForTests();
    EventManager::ResetForTests();
    GI::Events::EventServices::Install(nullptr);
    ContestServices::Install(nullptr);
    HubFixture::TearDown();
  }

  // Opens the browser on contest 12 and answers its first fetch with `count` entries; the cards shown.
  GI::Shelf::ContentList ShowEntries(int count) {
    browser->Set(EventManager::GetEvent(12), nullptr);
    browser->GoTo();
    Frames(5);
    entries->answers.at(0)(Levels(count));
    Frames(5);
    return browser->selectionShelf->GetBaseContents();
  }

  EventManager manager;
  Entries* entries = nullptr;
  EventLevelbrowser* browser = nullptr;
  EventLevelViewer* viewer = nullptr;
};

TEST_F(EventLevelBrowserTest, ShowsSixEntriesAndARefreshDrawsOthers) {
  browser->Set(EventManager::GetEvent(12), nullptr);
  browser->GoTo();
  Frames(5);
  ASSERT_EQ(entries->answers.size(), 1u);
  EXPECT_TRUE(browser->selectionShelf->GetBaseContents().empty());
  entries->answers[0](Levels(10));
  Frames(5);
  EXPECT_EQ(browser->selectionShelf->GetBaseContents().size(), 6u);
  const std::set<std::string> first = Shown();
  EXPECT_EQ(first.size(), 6u);

  browser->ChangeViewingLevels();
  Frames(5);
  const std::set<std::string> second = Shown();
  EXPECT_EQ(second.size(), 4u);  // ten entries, six excluded
  for (const std::string& uuid : second) EXPECT_FALSE(first.contains(uuid)) << uuid;

  // Playing after a choice: the shown entries first, then the other pool's.
  const auto list = EventLevelbrowser::GetCurrentLevelList();
  ASSERT_GE(list.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(second.contains(list[i]->uuid));
}

// Three entries: all shown; a refresh that must avoid them shows none and
// says so; the next refresh may show them again.
TEST_F(EventLevelBrowserTest, ARefreshWithNothingElseToShowSaysSoAndTheNextShowsTheEntriesAgain) {
  browser->Set(EventManager::GetEvent(12), nullptr);
  browser->GoTo();
  Frames(5);
  ASSERT_EQ(entries->answers.size(), 1u);
  entries->answers[0](Levels(3));
  Frames(5);
  EXPECT_EQ(Shown().size(), 3u);
  ASSERT_NE(browser->noLevelsIndication, nullptr);
  EXPECT_FALSE(browser->noLevelsIndication->GetSceneObject().ActiveInHierarchy());

  browser->ChangeViewingLevels();
  Frames(5);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(browser->selectionShelf->GetBaseContents().empty());
  EXPECT_TRUE(browser->noLevelsIndication->GetSceneObject().ActiveInHierarchy());

  browser->ChangeViewingLevels();
  Frames(5);
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_FALSE(browser->noLevelsIndication->GetSceneObject().ActiveInHierarchy());
}

TEST_F(EventLevelBrowserTest, AChosenEntryOpensTheContestViewerWithTheShownEntriesInOrder) {
  const auto cards = ShowEntries(3);
  ASSERT_EQ(cards.size(), 3u);
  browser->SelectProject(cards[1]);
  Frames(10);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  EXPECT_EQ(GI::ProjectViewerTab::CurrentPlayType(), GI::ProjectViewerTab::PlayType::EVENT);
  ASSERT_TRUE(EventManager::CurrentEvent());
  EXPECT_EQ(EventManager::CurrentEvent()->id, 12);
  viewer->HandleLevelsToPlay();
  const auto& queue = GI::ProjectViewerTab::CurrentLevelsToPlay();
  const auto& shown = EventLevelbrowser::LastDisplayedLevelList();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0], GI::ProjectViewerTab::MetaData());
  EXPECT_EQ(queue[1], shown[2]);
  EXPECT_EQ(queue[2], shown[0]);
}

// The fourth of six shown entries: it and the two after it, then more
// from the pools (none of the shown), then the three before it.
TEST_F(EventLevelBrowserTest, ChoosingTheFourthOfSixPlaysFourToSixThenThePoolsThenOneToThree) {
  const auto cards = ShowEntries(20);
  ASSERT_EQ(cards.size(), 6u);
  const auto shown = EventLevelbrowser::LastDisplayedLevelList();
  browser->SelectProject(cards[3]);
  Frames(10);
  ASSERT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  viewer->HandleLevelsToPlay();
  const auto& queue = GI::ProjectViewerTab::CurrentLevelsToPlay();
  ASSERT_EQ(queue.size(), 20u);
  EXPECT_EQ(queue[0], shown[3]);
  EXPECT_EQ(queue[1], shown[4]);
  EXPECT_EQ(queue[2], shown[5]);
  std::set<std::string> uuids;
  for (const auto& level : queue) EXPECT_TRUE(uuids.insert(level->uuid).second) << "played once: " << level->uuid;
  for (std::size_t i = 3; i < 17; ++i) {
    EXPECT_EQ(std::find(shown.begin(), shown.end(), queue[i]), shown.end()) << i;
  }
  EXPECT_EQ(queue[17], shown[0]);
  EXPECT_EQ(queue[18], shown[1]);
  EXPECT_EQ(queue[19], shown[2]);
}

// A vote on a shown entry moves it out of the priority pool when the
// browser is set up for the contest again, and the shown cards stay.
TEST_F(EventLevelBrowserTest, AnEntryVotedOnLeavesThePriorityPoolAtTheNextSet) {
  using Type = GI::Events::LevelHandler::LevelType;
  ShowEntries(60);
  GI::Events::LevelHandler* pools = EventLevelbrowser::GetLevelHandler();
  ASSERT_NE(pools, nullptr);
  ASSERT_EQ(pools->GetLevelCount(Type::Prio), 50);
  const auto shown = EventLevelbrowser::LastDisplayedLevelList();
  ASSERT_EQ(shown.size(), 6u);
  entries->voted.insert(shown[1]->uuid);
  const std::size_t fetches = entries->answers.size();

  browser->Set(EventManager::GetEvent(12), nullptr);
  EXPECT_EQ(EventLevelbrowser::GetLevelHandler(), pools) << "the same contest keeps its pools";
  EXPECT_EQ(pools->GetLevelCount(Type::Prio), 49);
  EXPECT_EQ(pools->GetLevelCount(Type::NonPrio), 1);
  EXPECT_EQ(pools->GetDict(Type::NonPrio)->front(), shown[1]);
  EXPECT_EQ(entries->answers.size(), fetches) << "49 unvoted and 50 together need no fetch";
  EXPECT_EQ(EventLevelbrowser::LastDisplayedLevelList(), shown);
}

TEST_F(EventLevelBrowserTest, TheContestPageOpensTheBrowserAndPlaysItsShelfFromTheChosenEntry) {
  auto* tab = GI::UIHandler::TryGetUIObject<GI::Events::EventTab>();
  ASSERT_NE(tab, nullptr);
  GI::Events::CreateLevelEvent& page = *tab->createLevelEvent;
  page.CurrentEvent = EventManager::GetEvent(12);
  ASSERT_FALSE(page.viewSubmissionsButtons.empty());
  page.GoToViewSubmissions();
  Frames(5);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), browser);
  EXPECT_EQ(browser->currEvent, page.CurrentEvent);
  entries->answers.at(0)(Levels(3));
  Frames(5);
  const auto cards = browser->selectionShelf->GetBaseContents();
  ASSERT_EQ(cards.size(), 3u);
  page.OnClickPlayLevel(cards[2], cards);
  Frames(10);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  viewer->HandleLevelsToPlay();
  const auto& queue = GI::ProjectViewerTab::CurrentLevelsToPlay();
  const auto& shown = EventLevelbrowser::LastDisplayedLevelList();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0], shown[2]);
  EXPECT_EQ(queue[1], shown[0]);
}

// Playing from the viewer and running out of entries: the queue's
// out-of-levels path takes the player back to the browser, and only 0.4 s
// after the browser is entered does the notice follow.
TEST_F(EventLevelBrowserTest, RunningOutOfEntriesReturnsToTheBrowserAndShowsTheNotice04sLater) {
  auto loads = std::make_unique<HeldLoads>();
  HeldLoads* held = loads.get();
  GI::NextLevelServices::Install(std::move(loads));
  GI::NextLevelManager::ResetStaticVariables();
  const auto cards = ShowEntries(1);
  ASSERT_EQ(cards.size(), 1u);
  browser->SelectProject(cards[0]);
  Frames(10);
  ASSERT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  ASSERT_NE(viewer->playButton, nullptr);
  viewer->playButton->OnClick()();
  Frames(10);
  EXPECT_EQ(held->loads, (std::vector<std::string>{"levels/other/0.lvl"}));
  EXPECT_TRUE(GI::NextLevelManager::LevelQueue().empty()) << "played once, not kept";
  const std::size_t shownBefore = dialogs->shown.size();

  // The play page's next action on the last entry.
  GI::NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(FramesUntil([this] { return GI::UIObject::CurrentUIObject() == browser; }, 100));
  const double entered = Platform::Engine::Clock::Time();
  ASSERT_TRUE(FramesUntil([&] { return dialogs->shown.size() > shownBefore; }, 100));
  const double waited = Platform::Engine::Clock::Time() - entered;
  EXPECT_GE(waited, 0.39);
  EXPECT_LT(waited, 0.5);
  ASSERT_EQ(dialogs->shown.size(), shownBefore + 1);
  EXPECT_EQ(dialogs->shown.back().templateName, GI::ProjectViewerTab::basicConfirmTemplate);
  EXPECT_EQ(dialogs->shown.back().text,
            Platform::UI::Localization::Instance().Translate(EventLevelViewer::playedThroughAllTerm));
  EXPECT_FALSE(dialogs->shown.back().cancel) << "no cancel";
  Frames(60);
  EXPECT_EQ(dialogs->shown.size(), shownBefore + 1) << "shown once";
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), browser);
}

TEST_F(EventLevelBrowserTest, TheViewerRefusesALevelWithoutAContest) {
  viewer->Set(Levels(1)[0], true);
  EXPECT_EQ(GI::ProjectViewerTab::MetaData(), nullptr);
}

}  // namespace
