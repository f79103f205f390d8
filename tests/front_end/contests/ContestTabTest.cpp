// The contest tab's pages: what a display resets, the tier tiles and their
// requirement lines, the task lines' delays, and a contest type without a
// page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/support/LogCapture.h"
#include "front_end/contests/ContestTemplates.h"
#include "front_end/contests/EventTab.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/ui/RectTransform.h"
#include "progression/Events/Event.h"
#include "progression/Events/TierReward.h"
#include "widgets/support/DialogFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::EventManager;
using GI::Events::EventTab;
using GI::Events::SubEvent;
using GI::Events::TierRewardInterface;
using LogType = TambleEngine::Debug::LogType;
using Phase = EventManager::EventPhase;
using namespace std::chrono_literals;

// Drives an EventTab through DisplayTab with contests whose phase depends on a clock the tests
// own. Each fixture copies this start time into now, which EventManager::utcNow reads, so moving
// now carries a contest into another phase without waiting. Contest lays out its dates around now,
// and after a display the tests read the page's texts, active objects and log lines. The selected
// tab and the current event are static state, so TearDown has to clear them.
const auto fixedNow = std::chrono::sys_days(std::chrono::year(2030) / 3 / 1) + 12h;

std::shared_ptr<EventManager::TierReward> Tier(int index, std::vector<std::pair<std::string, float>> requirements) {
  auto tier = std::make_shared<EventManager::TierReward>();
  tier->Set(requirements, {}, index, index + 1);
  return tier;
}

class ContestTabTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GI::RewardTemplates::Register();
    // The lambda reads the member at each call, so a test that changes now is seen at once by the
    // code under test.
    EventManager::utcNow = [this] { return now; };
    SceneObject& root = *SceneObject::Create("Pages");
    canvasRoot = &Platform::UI::RectTransform::CreateObject("Canvases", nullptr).GetSceneObject();
    tab = &GI::Events::ContestTemplates::BuildEventTab(root, *canvasRoot);
    tab->createLevelEvent->Init();
    contest = Contest(11, Phase::Submission);
  }
  void TearDown() override {
    // The selection, the tab list and the current event outlive the fixture. Left in place, they
    // would let the next test start with a tab or contest from this one.
    EventTab::ResetSelectedEvent();
    SubEvent::allTabs().clear();
    SubEvent::SetCurrentTab(nullptr);
    EventManager::SetCurrentEvent(nullptr);
    // The lambda from SetUp holds this fixture's address, so it must be replaced before the
    // fixture is destroyed.
    EventManager::utcNow = [] { return std::chrono::system_clock::now(); };
    GI::RewardTemplates::Unregister();
    DialogFixture::TearDown();
  }

  // A contest in the phase at `now`.
  std::shared_ptr<EventManager::Event> Contest(int id, Phase phase) {
    auto e = std::make_shared<EventManager::Event>();
    e->id = id;
    e->name = "Contest " + std::to_string(id);
    e->description = "Build it.";
    e->taskInfoList = {"Draw it", "Publish it", "Score the others"};
    // Moves the whole schedule back. With 0h the contest opened 24h ago and takes entries for
    // another 24h. With -48h entries ended 24h ago and validation runs for 192h more. With -480h
    // validation ended 240h ago, so the contest is closed.
    const auto offset = phase == Phase::Submission ? 0h : phase == Phase::Validation ? -48h : -480h;
    e->openAt = now - 24h + offset;
    e->openUntil = now + 24h + offset;
    e->validateUntil = now + 240h + offset;
    e->tierRewardList = {Tier(0, {{"LevelUploaded", 1.0f}}), Tier(1, {{"LevelTotalScore", 2.5f}})};
    return e;
  }

  std::chrono::system_clock::time_point now = fixedNow;
  SceneObject* canvasRoot = nullptr;
  EventTab* tab = nullptr;
  std::shared_ptr<EventManager::Event> contest;
};

TEST_F(ContestTabTest, AContestMissingFromTheShelfIsStillShownWithItsLog) {
  TestSupport::LogCapture logs;
  // The contest has no entry on the shelf, so the lookup fails. That is logged as a plain message,
  // and the display still sets the current contest and tab and activates the page.
  tab->DisplayTab(tab->createLevelEvent, contest, true);
  EXPECT_TRUE(
      logs.Contains(std::string(EventTab::className) + ": Couldn't find the event in the event-shelf.", LogType::Log));
  EXPECT_EQ(EventManager::CurrentEvent(), contest);
  EXPECT_EQ(EventTab::currentTab(), tab->createLevelEvent);
  EXPECT_TRUE(tab->createLevelEvent->GetSceneObject().ActiveSelf());
  EXPECT_EQ(tab->createLevelEvent->eventNameText->Text(), "Contest 11");
}

TEST_F(ContestTabTest, TheShownContestRefreshesWithoutAResetUntilItsPhaseChanged) {
  const std::string changed = std::string(GI::Events::CreateLevelEvent::className) +
                              ": Tried only updating event display, but values where changed. Doing full reset.";
  tab->DisplayTab(tab->createLevelEvent, contest, true);
  {
    TestSupport::LogCapture logs;
    // The changed name is a probe: a full reset writes "Contest 11" back, so finding "kept"
    // afterwards proves that the page was refreshed without one.
    tab->createLevelEvent->eventNameText->SetText("kept");
    tab->DisplayTab(tab->createLevelEvent, contest, false);
    EXPECT_EQ(logs.Count(changed), 0u);
    EXPECT_EQ(tab->createLevelEvent->eventNameText->Text(), "kept") << "no reset";
  }
  // Entries end at 24h and validation at 240h after the old now, so 48h later the contest is in
  // the next phase. The display asked for without a reset notices this, logs it once and resets
  // anyway, which brings the name back.
  now += 48h;  // into the voting phase
  TestSupport::LogCapture logs;
  tab->DisplayTab(tab->createLevelEvent, contest, false);
  EXPECT_EQ(logs.Count(changed), 1u);
  EXPECT_EQ(tab->createLevelEvent->eventNameText->Text(), "Contest 11");
}

