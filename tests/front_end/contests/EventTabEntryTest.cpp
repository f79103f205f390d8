// Entering the contest tab: the cards of the contests (none for one not
// open yet), the contest shown first, the contest remembered between
// visits, and choosing a card.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/contests/EventTab.h"
#include "front_end/support/HubFixture.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventServices.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::EventManager;
using GI::Events::EventTab;
using Json = nlohmann::ordered_json;
using LogType = TambleEngine::Debug::LogType;

// Feeds the contest tab three contests as JSON and checks which get a card, which is shown and
// what a click on a card changes. The JSON passes through the Contests services into the event
// manager when Load() runs, and the tab builds its shelf from there on entry, so Load() comes
// before EnterTab(). The remembered contest, the selected one and the current one are static and
// outlive a test, which is why the fixture clears them on both sides.
Json Contest(int id, const char* opens, const char* until, const char* validate) {
  return {{"Name", "Contest " + std::to_string(id)},
          {"Description", "Build it."},
          {"ID", id},
          {"TaskInfoList", {"Draw it"}},
          {"Graphics", {{"SmallIcon", ""}, {"Banner", ""}, {"Background", ""}, {"GraphicsType", "D"}}},
          {"Type", "LEVEL_CREATION"},
          {"Opens_At", opens},
          {"Open_Until", until},
          {"Validate_Until", validate},
          {"RewardTiers", Json::array()},
          {"VoteReward", Json::object()},
          {"ScoreCategory1", "Fun"},
          {"ScoreCategory2", "Looks"},
          {"ScoreCategory3", "Idea"}};
}

class Contests final : public GI::Events::EventServices {
public:
  // Runs the action at once, so no test has to wait for a login.
  void WaitAsyncLogin(std::function<void()> action) override { action(); }
  // Reads events at the time of the call, so a test can replace them as long as it does so before
  // Load().
  std::optional<Json> EventListData() override { return Json{{"Events", events}}; }
  ItemPtr InventoryItem(const std::string&) override { return nullptr; }
  // Neither callback is ever run, so a download stays without result.
  void Download(const std::string&, const std::string&, std::function<void(std::optional<Bytes>)>,
                std::function<void(const std::exception&)>) override {}
  // The dates lie far enough from the present to fix the states: 12 is open, 13 opens only in 2089
  // and 14 ended in 2020.
  Json events = Json::array({Contest(12, "2020-01-01T00:00:00Z", "2090-01-01T00:00:00Z", "2091-01-01T00:00:00Z"),
                             Contest(13, "2089-01-01T00:00:00Z", "2090-01-01T00:00:00Z", "2091-01-01T00:00:00Z"),
                             Contest(14, "2020-01-01T00:00:00Z", "2020-02-01T00:00:00Z", "2020-03-01T00:00:00Z")});
};

class EventTabEntryTest : public HubTest::HubFixture {
protected:
  void SetUp() override {
    HubFixture::SetUp();
    auto owned = std::make_unique<Contests>();
    contests = owned.get();
    GI::Events::EventServices::Install(std::move(owned));
    EventManager::ResetForTests();
    EventTab::ResetSelectedEvent();
    // Holds a contest's id, not a position on the shelf; 0 stands for none remembered.
    EventTab::CurrentEventIndex = 0;
    tab = GI::UIHandler::TryGetUIObject<EventTab>();
    ASSERT_NE(tab, nullptr);
  }
  void TearDown() override {
    EventTab::ResetSelectedEvent();
    EventTab::CurrentEventIndex = 0;
    GI::Events::SubEvent::SetCurrentTab(nullptr);
    EventManager::SetCurrentEvent(nullptr);
    EventManager::ResetForTests();
    GI::Events::EventServices::Install(nullptr);
    HubFixture::TearDown();
  }
  void Load() { manager.FetchEventData({}); }
  void EnterTab() {
    tab->GoTo();
    Frames(30);
  }
  std::vector<int> Cards() const {
    std::vector<int> ids;
    for (const auto& item : tab->eventShelf->GetBaseContents()) ids.push_back(EventTab::EventOf(item)->id);
    return ids;
  }
  // Returns 0 without a current contest, which no contest here has as its id.
  int Shown() const { return EventManager::CurrentEvent() ? EventManager::CurrentEvent()->id : 0; }

  EventManager manager;
  Contests* contests = nullptr;
  EventTab* tab = nullptr;
};

TEST_F(EventTabEntryTest, AContestNotOpenGetsNoCardAndTheFirstCardIsShown) {
  Load();
  EnterTab();
  // 14 keeps its card although it has ended; only 13, which has not opened, is left out.
  EXPECT_EQ(Cards(), (std::vector<int>{12, 14}));
  EXPECT_EQ(Shown(), 12);
  EXPECT_EQ(EventTab::CurrentEventIndex, 12);
  EXPECT_TRUE(tab->validEventIndications[0]->ActiveSelf());
  EXPECT_FALSE(tab->noEventIndications[0]->ActiveSelf());
}

TEST_F(EventTabEntryTest, TheRememberedContestIsShownEvenWithoutACard) {
  Load();
  EventTab::CurrentEventIndex = 13;
  // Must exist before the tab is entered, as the message is logged during entry.
  TestSupport::LogCapture logs;
  EnterTab();
  EXPECT_EQ(Shown(), 13);
  EXPECT_TRUE(
      logs.Contains(std::string(EventTab::className) + ": Couldn't find the event in the event-shelf.", LogType::Log));
}

TEST_F(EventTabEntryTest, ChoosingTheShownContestsCardRefreshesAndAnotherResets) {
  Load();
  EnterTab();
  const auto items = tab->eventShelf->GetBaseContents();
  // A marker text that shows which path a click takes: a refresh leaves it alone, while a reset
  // replaces it with the contest's name.
  tab->createLevelEvent->eventNameText->SetText("kept");
  tab->OnClickEvent(items[0]);
  EXPECT_EQ(tab->createLevelEvent->eventNameText->Text(), "kept") << "the shown contest only refreshes";
  // The second card is contest 14, as 13 has none. Choosing it also moves the remembered id and
  // the selected mark away from 12.
  tab->OnClickEvent(items[1]);
  EXPECT_EQ(tab->createLevelEvent->eventNameText->Text(), "Contest 14");
  EXPECT_EQ(EventTab::CurrentEventIndex, 14);
  EXPECT_FALSE(std::dynamic_pointer_cast<GI::Shelf::EventContent>(items[0])->Selected());
  EXPECT_TRUE(std::dynamic_pointer_cast<GI::Shelf::EventContent>(items[1])->Selected());
}

TEST_F(EventTabEntryTest, WithoutContestsNothingIsShownAndTheNoContestMarkIs) {
  // Replaced before Load(), which is when the list is read.
  contests->events = Json::array();
  Load();
  EnterTab();
  EXPECT_TRUE(Cards().empty());
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(tab->noEventIndications[0]->ActiveSelf());
  EXPECT_FALSE(EventTab::ResetEventOnEnter);
}

}  // namespace
