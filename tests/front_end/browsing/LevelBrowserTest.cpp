// The level browser: cards packed into panels, the daily levels first and
// once, their presentation once per page life, the page arrows, the search
// field and the delayed enabling of the buttons, opening the viewer and
// quick play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "front_end/browsing/DailyLevelDisplayHandler.h"
#include "front_end/support/BrowsingFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "widgets/ShelfItems.h"

namespace {

using namespace BrowsingTest;
using Browser = GI::LevelBrowser;
using OrderBy = Browser::OrderBy;
using Shelf = GI::Shelf;

// Drives the browser against recorded services that answer nothing by themselves. A request or a
// wait for the daily group stays open until the test calls its stored callback, so each test
// chooses which answer comes first, late or not at all. The usual path is Open, then Set with an
// order, Answer for the list, Frames to let the shelf settle, and then a look at the shelf's
// contents.
class LevelBrowserTest : public BrowsingFixture {
protected:
  // Enters through the tab bar, as a player would, and gives the change of page 40 frames to
  // finish. A failed ASSERT in here returns only from this helper, so the calling test still runs
  // on.
  void Open() {
    tabBar->ToPlay(nullptr);
    Frames(40);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), browser);
  }

  // Answers the newest request for the browser's current search (or its
  // next page) with `count` levels named by `prefix`.
  std::vector<std::shared_ptr<LevelMetaData>> Answer(int count, bool nextPage = false,
                                                     const std::string& prefix = "L") {
    std::vector<std::shared_ptr<LevelMetaData>> list;
    for (int i = 1; i <= count; ++i) list.push_back(Level(prefix + std::to_string(i)));
    Search wanted = browser->search;
    // Steps a copy, so the browser's own search keeps its page while the probe of the next page is
    // being looked up.
    if (nextPage) ++wanted.PageNr;
    // Goes from the newest request to the oldest, because the same search can have been sent more
    // than once and only the latest answer should count.
    for (auto request = browsing->requests.rbegin(); request != browsing->requests.rend(); ++request) {
      if (request->search == wanted && request->callback) {
        // Copied before the call: if the answer makes the browser send further requests, the
        // growing container could invalidate the iterator and the callback stored behind it.
        auto callback = request->callback;
        callback(list);
        return list;
      }
    }
    ADD_FAILURE() << "no request for page " << wanted.PageNr;
    return list;
  }
  using Search = GI::BrowsingServices::Search;

  // The shown chunks: their names and how many cards each holds.
  std::vector<std::pair<std::string, std::size_t>> Chunks() const {
    std::vector<std::pair<std::string, std::size_t>> chunks;
    for (const auto& item : browser->selectionShelf->GetBaseContents()) {
      auto chunk = std::dynamic_pointer_cast<Shelf::ChunkContent>(item);
      if (chunk) chunks.emplace_back(chunk->name, chunk->contentList.size());
    }
    return chunks;
  }

  // The names of the shown cards in order, daily cards marked.
  std::vector<std::string> CardNames() const {
    std::vector<std::string> names;
    for (const auto& item : browser->selectionShelf->GetBaseContents()) {
      for (const auto& card : std::dynamic_pointer_cast<Shelf::ChunkContent>(item)->contentList) {
        if (auto level = std::dynamic_pointer_cast<Shelf::LevelMetaDataContent>(card)) {
          names.push_back(level->metaData->GetName());
        } else if (auto daily = std::dynamic_pointer_cast<Shelf::DailyLevelMetaDataContent>(card)) {
          names.push_back("daily " + daily->GetDailyLevel()->MetaData()->GetName());
        }
      }
    }
    return names;
  }

  // Marks the first `completed` levels as done and leaves the others open: three levels with
  // completed 2 give true, true, false.
  static BrowsingTest::RecordingBrowsing::DailyLevels Daily(std::vector<std::shared_ptr<LevelMetaData>> levels,
                                                            int completed) {
    BrowsingTest::RecordingBrowsing::DailyLevels daily;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      daily.push_back(std::make_shared<TambleEngine::DailyLevel>(levels[i], static_cast<int>(i) < completed));
    }
    return daily;
  }

  // Counts the cards whose visibility is locked. A card that has no interface yet is not counted,
  // so 0 means that no built card is hidden, not that every card is on screen.
  std::size_t HiddenDailyCards() const {
    std::size_t hidden = 0;
    for (const auto& card : browser->dailyLevelContentList) {
      if (card->GetBaseInterface() && card->GetBaseInterface()->LockedVisibility()) ++hidden;
    }
    return hidden;
  }

  // Shows the newest list of the mine order, which waits for no daily levels.
  std::vector<std::shared_ptr<LevelMetaData>> ShowMine(int count) {
    browser->Set(0, OrderBy::MINE, std::nullopt, true);
    return Answer(count);
  }
};