TEST_F(ContestTabTest, MoreTiersThanTilesFillTheTilesAndLog) {
  // Four tiers meet three tiles. The tiles take the first three, so the tier asking for 4.5 is the
  // one left out.
  contest->tierRewardList = {Tier(0, {{"LevelUploaded", 1.0f}}), Tier(1, {{"LevelTotalScore", 120.0f}}),
                             Tier(2, {{"LevelTotalScore", 2.5f}}), Tier(3, {{"LevelTotalScore", 4.5f}})};
  SubEvent& page = *tab->createLevelEvent;
  // Switched on beforehand so that the check at the end can tell whether the display touched it
  // when the tiers didn't fit.
  page.noUserRewardIndications[0]->SetActive(true);
  TestSupport::LogCapture logs;
  tab->DisplayTab(&page, contest, true);
  ASSERT_EQ(page.tierRewardInterfaceList.size(), 3u);
  for (TierRewardInterface* tile : page.tierRewardInterfaceList) EXPECT_TRUE(tile->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(logs.Contains(
      std::string(GI::Events::CreateLevelEvent::className) + ": Not enough interfaces to display all tier rewards.",
      LogType::Error));
  EXPECT_TRUE(page.noUserRewardIndications[0]->ActiveSelf()) << "left as it was";
  // The leading number is the tier index plus one. A whole score is printed without decimals, as
  // 120, while 2.5 keeps its fraction.
  EXPECT_EQ(page.tierRewardInterfaceList[1]->requirementTextList[0]->Text(), "<b>2</b>. Total Score: 120");
  EXPECT_EQ(page.tierRewardInterfaceList[2]->requirementTextList[0]->Text(), "<b>3</b>. Total Score: 2.5");
  EXPECT_TRUE(page.tierRewardInterfaceList[2]->tierDisplayList[2]->ActiveSelf());
  EXPECT_FALSE(page.tierRewardInterfaceList[2]->tierDisplayList[0]->ActiveSelf());
}

TEST_F(ContestTabTest, TaskLinesAppearOneAfterAnother) {
  tab->DisplayTab(tab->createLevelEvent, contest, true);
  const auto& tasks = tab->createLevelEvent->eventTaskInfoTexts;
  // Gives one mark for each task line, "+" as soon as the line has text, so "+--" means that just
  // the first has appeared.
  auto shown = [&] {
    std::string lines;
    for (const auto* task : tasks) lines += task->textComp->Text().empty() ? "-" : "+";
    return lines;
  };
  // The waits add up to 0.26, 0.36, 0.56 and 0.76. Each step after the first gives one more line
  // its text, so a line that comes too early or too late changes the marks.
  Wait(0.26);
  EXPECT_EQ(shown(), "---");
  Wait(0.1);
  EXPECT_EQ(shown(), "+--");
  Wait(0.2);
  EXPECT_EQ(shown(), "++-");
  Wait(0.2);
  EXPECT_EQ(shown(), "+++");
}

TEST_F(ContestTabTest, HoldersFollowThePhase) {
  using H = SubEvent::HolderType;
  // Collects the active holders and sorts them by sibling index, because the dictionary's own
  // order says nothing about the page. The comparison then checks both which holders show and in
  // what order.
  auto order = [&] {
    std::vector<H> shown;
    for (const auto& [type, holder] : tab->createLevelEvent->holderGraphicDict)
      if (holder->GetSceneObject().ActiveSelf()) shown.push_back(type);
    std::sort(shown.begin(), shown.end(), [&](H a, H b) {
      return tab->createLevelEvent->holderGraphicDict[a]->GetSceneObject().SiblingIndex() <
             tab->createLevelEvent->holderGraphicDict[b]->GetSceneObject().SiblingIndex();
    });
    return shown;
  };
  tab->DisplayTab(tab->createLevelEvent, Contest(11, Phase::Closed), true);
  EXPECT_EQ(order(), (std::vector<H>{H::Description, H::Winner, H::WinnerUser}));
  TestSupport::LogCapture logs;
  auto later = Contest(12, Phase::Submission);
  // Contest had set the opening 24h into the past. Now it lies 24h ahead, so the contest has not
  // begun at now, and the display logs one warning.
  later->openAt = now + 24h;
  tab->DisplayTab(tab->createLevelEvent, later, true);
  EXPECT_EQ(order(), (std::vector<H>{H::Description, H::Task})) << "a contest not open yet shows no submitting";
  EXPECT_EQ(logs.Count(LogType::Warning), 1u);
}

TEST_F(ContestTabTest, AContestTypeWithoutAPageGetsNone) {
  // The cast makes a type for which the tab has no page. GetTab logs its number and returns null
  // rather than choosing another page.
  contest->type = static_cast<EventManager::EventType>(7);
  TestSupport::LogCapture logs;
  EXPECT_EQ(tab->GetTab(contest), nullptr);
  EXPECT_TRUE(logs.Contains(std::string(EventTab::className) + ": Unimplemented event type: 7.", LogType::Error));
}

}  // namespace
