// The level-creation contest page on the main menu: the player's entries
// and their count gating the submit flow, the winners and the player's
// result of a closed contest, and the submission of a chosen project
// (published, in another contest, unpublished) or a new one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectHandler.h"
#include "foundation/ErrorDialog.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/CreateLevelEvent.h"
#include "front_end/contests/EventProjectSelection.h"
#include "front_end/contests/EventTab.h"
#include "front_end/support/ContestDoubles.h"
#include "front_end/support/HubFixture.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Screen.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventServices.h"
#include "progression/Events/TierReward.h"
#include "shell/effects/BaseInterfaceEffectInterval.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::CreateLevelEvent;
using GI::Events::EventManager;
using GI::Events::EventProjectSelection;
using GI::Events::EventTab;
using Json = nlohmann::ordered_json;
using LogType = TambleEngine::Debug::LogType;
using Phase = EventManager::EventPhase;
using namespace std::chrono_literals;

// Expected texts go through the same lookup by term, so an expectation follows the loaded
// translations and does not have to spell out the wording.
std::string Translate(const char* term) { return Platform::UI::Localization::Instance().Translate(term); }

// What the page asks of the online layer, the dialogs and the editor, answered by the test.
class PageServices final : public ContestServices {
public:
  // One dialog the page asked for. Nothing runs by itself: `confirm` waits until the test calls
  // it, which plays the player's press on the confirm button. `cancel` tells whether a way out was
  // offered.
  struct Dialog {
    std::string templateName, text;
    bool cancel = false;
    Action confirm;
  };
  // Both continuations of one end-data request. The test calls `answer` or `failed`, at whatever
  // moment suits it.
  struct EndDataAsk {
    std::function<void(const EndData&)> answer;
    Failed failed;
  };
  // Records the contest and parks the continuation, so `ownAsked[i]` and `own[i]` belong to the
  // same request. Since no answer is given here, a test can answer late, out of order or not at
  // all.
  void FetchOwnEntries(int contestId, std::function<void(const LevelList&)> onFetched) override {
    ownAsked.push_back(contestId);
    own.push_back(std::move(onFetched));
  }
  void FetchLevelList(const TambleEngine::Network::GetLevelManager::Search& search,
                      std::function<void(const LevelList&)> onFetched) override {
    searches.push_back(search);
    others.push_back(std::move(onFetched));
  }
  // The contest ID is not kept, so tests tell requests apart by their position in `endData` alone.
  void GetEventEndData(int, std::function<void(const EndData&)> onData, Failed failed) override {
    endData.push_back({std::move(onData), std::move(failed)});
  }
  // Every attempt is logged as key and contest, such as "levels/me/P1.lvl 12", but only the latest
  // attempt's continuations are held. A test must answer one submission before it triggers the
  // next.
  void SubmitToEvent(const std::string& levelKey, int contestId, Accepted accepted, Failed failed) override {
    submitted.push_back(levelKey + " " + std::to_string(contestId));
    submitAccepted = std::move(accepted);
    submitFailed = std::move(failed);
  }
  void ShowDialog(const std::string& templateName, const std::string& text, bool useCancel, Action onConfirm) override {
    dialogs.push_back({templateName, text, useCancel, std::move(onConfirm)});
  }
  // Project dialogs land in the same list as the plain ones, with the project's reference name
  // behind the template name, as in "ProjectConfirmScreen P1". They are noted as cancellable
  // because this call carries no flag for it. The project must not be null.
  bool ShowProjectDialog(const std::string& templateName, const std::shared_ptr<TambleEngine::ProjectMetaData>& project,
                         const std::string& text, Action onConfirm) override {
    dialogs.push_back({templateName + " " + project->referenceName, text, true, std::move(onConfirm)});
    return true;
  }
  bool CanCreateNewProject() override { return freeSlot; }
  bool CanBuyMoreSlots() override { return buyable; }
  // Shares the `said` log with the character lines, so a test sees the order of both. Calling the
  // stored `purchase` plays a completed purchase.
  void PromptToBuyProjectSlots(Action purchased) override {
    said.push_back("buy slot");
    purchase = std::move(purchased);
  }
  void CharacterSay(const std::string& characterKey, const std::string& dialogueKey) override {
    said.push_back(characterKey + " " + dialogueKey);
  }
  // The request is counted and left unanswered. The count is how the tests see whether the flow
  // got as far as choosing a project.
  void FetchOwnPublishedLevels(std::function<void(const LevelList&)>) override { ++publishedFetches; }

