// The contest level browser on the main menu: six entries drawn from the
// contest's pools, a refresh that draws others, a stale answer dropped,
// and the viewer opened on a chosen entry with the shown entries to play.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventLevelViewer.h"
#include "front_end/contests/EventLevelbrowser.h"
#include "front_end/contests/EventTab.h"
#include "front_end/support/ContestDoubles.h"
#include "front_end/support/HubFixture.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventServices.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::EventLevelbrowser;
using GI::Events::EventLevelViewer;
using GI::Events::EventManager;
using Json = nlohmann::ordered_json;

// Plays the player's path from the contest level browser to the viewer against scripted services.
// The Entries double never answers a fetch by itself: it keeps each callback, and a test hands
// over a list when it is ready to. A test therefore sets a contest, opens the browser, lets some
// frames run, calls a kept answer and runs frames again before it looks at the shelf. What the
// browser shows is read back twice, as cards on its shelf and as the static list of last displayed
// levels. The queue to play comes from static state of the viewer tab, which is why the fixture
// resets it before each test.
class Entries final : public ContestServices {
public:
  void FetchLevelList(const TambleEngine::Network::GetLevelManager::Search&,
                      std::function<void(const LevelList&)> onFetched) override {
    // The index in answers is the order of the fetches, so answers[0] belongs to the first one.
    answers.push_back(std::move(onFetched));
  }
  // Every entry counts as unvoted, so votes never split the entries of a test between the two
  // pools.
  bool IsUnvotedAndUnbeaten(const std::string&, int) override { return true; }
  // A running counter instead of chance makes the draws repeatable: calls with a count of 10 give
  // 0, 1, 2 and so on, and 0 again after 9. The counter is shared by all calls, whatever their
  // count, and a count of 0 would divide by zero.
  int RandomIndex(int count) override { return next++ % count; }
  std::vector<std::function<void(const LevelList&)>> answers;
  int next = 0;
};

ContestServices::LevelList Levels(int count) {
  ContestServices::LevelList list;
  for (int i = 0; i < count; ++i) {
    auto level = std::make_shared<TambleEngine::LevelMetaData>();
    // The index makes each uuid unique within one list, which the comparisons by uuid rely on. Two
    // calls produce the same uuids again.
    level->uuid = "levels/other/" + std::to_string(i) + ".lvl";
    level->name = "Entry " + std::to_string(i);
    // The id of the one contest that SetUp installs.
    level->enabled = 12;
    list.push_back(level);
  }
  return list;
}

// A set drops order and repeats, so a size of 6 also proves that six different entries are shown.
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
    // The pointer has to be taken before the move, which leaves owned empty. From then on it is
    // only borrowed from the installed services.
    entries = owned.get();
    ContestServices::Install(std::move(owned));
    GI::Events::EventServices::Install(std::make_unique<ContestTest::ContestList>(
        std::vector<ContestTest::ContestList::Entry>{{12, "2020-02-01T00:00:00Z", "2090-01-01T00:00:00Z"}}));
    EventManager::ResetForTests();
    // Needs the contest list installed above; the tests look up contest 12 with GetEvent and rely
    // on it being loaded here.
    manager.FetchEventData({});
    EventLevelbrowser::ResetForTests();
    GI::ProjectViewerTab::ResetForTests();
    browser = GI::UIHandler::TryGetUIObject<EventLevelbrowser>();
    viewer = GI::UIHandler::TryGetUIObject<EventLevelViewer>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use both pointers
    // unchecked. TearDown still runs.
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(viewer, nullptr);
  }
  // Browser and contest state are reset while the services are still installed, and the base
  // fixture goes last.
  void TearDown() override {
    EventLevelbrowser::ResetForTests();
    EventManager::ResetForTests();
    GI::Events::EventServices::Install(nullptr);
    ContestServices::Install(nullptr);
    HubFixture::TearDown();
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
  // Guards the indexing below. The loop only asks that the first four belong to the second draw,
  // not in which order they stand.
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

  // The displayed list is empty by now, so this refresh has no shown entries to avoid and all
  // three can return.
  browser->ChangeViewingLevels();
  Frames(5);
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_FALSE(browser->noLevelsIndication->GetSceneObject().ActiveInHierarchy());
}

TEST_F(EventLevelBrowserTest, AChosenEntryOpensTheContestViewerWithTheShownEntriesInOrder) {
  browser->Set(EventManager::GetEvent(12), nullptr);
  browser->GoTo();
  Frames(5);
  entries->answers[0](Levels(3));
  Frames(5);
  const auto cards = browser->selectionShelf->GetBaseContents();
  ASSERT_EQ(cards.size(), 3u);
  browser->SelectProject(cards[1]);
  Frames(10);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  EXPECT_EQ(GI::ProjectViewerTab::CurrentPlayType(), GI::ProjectViewerTab::PlayType::EVENT);
  ASSERT_TRUE(EventManager::CurrentEvent());
  EXPECT_EQ(EventManager::CurrentEvent()->id, 12);
  // The queue is compared after this call has set it. With entries 0, 1, 2 shown and card 1 chosen
  // it reads 1, 2, 0: the entry before the chosen one moves to the end and is not lost.
  viewer->HandleLevelsToPlay();
  const auto& queue = GI::ProjectViewerTab::CurrentLevelsToPlay();
  const auto& shown = EventLevelbrowser::LastDisplayedLevelList();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0], GI::ProjectViewerTab::MetaData());
  EXPECT_EQ(queue[1], shown[2]);
  EXPECT_EQ(queue[2], shown[0]);
}

TEST_F(EventLevelBrowserTest, TheContestPageOpensTheBrowserAndPlaysItsShelfFromTheChosenEntry) {
  auto* tab = GI::UIHandler::TryGetUIObject<GI::Events::EventTab>();
  ASSERT_NE(tab, nullptr);
  GI::Events::CreateLevelEvent& page = *tab->createLevelEvent;
  // Set by hand because the test never enters the tab; the check on currEvent below proves that
  // the page passes this contest on to the browser.
  page.CurrentEvent = EventManager::GetEvent(12);
  ASSERT_FALSE(page.viewSubmissionsButtons.empty());
  page.GoToViewSubmissions();
  Frames(5);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), browser);
  EXPECT_EQ(browser->currEvent, page.CurrentEvent);
  // Unlike the index operator, at() throws if no fetch was recorded, so the test fails cleanly.
  entries->answers.at(0)(Levels(3));
  Frames(5);
  const auto cards = browser->selectionShelf->GetBaseContents();
  ASSERT_EQ(cards.size(), 3u);
  // The last card is chosen, so the queue has to wrap round at once: 2, then 0.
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

TEST_F(EventLevelBrowserTest, TheViewerRefusesALevelWithoutAContest) {
  // The level carries contest id 12, but no browser or page was opened on a contest before, and
  // the viewer's level stays null.
  viewer->Set(Levels(1)[0], true);
  EXPECT_EQ(GI::ProjectViewerTab::MetaData(), nullptr);
}

}  // namespace