TEST_F(LevelBrowserTest, CardsArePackedIntoNamedChunksOnePanelEach) {
  Open();
  // 14 cards at 6 a chunk fill two chunks and leave a rest of 2. 6 cards at 6 must give exactly
  // one chunk, with no empty one behind it.
  const struct {
    int perChunk;
    int cards;
    std::vector<std::size_t> sizes;
  } cases[] = {{6, 14, {6, 6, 2}}, {1, 3, {1, 1, 1}}, {6, 6, {6}}};
  for (const auto& c : cases) {
    browser->levelMetaDataPerChunk = c.perChunk;
    browser->Set(0, OrderBy::MINE, std::nullopt, true);
    Answer(c.cards, false, "P" + std::to_string(c.perChunk) + "_" + std::to_string(c.cards) + "_");
    Frames(3);
    const auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), c.sizes.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(chunks[i].first, "Chunk" + std::to_string(i));
      EXPECT_EQ(chunks[i].second, c.sizes[i]);
    }
    EXPECT_EQ(browser->PanelCount(), static_cast<int>(c.sizes.size()));
  }
}

// The cards stand on screen in the list's order, row by row, also when a
// new list (a newer level first) replaces a shown one.
TEST_F(LevelBrowserTest, TheCardsOnScreenFollowTheListsOrder) {
  Open();
  browser->levelMetaDataPerChunk = 6;
  // The first pass shows four cards and the second replaces them with five, so the second covers
  // the order when a filled panel is refilled with a longer list.
  for (const std::string prefix : {"A", "B"}) {
    SCOPED_TRACE(prefix);
    browser->Set(0, OrderBy::MINE, std::nullopt, true);
    Answer(prefix == "A" ? 4 : 5, false, prefix);
    Frames(5);
    const auto chunk = std::dynamic_pointer_cast<Shelf::ChunkContent>(browser->selectionShelf->GetBaseContents()[0]);
    ASSERT_TRUE(chunk);
    std::vector<std::pair<float, float>> places;  // (top, left), in list order
    for (const auto& card : chunk->contentList) {
      ASSERT_TRUE(card->GetBaseInterface());
      const auto corners =
          Platform::UI::RectTransform::Of(card->GetBaseInterface()->GetSceneObject()).GetWorldCorners();
      // World y grows upwards, so the top is negated to make higher rows sort first, and the left
      // edge then orders a row. Cards at (x 0, y 300), (x 100, y 300) and (x 0, y 200) become
      // (-300, 0), (-300, 100) and (-200, 0), which is ascending.
      places.emplace_back(-corners[1].y, corners[1].x);
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "a card stands before one listed earlier";
  }
}

TEST_F(LevelBrowserTest, TheDailyLevelsStandFirstAndALevelOfTheDayShowsOnce) {
  Open();
  const auto list = Answer(4);
  ASSERT_EQ(browsing->dailyWaits.size(), 1u);
  EXPECT_TRUE(Chunks().empty()) << "the list waits for the daily group";
  const auto other = Level("D2");
  // list[2] is L3, which is in both the hot list and the daily group. It has to appear as a daily
  // card only, which leaves L1, L2 and L4 for the ordinary part.
  browsing->dailyWaits[0](Daily({list[2], other, Level("D3")}, 0));
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"daily L3", "daily D2", "daily D3", "L1", "L2", "L4"}));
}

TEST_F(LevelBrowserTest, OwnAndSearchedListsShowNoDailyLevelsAndALateGroupChangesNothing) {
  Open();
  Answer(2);
  ASSERT_EQ(browsing->dailyWaits.size(), 1u);
  ShowMine(3);
  // This wait belongs to the hot list that was shown before. The mine list has replaced it by now,
  // so the answer must neither add a card nor start another wait.
  browsing->dailyWaits[0](Daily({Level("D1")}, 0));
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"L1", "L2", "L3"}));
  EXPECT_EQ(browsing->dailyWaits.size(), 1u);
}