  std::vector<int> ownAsked;
  std::vector<std::function<void(const LevelList&)>> own, others;
  std::vector<TambleEngine::Network::GetLevelManager::Search> searches;
  std::vector<EndDataAsk> endData;
  std::vector<std::string> submitted, said;
  Accepted submitAccepted;
  Failed submitFailed;
  std::vector<Dialog> dialogs;
  // With these defaults a new project needs no purchase; a test flips them to reach the buying and
  // the refusing branch.
  bool freeSlot = true, buyable = false;
  Action purchase;
  int publishedFetches = 0;
};

using LevelPtr = std::shared_ptr<TambleEngine::LevelMetaData>;

// `contest` ends up in `enabled`. The tests pass 12, 13 or 14 for a level entered in that contest
// and 1 for a published level that is in none.
LevelPtr Level(const std::string& name, int contest, float average = 0.0f) {
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  level->uuid = "levels/me/" + name + ".lvl";
  level->name = name;
  level->enabled = contest;
  level->eventScoreTotalAverage = average;
  return level;
}

// Names run from "L0" upwards, so the order of the cards on a shelf can be compared with the order
// of the entries.
CreateLevelEvent::LevelList Levels(int count, int contest) {
  CreateLevelEvent::LevelList list;
  for (int i = 0; i < count; ++i) list.push_back(Level("L" + std::to_string(i), contest));
  return list;
}

// A tier with a single requirement, the total score. `index` is the tier's place in the list the
// caller builds, not its rank by score.
std::shared_ptr<EventManager::TierReward> Tier(int index, float totalScore) {
  auto tier = std::make_shared<EventManager::TierReward>();
  tier->Set({{"LevelTotalScore", totalScore}}, {}, index, index + 1);
  return tier;
}

std::shared_ptr<TambleEngine::ProjectMetaData> Project(const std::string& referenceName) {
  auto project = std::make_shared<TambleEngine::ProjectMetaData>();
  project->referenceName = referenceName;
  project->name = "Project " + referenceName;
  return project;
}

// Lists the shelf's cards in order. An item that is no level card, or a card without metadata,
// becomes "?", so it shows up as a mismatch in the comparison and is neither skipped nor
// dereferenced.
std::vector<std::string> CardNames(GI::ClickShelf& shelf) {
  std::vector<std::string> names;
  for (const auto& item : shelf.GetBaseContents()) {
    const auto card = std::dynamic_pointer_cast<GI::Shelf::LevelMetaDataContent>(item);
    names.push_back(card && card->metaData ? card->metaData->GetName() : "?");
  }
  return names;
}

class LevelCreationPageTest : public HubTest::HubFixture {
protected:
  // The order matters: both service doubles are installed before the contest list is fetched and
  // before the tab is shown, since those steps already put requests to them.
  void SetUp() override {
    HubFixture::SetUp();
    auto owned = std::make_unique<PageServices>();
    // The pointer is taken before ownership moves to `Install`. It only observes, and is usable
    // until TearDown replaces the services.
    calls = owned.get();
    ContestServices::Install(std::move(owned));
    GI::Events::EventServices::Install(std::make_unique<ContestTest::ContestList>(
        // Contest 12 takes entries, contest 13 is voted on.
        std::vector<ContestTest::ContestList::Entry>{{12, "2090-01-01T00:00:00Z"}, {13, "2020-02-01T00:00:00Z"}}));
    EventManager::ResetForTests();
    manager.FetchEventData({});
    // The double writes into the fixture's `errors` member, so the factory has to be taken out
    // again before the fixture goes away; TearDown starts with that.
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(
        std::make_unique<ContestTest::RecordingErrors>(errors));
    tab = GI::UIHandler::TryGetUIObject<EventTab>();
    ASSERT_NE(tab, nullptr);
    page = tab->createLevelEvent;
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->submitLevelButton, nullptr);
    // The page's effects run only on the shown tab.
    tab->GoTo();
    // Gives the change of page time to finish, because the next check wants the tab to be the
    // current page.
    Frames(10);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), tab);
    // Each test shows its own contest afresh.
    calls->ownAsked.clear();
    // Showing the tab may already have left requests behind. With the lists emptied, a test can
    // count from zero, as in `searches.size()` being 1 or `endData[0]` being its own first
    // request.
    calls->own.clear();
    calls->searches.clear();
    calls->others.clear();
    calls->endData.clear();
    // The tests compare this pointer with the one the selection page holds, and one of them moves
    // its closing time to end the submission phase midway.
    open = EventManager::GetEvent(12);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->CurrentPhase(), Phase::Submission);
  }
  // Selected event, current tab, current event, services and error factory are all static, so they
  // would leak into the next test. The base teardown comes last, after the contest state is gone.
  void TearDown() override {
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(nullptr);
    EventTab::ResetSelectedEvent();
    GI::Events::SubEvent::SetCurrentTab(nullptr);
    EventManager::SetCurrentEvent(nullptr);
    EventManager::ResetForTests();
    GI::Events::EventServices::Install(nullptr);
    ContestServices::Install(nullptr);
    HubFixture::TearDown();
  }

  // Shows the contest afresh and answers its own-entry request.
  void ShowWithEntries(const EventManager::EventPtr& e, const CreateLevelEvent::LevelList& entries) {
    // Displaying the tab makes the page ask for the player's entries, and the last stored
    // continuation belongs to this display. Answering an older one would change nothing, as the
    // page drops answers of earlier displays. The frames after it let the page catch up before the
    // checks.
    tab->DisplayTab(page, e, true);
    calls->own.back()(entries);
    Frames(3);
  }

  // A closed contest, not in the contest list, with tiers asking these total scores.
  static EventManager::EventPtr Closed(const std::vector<float>& tiers) {
    // All times are relative to now: opened 20 days ago, stopped taking entries 10 days ago,
    // voting ended yesterday. The contest is therefore closed on whatever day the tests run.
    auto e = std::make_shared<EventManager::Event>();
    e->id = 14;
    e->name = "Contest 14";
    const auto now = EventManager::utcNow();
    e->openAt = now - 480h;
    e->openUntil = now - 240h;
    e->validateUntil = now - 24h;
    // The tiers keep the given order, sorted or not, so that a test can check that the page does
    // not rely on sorting.
    for (std::size_t i = 0; i < tiers.size(); ++i) e->tierRewardList.push_back(Tier(static_cast<int>(i), tiers[i]));
    // Three names to go with the three score categories, whose results arrive under "score1Winner"
    // to "score3Winner".
    e->scoreTypeNameList = {"Fun", "Looks", "Idea"};
    return e;
  }

  // Tells whether the button's attention effect is running. This is meaningful only while the tab
  // is the shown page, which is why SetUp goes there.
  bool SubmitAttention() { return page->submitLevelButton->EffectIntervalHandler().IntervalEffectActive(); }
  std::string OwnText() const { return page->ownSubmissionDisplay->infoText->Text(); }

  EventManager manager;
  PageServices* calls = nullptr;
  EventTab* tab = nullptr;
  CreateLevelEvent* page = nullptr;
  EventManager::EventPtr open;
  // One string for each error shown to the player, with "error " in front of the message.
  std::vector<std::string> errors;
};