TEST_F(LevelBrowserTest, ThePresentationRunsOncePerPageLifeUnlessThreeAreCompleted) {
  // With all three completed nothing is hidden and no step is queued. With two completed all three
  // cards still start hidden, the completed ones too.
  const struct {
    int completed;
    std::size_t hiddenFirst;
  } cases[] = {{3, 0}, {2, 3}, {0, 3}};
  // The presentation needs an animation handle to run at all, and an animator with an empty
  // controller is enough, since the test calls the steps itself.
  browser->dailyLevelDisplayHandler->animationHandle =
      std::make_shared<Platform::UI::Animator>(std::make_shared<Platform::UI::AnimatorController>());
  for (const auto& c : cases) {
    // Resetting the flag by hand makes every pass count as a new page life, although the same
    // browser object is used throughout.
    browser->hasPresentedDailyLevelsCurrSession = false;
    Open();
    browser->Set(0, OrderBy::HOTNESS, std::nullopt, true);
    const auto list = Answer(2, false, "C" + std::to_string(c.completed));
    // The waits of earlier passes stay in the list, so only the last one belongs to the list just
    // answered.
    browsing->dailyWaits.back()(Daily({Level("D1"), Level("D2"), Level("D3")}, c.completed));
    EXPECT_EQ(HiddenDailyCards(), c.hiddenFirst) << c.completed << " completed";
    const auto& steps = browser->dailyLevelDisplayHandler->InvokeList();
    EXPECT_EQ(steps.size(), c.hiddenFirst ? 3u : 0u);
    if (c.hiddenFirst) {
      // The handler's animation reveals one card a step.
      steps[0]();
      // One step has run, so one of the three cards is revealed and two are still hidden.
      EXPECT_EQ(HiddenDailyCards(), 2u);
      Frames(40);  // 0.3 s later the handler is switched on again
      EXPECT_TRUE(browser->dailyLevelDisplayHandler->GetSceneObject().ActiveSelf());
    }
    // The next list of this page life shows all daily cards at once.
    browser->dailyLevelDisplayHandler->InvokeList().clear();
    // The likes order waits for the daily group as well. Since the list of steps was just emptied,
    // any step found below could only come from a second presentation.
    browser->Set(0, OrderBy::LIKES, std::nullopt, true);
    Answer(2, false, "Again" + std::to_string(c.completed));
    browsing->dailyWaits.back()(Daily({Level("D1"), Level("D2"), Level("D3")}, c.completed));
    EXPECT_EQ(HiddenDailyCards(), 0u);
    EXPECT_TRUE(browser->dailyLevelDisplayHandler->InvokeList().empty());
    // Leaves the browser, so that Open in the next pass really enters it again.
    tabBar->ToHomeTab(nullptr);
    Frames(40);
  }
}

TEST_F(LevelBrowserTest, WithoutAPresentationToRunTheDailyCardsShowAtOnce) {
  Open();
  // Without a handle no animation would ever call the reveal steps, so cards that were hidden for
  // it would stay hidden. They have to show straight away instead.
  browser->dailyLevelDisplayHandler->animationHandle = nullptr;
  Answer(2);
  browsing->dailyWaits.back()(Daily({Level("D1"), Level("D2"), Level("D3")}, 0));
  EXPECT_EQ(HiddenDailyCards(), 0u);
}

TEST_F(LevelBrowserTest, ButtonsTakeInputExactlyTwoFramesAfterAListIsShown) {
  Open();
  ShowMine(2);
  EXPECT_FALSE(browser->ButtonsEnabled());
  EXPECT_TRUE(browser->progressCircle->ActiveSelf());
  // The first of the two frames: input must still be off here, which tells a delay of two frames
  // from a delay of one.
  Frames(1);
  EXPECT_FALSE(browser->ButtonsEnabled());
  Frames(1);
  EXPECT_TRUE(browser->ButtonsEnabled());
  EXPECT_TRUE(browser->hotButton->Interactable());
  EXPECT_TRUE(browser->searchField->Enabled());
  EXPECT_FALSE(browser->progressCircle->ActiveSelf());
}

TEST_F(LevelBrowserTest, RecentlyPlayedKeepsTheSearchFieldDisabled) {
  Open();
  // OnClick() returns the handler and the second pair of parentheses calls it, which stands for a
  // press of the button.
  browser->recentlyPlayedButton->OnClick()();
  Answer(2);
  // Three frames are more than the two-frame delay, so a field that is still off is kept off by
  // the order and not by the delay.
  Frames(3);
  EXPECT_TRUE(browser->ButtonsEnabled());
  EXPECT_TRUE(browser->topButton->Interactable());
  EXPECT_FALSE(browser->searchField->Enabled());
}