TEST_F(LevelCreationPageTest, TheEntryCountGatesTheSubmitButton) {
  // Two of three entries leave room for one more, so the button is shown and also draws attention
  // to itself.
  ShowWithEntries(open, Levels(2, 12));
  EXPECT_EQ(calls->ownAsked, (std::vector<int>{12}));
  EXPECT_EQ(OwnText(), "Your Submissions: 2 / 3");
  EXPECT_EQ(CardNames(*page->ownSubmissionDisplay->displayShelf), (std::vector<std::string>{"L0", "L1"}));
  EXPECT_TRUE(page->submitLevelButton->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(SubmitAttention());
  EXPECT_TRUE(page->CanSubmitLevels());
  // The others' entries: the contest's hottest, first page.
  ASSERT_EQ(calls->searches.size(), 1u);
  EXPECT_EQ(calls->searches[0].EventID, 12);
  EXPECT_EQ(calls->searches[0].OrderBy, TambleEngine::Network::GetLevelManager::OrderBy::HOTNESS);
  EXPECT_EQ(calls->searches[0].PageNr, 0);

  // With three of three the button stays visible and only loses its effect. Pressing it then
  // explains the limit, where a vanished button would leave the player guessing.
  ShowWithEntries(open, Levels(3, 12));
  EXPECT_EQ(OwnText(), "Your Submissions: 3 / 3");
  EXPECT_TRUE(page->submitLevelButton->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(SubmitAttention());
  page->GoToSubmitLevel();
  ASSERT_EQ(calls->dialogs.size(), 1u);
  EXPECT_EQ(calls->dialogs[0].templateName, "ImportantConfirmScreen");
  EXPECT_EQ(calls->dialogs[0].text, Translate("Event/MaxAmountLevels"));
  // The dialog only informs, so there is nothing to cancel.
  EXPECT_FALSE(calls->dialogs[0].cancel);
  EXPECT_EQ(calls->publishedFetches, 0) << "no project selection";

  // Voted on: the count shows, the button does not.
  ShowWithEntries(EventManager::GetEvent(13), Levels(1, 13));
  EXPECT_EQ(OwnText(), "Your Submissions: 1 / 3");
  EXPECT_FALSE(page->submitLevelButton->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(page->CanSubmitLevels());
}

TEST_F(LevelCreationPageTest, AnEarlierDisplaysAnswerIsDroppedAndNothingIsSubmittedBeforeTheCount) {
  TestSupport::LogCapture logs;
  tab->DisplayTab(page, open, true);
  tab->DisplayTab(page, open, true);
  ASSERT_EQ(calls->own.size(), 2u);
  // The older request is answered with a full list on purpose. Were it accepted, the page would
  // believe that 3 of 3 entries are used and would refuse the submission further down.
  calls->own[0](Levels(3, 12));
  EXPECT_TRUE(
      logs.Contains(std::string(CreateLevelEvent::className) + ": Old search ID, ignoring callback.", LogType::Log));
  EXPECT_FALSE(page->hasFetchedOwnSubmissions);
  EXPECT_TRUE(page->currOwnSubmissionList.empty());

  // The count is still unknown here, so the page can't tell whether a place is free. It has to log
  // the attempt and neither show the limit dialog nor open the project selection.
  page->GoToSubmitLevel();
  EXPECT_TRUE(logs.Contains(
      std::string(CreateLevelEvent::className) + ": Tried going to submit a level, but hadn't fetched submissions yet.",
      LogType::Error));
  EXPECT_TRUE(calls->dialogs.empty());
  // A change of page takes some frames. Without waiting, the next check would pass even if the
  // selection were about to open.
  Frames(5);
  EXPECT_NE(GI::UIObject::CurrentUIObject(), GI::UIHandler::TryGetUIObject<EventProjectSelection>());

  // The answer to the latest display counts. One entry of three leaves room, so the same call now
  // leads to the project selection.
  calls->own[1](Levels(1, 12));
  EXPECT_EQ(OwnText(), "Your Submissions: 1 / 3");
  page->GoToSubmitLevel();
  Frames(5);
  auto* selection = GI::UIHandler::TryGetUIObject<EventProjectSelection>();
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), selection);
  EXPECT_EQ(selection->currEvent, open);
  EXPECT_EQ(calls->publishedFetches, 1);
}

TEST_F(LevelCreationPageTest, AContestNotOpenShowsWhatItIsAboutWithoutASubmitButton) {
  TestSupport::LogCapture logs;
  // Starts from a closed contest without tiers and moves its times ahead: it opens in 24 hours,
  // stops taking entries after 48 and ends validation after 72.
  auto later = Closed({});
  later->openAt = EventManager::utcNow() + 24h;
  later->openUntil = later->openAt + 24h;
  later->validateUntil = later->openAt + 48h;
  ShowWithEntries(later, {});
  // `ActiveInHierarchy` also accepts a button hidden through its parent, whereas `ActiveSelf`
  // would look at the button's own flag alone.
  EXPECT_FALSE(page->submitLevelButton->GetSceneObject().ActiveInHierarchy());
  EXPECT_TRUE(logs.Contains(std::string(CreateLevelEvent::className) + ": Showing a contest in phase NotOpened.",
                            LogType::Warning));
  EXPECT_TRUE(errors.empty()) << "the game goes on";
}

TEST_F(LevelCreationPageTest, AClosedContestShowsItsWinnersAndThePlayersBestEntryWithItsTier) {
  const auto e = Closed({2.0f, 4.0f, 4.5f});
  ShowWithEntries(e, {});
  // The order of the two requests is relied on throughout: index 0 feeds the winners, index 1 the
  // player's own result.
  ASSERT_EQ(calls->endData.size(), 2u) << "the winners and the player's result ask apart";
  EXPECT_TRUE(page->userWinningDataLoadingIndication->ActiveSelf());
  ContestServices::EndData data;
  // Just the first level of each category is expected as a winner, so "Second" must not appear.
  // The second category is left out of the data altogether and must be skipped without an error or
  // an empty card.
  data["score1Winner"] = {Level("Funniest", 14, 4.8f), Level("Second", 14, 4.0f)};
  data["score3Winner"] = {Level("Cleverest", 14, 4.6f)};
  // "Mine B" and "Mine C" tie at 4.1. The earlier one becomes the best entry, and the other joins
  // "Mine A" among the mentions in the order of the list.
  data["userScores"] = {Level("Mine A", 14, 3.4f), Level("Mine B", 14, 4.1f), Level("Mine C", 14, 4.1f)};
  // Both requests get the same full data, and each is expected to pick out only the part it needs.
  for (const auto& ask : calls->endData) ask.answer(data);
  Frames(3);

  EXPECT_EQ(CardNames(*page->winnerSubmissionDisplay->displayShelf),
            (std::vector<std::string>{"Funniest", "Cleverest"}));
  EXPECT_FALSE(page->userWinningDataLoadingIndication->ActiveSelf());
  ASSERT_TRUE(page->userWinningLevelMetaDataInterface->GetSceneObject().ActiveSelf());
  EXPECT_EQ(page->userWinningLevelMetaDataInterface->MetaData()->name, "Mine B");
  EXPECT_TRUE(page->userWinningLevelScoreInterface->GetSceneObject().ActiveSelf());
  ASSERT_TRUE(page->userWinningTierRewardInterface->GetSceneObject().ActiveSelf());
  const auto& medals = page->userWinningTierRewardInterface->tierDisplayList;
  // The best average of 4.1 meets the tiers asking 2 and 4 but not the one asking 4.5, so the
  // medal at index 1 lights up.
  EXPECT_TRUE(medals[1]->ActiveSelf()) << "the tier asking 4";
  EXPECT_FALSE(medals[2]->ActiveSelf());
  EXPECT_EQ(CardNames(*page->userHonorableMentionsDisplay->displayShelf),
            (std::vector<std::string>{"Mine A", "Mine C"}));
  EXPECT_EQ(page->userHonorableMentionsDisplay->infoText->Text(), "Submissions");
  for (auto* indication : page->noUserRewardIndications) EXPECT_FALSE(indication->ActiveSelf());
  EXPECT_TRUE(errors.empty());
}

TEST_F(LevelCreationPageTest, AClosedContestsWinnersAndResultDrawnHeadless) {
  // The size is fixed before the context is made, so that the picture has the dimensions of the
  // stored reference.
  Platform::UI::Screen::SetSizeOverride(1280, 720);
  UITest::RenderContext(1280, 720);
  auto e = Closed({2.0f, 4.0f, 4.5f});
  e->name = "Paper Castles";
  e->description = "Build a castle worth climbing.";
  ShowWithEntries(e, {});
  ContestServices::EndData data;
  data["score1Winner"] = {Level("Funniest", 14, 4.8f)};
  data["score2Winner"] = {Level("Prettiest", 14, 4.7f)};
  data["score3Winner"] = {Level("Cleverest", 14, 4.6f)};
  // The three category averages agree with the total: 4.5 + 3.9 + 3.9 is 12.3, and a third of that
  // is 4.1.
  auto best = Level("Mine B", 14, 4.1f);
  best->eventScore1Average = 4.5f;
  best->eventScore2Average = 3.9f;
  best->eventScore3Average = 3.9f;
  data["userScores"] = {Level("Mine A", 14, 3.4f), best};
  for (const auto& ask : calls->endData) ask.answer(data);
  // Many more frames than elsewhere, because the picture is compared as a whole and must not catch
  // an element still in motion.
  Frames(60);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "contest_closed_result",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
  // The override is global and would otherwise change the layout in later tests.
  Platform::UI::Screen::ClearSizeOverride();
}

TEST_F(LevelCreationPageTest, TheResultShowsTheHighestMetTierWhateverItsPlaceInTheList) {
  // The higher tier comes first on purpose. An average of 4.1 meets both, so a search that kept
  // the last tier met would wrongly light the one asking 2.
  ShowWithEntries(Closed({4.0f, 2.0f}), {});
  ContestServices::EndData data;
  data["userScores"] = {Level("Mine", 14, 4.1f)};
  // Only the request for the player's result is answered, and the checks follow without a frame
  // between: the result is shown within the answer itself.
  calls->endData[1].answer(data);
  EXPECT_TRUE(page->userWinningTierRewardInterface->tierDisplayList[0]->ActiveSelf()) << "the tier asking 4";
  EXPECT_FALSE(page->userWinningTierRewardInterface->tierDisplayList[1]->ActiveSelf());
}

TEST_F(LevelCreationPageTest, AResultWithoutABestEntryOrATierShowsEmpty) {
  // Each ordering comparison with NaN is false, so no entry can come out as the best. The page has
  // to cope with that and not use an index it never found.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<float> averages;
    const char* logged;
    LogType type;
  };
  const Case cases[] = {
      {"averages the cloud sent as NaN", {nan, nan}, ": Failed finding best index of level list.", LogType::Error},
      {"below every tier", {1.0f}, ": The user didn't win any tier reward.", LogType::Log},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSupport::LogCapture logs;
    // Drops the requests of the previous case, so that index 1 below is again this case's request
    // for the player's result.
    calls->endData.clear();
    ShowWithEntries(Closed({2.0f}), {});
    ContestServices::EndData data;
    for (const float average : c.averages) data["userScores"].push_back(Level("Mine", 14, average));
    calls->endData[1].answer(data);
    EXPECT_TRUE(logs.Contains(std::string(CreateLevelEvent::className) + c.logged, c.type));
    EXPECT_TRUE(errors.empty()) << "the game goes on";
    EXPECT_FALSE(page->userWinningTierRewardInterface->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(page->userWinningLevelMetaDataInterface->GetSceneObject().ActiveSelf());
    EXPECT_EQ(page->userHonorableMentionsDisplay->infoText->Text(), "No additional submissions");
    // The entries exist in both cases, yet they are not listed as mentions either: without a best
    // entry or a tier the whole result stays empty.
    EXPECT_TRUE(page->userHonorableMentionsDisplay->displayShelf->GetBaseContents().empty());
    for (auto* indication : page->noUserRewardIndications) EXPECT_TRUE(indication->ActiveSelf());
  }
}

TEST_F(LevelCreationPageTest, AnEarlierDisplaysEndDataIsDropped) {
  const auto e = Closed({2.0f});
  ShowWithEntries(e, {});
  ShowWithEntries(e, {});
  // Two displays with two requests each. Indexes 0 and 1 belong to the first display, 2 and 3 to
  // the one now shown.
  ASSERT_EQ(calls->endData.size(), 4u);
  ContestServices::EndData data;
  data["score1Winner"] = {Level("Old", 14, 4.8f)};
  data["userScores"] = {Level("Old mine", 14, 4.1f)};
  calls->endData[0].answer(data);
  calls->endData[1].answer(data);
  EXPECT_TRUE(page->winnerSubmissionDisplay->displayShelf->GetBaseContents().empty());
  EXPECT_FALSE(page->userWinningLevelMetaDataInterface->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(page->userWinningDataLoadingIndication->ActiveSelf()) << "still waiting for its own answer";
  // The same data is accepted when it arrives through the current requests, which shows that the
  // request decides and not the content.
  calls->endData[2].answer(data);
  calls->endData[3].answer(data);
  EXPECT_EQ(CardNames(*page->winnerSubmissionDisplay->displayShelf), (std::vector<std::string>{"Old"}));
  EXPECT_TRUE(page->userWinningLevelMetaDataInterface->GetSceneObject().ActiveSelf());
}

TEST_F(LevelCreationPageTest, AFailedEndDataRequestSaysSoAndKeepsFetching) {
  ShowWithEntries(Closed({2.0f}), {});
  // Index 0 is the request for the winners, hence the message about them. The indication that
  // nothing was fetched yet has to stay on after the failure.
  calls->endData[0].failed(std::runtime_error("offline"));
  EXPECT_EQ(errors, (std::vector<std::string>{"error " + Translate("Event/FailedFetchingWinners")}));
  EXPECT_TRUE(page->winnerSubmissionDisplay->notFetchedIndications[0]->ActiveSelf());
}

TEST_F(LevelCreationPageTest, APublishedLevelOutsideAnyContestIsSubmittedOnceConfirmed) {
  ShowWithEntries(open, {});
  const auto project = Project("P1");
  page->OnClickSubmitLevel(project, Level("P1", 1), nullptr);
  ASSERT_EQ(calls->dialogs.size(), 1u);
  EXPECT_EQ(calls->dialogs[0].templateName, "ProjectConfirmScreen P1");
  EXPECT_EQ(calls->dialogs[0].text,
            "Do you want to Submit: <b>Project P1</b>? It will not be able to be submitted to any other event untill "
            "this one is finished.");
  EXPECT_TRUE(calls->submitted.empty()) << "nothing before the player confirmed";
  calls->dialogs[0].confirm();
  EXPECT_EQ(calls->submitted, (std::vector<std::string>{"levels/me/P1.lvl 12"}));

  // A refusal: the error, and the player stays where they were.
  calls->submitFailed(std::runtime_error("refused"));
  // After the refusal no further dialog appears and the first one's action is still usable, so the
  // retry below simply confirms it a second time.
  EXPECT_EQ(errors, (std::vector<std::string>{"error Failed submitting a level to an event (12)."}));
  EXPECT_EQ(calls->dialogs.size(), 1u);

  calls->dialogs[0].confirm();
  // Acceptance leads back to the contest tab and then reports the success in a second dialog.
  calls->submitAccepted();
  Frames(5);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), tab);
  ASSERT_EQ(calls->dialogs.size(), 2u);
  EXPECT_EQ(calls->dialogs[1].templateName, "BasicConfirmScreen");
  EXPECT_EQ(calls->dialogs[1].text, "Successfully submitted level: Project P1.");
}

TEST_F(LevelCreationPageTest, ALevelInAContestOrAnUnpublishedProjectIsNotSubmitted) {
  ShowWithEntries(open, {});
  // The level is already in contest 13, so it can't enter contest 12. The dialog carries no
  // confirm action at all, which leaves no path from it to a submission.
  page->OnClickSubmitLevel(Project("P2"), Level("P2", 13), nullptr);
  ASSERT_EQ(calls->dialogs.size(), 1u);
  EXPECT_EQ(calls->dialogs[0].templateName, "ImportantConfirmScreen");
  EXPECT_EQ(calls->dialogs[0].text, Translate("Event/LevelAlreadyRunningEvent"));
  EXPECT_FALSE(calls->dialogs[0].cancel);
  EXPECT_FALSE(calls->dialogs[0].confirm);

  const auto unpublished = Project("P3");
  // A null level means that the project has not been published. The player is offered the editor,
  // and nothing is submitted.
  page->OnClickSubmitLevel(unpublished, nullptr, nullptr);
  ASSERT_EQ(calls->dialogs.size(), 2u);
  EXPECT_EQ(calls->dialogs[1].templateName, "PromptToEditorScreen");
  EXPECT_EQ(calls->dialogs[1].text, Translate("Event/PromptGoPublishProject"));
  EXPECT_TRUE(calls->dialogs[1].cancel);
  // Comparing the count before and after ties the new note to the confirmation and not to
  // something that happened earlier.
  const std::size_t notesBefore = notes.size();
  calls->dialogs[1].confirm();
  ASSERT_EQ(notes.size(), notesBefore + 1) << "the editor opens only once confirmed";
  EXPECT_EQ(unpublished->eventID, 12);
  // The index is checked before it is used, because a failed search must not reach the list access
  // that follows.
  const int stored = GI::Editor::ProjectHandler::LocalProjectMetaDataListFind("P3");
  ASSERT_GE(stored, 0) << "the contest is kept with the project";
  EXPECT_EQ(GI::Editor::ProjectHandler::GetLocalProjectMetaDataList(false)[static_cast<std::size_t>(stored)]->eventID,
            12);
  // `rfind` with position 0 can match only at the very start, so this tests a prefix and ignores
  // whatever follows it in the note.
  EXPECT_EQ(notes.back().rfind("editor 0 event 12", 0), 0u) << notes.back();
  EXPECT_TRUE(calls->submitted.empty());

  // The contest stopped taking entries meanwhile.
  open->openUntil = EventManager::utcNow() - 1h;
  // The closing time now lies an hour back. The page has to look at the contest again on each
  // action, since both ways of submitting were allowed when it was displayed.
  page->GoToSubmitLevel();
  Frames(5);
  page->OnClickSubmitLevel(Project("P1"), Level("P1", 1), nullptr);
  ASSERT_EQ(calls->dialogs.size(), 4u);
  EXPECT_EQ(calls->dialogs[2].text, Translate("Event/SubmissionEnded")) << "the submit button";
  EXPECT_EQ(calls->dialogs[3].text, Translate("Event/SubmissionEnded")) << "a chosen project";
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), tab) << "back to a fresh contest tab";
  EXPECT_TRUE(calls->submitted.empty());
}