TEST_F(LevelBrowserTest, TheNextPageArrowNeedsALevelOnTheNextPageAndTheLastPanel) {
  Open();
  // One card a chunk turns three levels into panels 0, 1 and 2, so index 2 is the last panel and
  // the arrow's condition can be reached by scrolling.
  browser->levelMetaDataPerChunk = 1;
  browser->Set(0, OrderBy::MINE, std::nullopt, true);
  Answer(3);
  Frames(3);
  // Answers the probe of the next page with an empty list. The shelf stands on its last panel
  // afterwards, so only the empty page can hide the arrow.
  Answer(0, true);
  browser->selectionShelf->SetScrollTargetIndex(2);
  Frames(2);
  EXPECT_FALSE(browser->nextPageButton->GetSceneObject().ActiveSelf()) << "the next page is empty";

  browser->Set(0, OrderBy::MINE, std::nullopt, true);
  Answer(3, false, "M");
  // A single level on the next page is enough. From here on the scroll position alone decides
  // whether the arrow shows.
  Answer(1, true);
  Frames(3);
  browser->selectionShelf->SetScrollTargetIndex(0);
  Frames(2);
  EXPECT_FALSE(browser->nextPageButton->GetSceneObject().ActiveSelf()) << "not on the last panel";
  browser->selectionShelf->SetScrollTargetIndex(2);
  Frames(2);
  EXPECT_TRUE(browser->nextPageButton->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(browser->prevPageButton->GetSceneObject().ActiveSelf()) << "page 0 has no previous page";

  // Forward, then back: the previous page shows on its last panel.
  browser->nextPageButton->OnClick()();
  EXPECT_EQ(browser->search.PageNr, 1);
  // The search already stands on page 1 after the press, so this answers the page itself and not a
  // probe.
  Answer(2, false, "Second");
  Frames(3);
  EXPECT_EQ(browser->CurrentPanel(), 0);
  EXPECT_TRUE(browser->prevPageButton->GetSceneObject().ActiveSelf());
  browser->prevPageButton->OnClick()();
  EXPECT_EQ(browser->search.PageNr, 0);
  // The page is entered backwards, so it opens on its last panel: index 2 for the three cards
  // answered below, where going forward opened on panel 0.
  EXPECT_FALSE(Browser::PositivePageDirection());
  Answer(3, false, "Back");
  Frames(3);
  EXPECT_EQ(browser->CurrentPanel(), 2);
}

TEST_F(LevelBrowserTest, TheSameSearchTextDoesNotFetchAgain) {
  Open();
  ShowMine(1);
  // Opening and showing the list have already sent requests, so the test compares with this count
  // and not with a fixed number.
  const std::size_t before = browsing->requests.size();
  browser->OnSearchEnded("hill");
  EXPECT_EQ(browser->search.SearchText(), "hill");
  EXPECT_EQ(browser->search.PageNr, 0);
  EXPECT_EQ(browsing->requests.size(), before + 2) << "the page and the probe of the next";
  browser->OnSearchEnded("hill");
  EXPECT_EQ(browsing->requests.size(), before + 2);
}

TEST_F(LevelBrowserTest, AnEmptyListSaysSoAndEchoesTheSearchedTextAsTyped) {
  Open();
  ShowMine(0);
  Frames(3);
  EXPECT_EQ(browser->noLevelsIndication->Text(), "No levels found :'(");
  EXPECT_TRUE(browser->noLevelsIndication->GetSceneObject().ActiveSelf());
  browser->searchField->SetTextWithoutNotify("<b>big</b> hill");
  browser->OnSearchEnded("<b>big</b> hill");
  Answer(0);
  Frames(3);
  EXPECT_EQ(browser->noLevelsIndication->Text(),
            "Couldn't find the level: <b>" + BaseMetaData::DisplayText("<b>big</b> hill") + "</b>");
  // Stripping the markup takes away the message's own bold tags but must leave the typed ones.
  // They survive only if the typed text went in as literal characters; inserted raw, they would
  // vanish and the player would read "big hill".
  EXPECT_EQ(Platform::UI::RichText::PlainText(browser->noLevelsIndication->Text()),
            "Couldn't find the level: <b>big</b> hill");
}

TEST_F(LevelBrowserTest, ACardOpensTheViewerWithReportingAndADailyCardTheDailyViewer) {
  Open();
  const auto list = Answer(3);
  browsing->dailyWaits.back()(Daily({Level("D1")}, 0));
  Frames(3);
  // The daily card comes first, so the chunk holds D1, L1, L2, L3. Index 2 is therefore L2, which
  // is list[1], and index 0 is the daily card.
  const auto& chunk = std::dynamic_pointer_cast<Shelf::ChunkContent>(browser->selectionShelf->GetBaseContents()[0]);
  browser->SelectProject(chunk->contentList[2]);
  Frames(30);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  EXPECT_EQ(GI::ProjectViewerTab::MetaData(), list[1]);
  EXPECT_TRUE(viewer->reportButton->GetSceneObject().ActiveSelf());
  std::vector<std::string> queue;
  for (const auto& level : GI::ProjectViewerTab::CurrentLevelsToPlay()) queue.push_back(level->name);
  // The queue starts at the opened level and wraps around the ordinary list. D1 is not part of it,
  // although its card stands in the same chunk.
  EXPECT_EQ(queue, (std::vector<std::string>{"L2", "L3", "L1"}));
  browser->SelectProject(chunk->contentList[0]);
  EXPECT_EQ(browsing->notes.back(), "daily viewer levels/other/D1.lvl of 1");
}

TEST_F(LevelBrowserTest, EnteringGrantsBrowserAccessAndAsksForTheHotList) {
  Open();
  EXPECT_NE(std::find(browsing->notes.begin(), browsing->notes.end(), "progress 32"), browsing->notes.end());
  ASSERT_FALSE(browsing->requests.empty());
  EXPECT_EQ(browser->search.OrderBy, OrderBy::HOTNESS);
  // Opening sends the page and then the probe, so the newest request carries page 1 while the
  // browser's own search stays on page 0.
  EXPECT_EQ(browsing->requests.back().search.PageNr, 1) << "the next page is probed last";
  EXPECT_EQ(Browser::CurrentLevelList(), nullptr) << "the shelf waits for the list";
}

TEST_F(LevelBrowserTest, QuickPlayPlaysARefreshedRandomHotList) {
  Open();
  browser->playButton->OnClick()();
  ASSERT_FALSE(browsing->requests.empty());
  // Open has already left requests behind, so the newest one is the one to check for quick play.
  const auto& request = browsing->requests.back();
  EXPECT_EQ(request.search.OrderBy, OrderBy::RANDOMHOT);
  EXPECT_TRUE(request.refresh);
  request.callback({Level("R1"), Level("R2")});
  // The answered levels go straight to play in the order received, without a stop at the viewer.
  EXPECT_EQ(browsing->notes.back(), "play levels/other/R1.lvl levels/other/R2.lvl");
  EXPECT_NE(std::find(events.begin(), events.end(), R"(menu_change {"changed_to":"QuickPlay"})"), events.end());
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own while they keep
// Open, ShowMine and Answer.
class LevelBrowserCardTest : public LevelBrowserTest {};

TEST_F(LevelBrowserCardTest, PressingACardInsideItsRowOpensTheViewer) {
  Open();
  const auto list = ShowMine(2);
  Frames(3);
  const auto chunk = std::dynamic_pointer_cast<Shelf::ChunkContent>(browser->selectionShelf->GetBaseContents()[0]);
  ASSERT_TRUE(chunk);
  auto* card = dynamic_cast<GI::ButtonInterface*>(chunk->contentList[1]->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->OnClick());
  // Sends the pointer event to the card instead of calling SelectProject, so the way from the
  // input to the viewer is covered too.
  card->OnPointerUpEvent(false);
  Frames(30);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), viewer);
  // The mine order shows no daily cards, so card 1 of the chunk is list[1] with no shift.
  EXPECT_EQ(GI::ProjectViewerTab::MetaData(), list[1]);
}

}  // namespace

namespace {

TEST_F(LevelBrowserCardTest, WhileTheBrowserYieldsNothingIsFetchedAndReleasingItFetchesAgain) {
  Open();
  Browser::SetYieldBrowser(true);
  // Counted after the browser starts to yield, so the comparisons below see only what Set and the
  // release send.
  const std::size_t before = browsing->requests.size();
  browser->Set(0, OrderBy::LIKES, std::nullopt, true);
  EXPECT_EQ(browsing->requests.size(), before);
  EXPECT_EQ(browser->search.OrderBy, OrderBy::LIKES) << "the order buttons follow the request";
  Browser::SetYieldBrowser(false);
  // The release sends the page and the probe of the next one, hence two requests. The first of
  // them must carry the order that was set while the browser yielded.
  ASSERT_EQ(browsing->requests.size(), before + 2);
  EXPECT_TRUE(browsing->requests[before].refresh);
  EXPECT_EQ(browsing->requests[before].search.OrderBy, OrderBy::LIKES);
}

}  // namespace