TEST_F(LevelCreationPageTest, ANewProjectForTheContestNeedsAFreeOrBoughtSlot) {
  services->tutorial = GI::MainMenu::HubServices::InstructionValue::FINISHED;
  ShowWithEntries(open, {});
  page->OnClickAddProject();
  ASSERT_EQ(calls->dialogs.size(), 1u);
  EXPECT_EQ(calls->dialogs[0].templateName, "BasicConfirmScreen");
  EXPECT_EQ(calls->dialogs[0].text, Translate("Event/PromptCreateNewProject"));
  EXPECT_TRUE(calls->dialogs[0].cancel);
  calls->dialogs[0].confirm();
  // The note begins with "editor 1" for a new project, where opening an existing one gives "editor
  // 0".
  EXPECT_EQ(notes.back().rfind("editor 1 event 12", 0), 0u) << notes.back();

  // No free slot, but one can be bought: the purchase prompt has to come first, and the question
  // about a new project waits for it.
  calls->freeSlot = false;
  calls->buyable = true;
  page->OnClickAddProject();
  EXPECT_EQ(calls->said, (std::vector<std::string>{"buy slot"}));
  EXPECT_EQ(calls->dialogs.size(), 1u) << "offered only once bought";
  calls->purchase();
  EXPECT_EQ(calls->dialogs.size(), 2u);

  // Neither free nor for sale leaves only the shopkeeper's line about full slots; no dialog is
  // added to the two already recorded.
  calls->buyable = false;
  page->OnClickAddProject();
  EXPECT_EQ(calls->said, (std::vector<std::string>{"buy slot", "WorkshopKeeper Dialogue/FullProjectSlots"}));
  EXPECT_EQ(calls->dialogs.size(), 2u);
}

}  // namespace
