// The next-level queue end to end in a running main menu with its play page:
// downloads and loads through doubles that serve the shipped level after a
// chosen delay or fail, the waiting limit, in-place switching, leaving, the
// out-of-levels paths and the refill, and what the queue leaves alive.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/ErrorDialog.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/ExceptionMessages.h"
#include "platform/engine/Object.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/NextLevelManager.h"
#include "play_screen/NextLevelServices.h"
#include "play_screen/support/PlayPageFixture.h"
#include "shell/utility/UtilityCoroutine.h"

namespace PlayPageTest {
namespace {

namespace GI = GraphicalInterface;
using GI::NextLevelManager;
using GI::NextLevelServices;
using Messages = TestSupport::Messages;
using ProjectPtr = NextLevelServices::ProjectPtr;

// Shows nothing: notes each report and keeps its action for Confirm.
class QueueDialogs final : public ErrorHandler::ErrorDialogFactory {
public:
  // Reports no open dialog, and Create returns null as well, so the code under test never holds a
  // dialog object; the stored action stands in for the button.
  std::shared_ptr<ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                    std::function<void()> callback) override {
    reports.push_back(TestSupport::MessagesOf(exception));
    quits.push_back(quit);
    actions.push_back(std::move(callback));
    return nullptr;
  }
  // Takes the actions out of the list before running them, so each one runs once and a report made
  // by an action can be added without disturbing the loop. Empty actions are skipped, and the
  // error state is cleared last.
  void Confirm() {
    for (auto& action : std::exchange(actions, {})) {
      if (action) action();
    }
    ErrorHandler::ErrorExceptionInterface::ResetForTests();
  }
  // The three lists grow together, one entry a report. Confirm empties only the actions, so after
  // it their indices no longer match the other two.
  std::vector<Messages> reports;
  std::vector<bool> quits;
  std::vector<std::function<void()>> actions;
};

// A record known by its id alone: "a" gets the name "Level a". The picture requests are dropped
// and their callbacks never run.
class QueueRecord final : public BaseMetaData {
public:
  explicit QueueRecord(std::string id) {
    uuid = std::move(id);
    name = "Level " + uuid;
  }
  void FetchAvatarSprite(AvatarCallback) override {}
  void FetchThumbnail(ThumbnailCallback, bool) override {}
};

// The online layer and the campaign loader: every level is the shipped
// FirstSteps. Downloads answer after the chosen game seconds, or fail.
class QueueServices final : public NextLevelServices {
public:
  QueueServices(std::string initialJson, Bytes initialBinary)
      : json(std::move(initialJson)), binary(std::move(initialBinary)) {}

  // The request is counted before its outcome is decided, so failed downloads count too. An empty
  // optional means failure. Without a delay the answer comes inside this call, so callers must
  // cope with being answered before it returns.
  void GetProject(const BaseMetaData& metadata, std::function<void(std::optional<Bytes>)> callback) override {
    ++downloads[metadata.uuid];
    std::optional<Bytes> answer;
    if (!failDownload.contains(metadata.uuid)) answer = Bytes(json.begin(), json.end());
    const double delay = delays.contains(metadata.uuid) ? delays[metadata.uuid] : 0.0;
    if (delay <= 0) {
      callback(std::move(answer));
      return;
    }
    // The callback and the answer are captured by value because this call has long returned when
    // they are used. The lambda does not touch the double itself.
    GI::Utility::Coroutine::Invoke([callback, answer] { callback(answer); }, static_cast<float>(delay));
  }
  // Builds the level from the bytes it is given, not from the stored document, so a test sees
  // whether the queue kept the downloaded bytes. Failed loads are counted as well, and answer with
  // null.
  void LoadProject(const Bytes& bytes, const BaseMetaData& metadata,
                   std::function<void(ProjectPtr)> callback) override {
    ++loads;
    if (failLoad.contains(metadata.uuid)) {
      callback(nullptr);
      return;
    }
    callback(Make(std::string(bytes.begin(), bytes.end())));
  }
  std::shared_ptr<GI::LevelReward> LevelRewardOf(const BaseMetaData&) override { return nullptr; }
  // Skips the download step and uses the stored document directly. The caller gets its own copy of
  // the record, even when the load fails.
  void LoadCampaignLevel(const CampaignLevelData& data,
                         std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) override {
    ++loads;
    auto record = std::make_shared<CampaignLevelData>(data);
    callback(failLoad.contains(data.uuid) ? nullptr : Make(json), record);
  }
  // Notes the lookup as "name directory" and always succeeds. The reference name is really set on
  // the level, so later code can read it back.
  bool SetShippedMetaData(Play::Project& level, const std::string& referenceName,
                          const std::string& directoryName) override {
    shippedLookups.push_back(referenceName + " " + directoryName);
    level.SetReferenceName(referenceName);
    return true;
  }
  // Notes the search as one line of text, such as "RANDOMHOT page 0 contest 0", and answers inside
  // the call. The list is empty unless a test fills listAnswer.
  void GetLevelList(const Search& search, std::function<void(LevelList)> callback) override {
    searches.push_back(search.order + " page " + std::to_string(search.page) + " contest " +
                       std::to_string(search.contest));
    callback(listAnswer);
  }

  // Loaded levels; a recycled one is reused as the loader would (here: released).
  ProjectPtr Make(const std::string& document) {
    // Drops destroyed levels before adding one. Until the next call this list still holds them,
    // which is why the tests ask for IsAlive as well as for an expired pointer.
    std::erase_if(made, [](const ProjectPtr& level) { return !level->IsAlive(); });
    auto level = std::make_shared<LevelTest::TestProject>(document, binary);
    level->InitializeResources();
    made.push_back(level);
    lastMade = level.get();
    return level;
  }

  std::string json;
  Bytes binary;
  std::map<std::string, double> delays;
  std::set<std::string> failDownload;
  std::set<std::string> failLoad;
  std::map<std::string, int> downloads;
  int loads = 0;
  std::vector<std::string> shippedLookups;
  std::vector<std::string> searches;
  LevelList listAnswer;
  std::vector<ProjectPtr> made;
  // Not owned here: the made list holds the level until the next Make, which also replaces this
  // pointer.
  const Play::Project* lastMade = nullptr;
};

// Puts the queue, with its two doubles, into the running play page. The queue's state is static,
// so it is cleared both before and after a test.
class NextLevelQueueTest : public PlayPageFixture {
protected:
  void SetUp() override {
    PlayPageFixture::SetUp();
    // A fatal failure in the base set-up only leaves that function, so it has to be asked for here
    // before its results are used.
    if (HasFatalFailure()) return;
    auto made = std::make_unique<QueueServices>(Read(Levels() / "FirstSteps_json.txt"), ReadBinary("FirstSteps"));
    // The raw pointer is taken before ownership moves to the installed services, and is good only
    // until TearDown replaces them. The dialogs below are handled the same way.
    queue = made.get();
    NextLevelServices::Install(std::move(made));
    auto recording = std::make_unique<QueueDialogs>();
    dialogs = recording.get();
    ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(recording));
    // Lets the page's request for the next level go through to the real queue.
    services->forwardNextLevel = true;
    NextLevelManager::ResetStaticVariables();
  }
  void TearDown() override {
    // Leaving comes first, so that a level still playing is let go while the services are in
    // place. Only then are the statics cleared and the double taken away.
    NextLevelManager::OnLeavePlayManager(GI::ReportCallback::ReportCallbackState::SUCCESS);
    NextLevelManager::ResetStaticVariables();
    NextLevelServices::Install(nullptr);
    PlayPageFixture::TearDown();
  }

  static std::vector<std::shared_ptr<BaseMetaData>> Records(std::initializer_list<const char*> ids) {
    std::vector<std::shared_ptr<BaseMetaData>> records;
    for (const char* id : ids) records.push_back(std::make_shared<QueueRecord>(id));
    return records;
  }
  // Adds each state it is given to the fixture's list, so the tests can tell one report from two
  // or none.
  std::shared_ptr<GI::ReportCallback> Callback() {
    return std::make_shared<GI::ReportCallback>(
        [this](GI::ReportCallback::ReportCallbackState state) { reported.push_back(state); });
  }
  // Runs frames until the queue's level plays on the showing page.
  bool UntilPlaying() {
    // Waits at most 900 frames. The queue and the play manager must name the same level, on the
    // showing page and with the game running, so a level that is loaded but not yet handed over
    // does not count.
    return FramesUntil(
        [this] {
          const ProjectPtr& level = NextLevelManager::CurrentProject();
          return level && GI::UIObject::CurrentUIObject() == page && PlayManager::CurrentProject() == level.get() &&
                 PlayManager::IsGameRunning();
        },
        900);
  }
  std::string PlayingUUID() const {
    const auto& level = NextLevelManager::CurrentLevel();
    return level ? level->GetLevelUUID() : std::string();
  }
  // Counts lines that match as a whole, so the expected text must include the trailing "min 0".
  int JournalCount(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }
  bool WorldCameraShown() const {
    GI::UICameraManager::Camera* world = GI::UICameraManager::WorldCamera();
    return world && world->GetSceneObject().ActiveSelf();
  }

  QueueServices* queue = nullptr;
  QueueDialogs* dialogs = nullptr;
};

TEST_F(NextLevelQueueTest, AKeptChapterComesRoundWithoutASecondDownloadAndLoadsAfreshFromTheKeptBytes) {
  NextLevelManager::Set(Records({"a", "b", "c"}), Callback(), {});
  // The argument keeps the level: it goes back to the end of the queue, so three levels and four
  // plays give a, b, c, a.
  NextLevelManager::PlayNextLevel(true);
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(PlayingUUID(), "a");
  std::vector<std::string> played{PlayingUUID()};
  for (int i = 0; i < 3; ++i) {
    // The pause menu's skip and the finish screens' next action reach the queue this way.
    GI::PlayPageServices::Current().PlayNextLevel(true);
    ASSERT_TRUE(UntilPlaying()) << i;
    played.push_back(PlayingUUID());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "c", "a"}));
  EXPECT_EQ(queue->downloads, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
  EXPECT_EQ(queue->loads, 4) << "a level that comes round is loaded again from its bytes";
  // The level playing is the one loaded last, not the first play of "a" brought back.
  EXPECT_EQ(PlayManager::CurrentProject(), queue->lastMade);
  EXPECT_NE(NextLevelManager::CurrentProject().get(), nullptr);
  EXPECT_EQ(NextLevelManager::LevelQueue().size(), 3u);
  EXPECT_TRUE(dialogs->reports.empty());
}

TEST_F(NextLevelQueueTest, AOneLevelQueueWithKeepIsRequeuedAndLoadsAFreshLevelForEachPlay) {
  NextLevelManager::Set(Records({"solo"}), Callback(), {});
  std::vector<const Play::Project*> levels;
  for (int i = 0; i < 3; ++i) {
    NextLevelManager::PlayNextLevel(true);
    ASSERT_TRUE(UntilPlaying()) << i;
    levels.push_back(NextLevelManager::CurrentProject().get());
    EXPECT_EQ(NextLevelManager::LevelQueue().size(), 1u);
    // The playing level is also the next one in the queue: the same queue entry is used again,
    // while its loaded project is new for each play.
    EXPECT_EQ(NextLevelManager::LevelQueue().front(), NextLevelManager::CurrentLevel());
  }
  EXPECT_EQ(queue->downloads["solo"], 1);
  EXPECT_EQ(queue->loads, 3);
  EXPECT_EQ(NextLevelManager::CurrentLevel()->LoadedProject().get(), levels.back());
}

TEST_F(NextLevelQueueTest, NextLevelOnTheShowingPageReplacesTheOldOneInPlaceAndKeepsTheFlags) {
  // Starts from NONE so that the value 30 found later can only come from the first play.
  PlayManager::SetLevelHandlingState(PlayManager::NONE);
  NextLevelManager::Set(Records({"a", "b"}), Callback(), {});
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(PlayManager::GetLevelHandlingState(), 30) << "the first level from a list page sets the flags";
  // A weak pointer, so the test itself does not keep the old level alive. The double may still
  // hold it, hence the IsAlive check below.
  std::weak_ptr<Play::Project> old = NextLevelManager::CurrentProject();
  // A value unlike the 30 of the first play: had the switch set the flags again, 31 would be lost.
  PlayManager::SetLevelHandlingState(31);
  NextLevelManager::PlayNextLevel(false);
  // The old level goes before the new one is handed over.
  EXPECT_TRUE(old.expired() || !old.lock()->IsAlive());
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(PlayingUUID(), "b");
  EXPECT_EQ(PlayManager::GetLevelHandlingState(), 31);
  EXPECT_TRUE(reported.empty()) << "switching in place does not report to the caller";
}

TEST_F(NextLevelQueueTest, LeavingPlayReportsToTheCallerOnceAndDestroysTheQueuesLevel) {
  auto callback = Callback();
  NextLevelManager::Set(Records({"a", "b"}), callback, {});
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  // A second play from the list attaches the leave step once only.
  NextLevelManager::OnLevelReady({queue->Make(queue->json), false, std::make_shared<QueueRecord>("again"), nullptr});
  ASSERT_TRUE(FramesUntil([this] { return GI::UIObject::CurrentUIObject() == page; }));
  std::weak_ptr<Play::Project> level = NextLevelManager::CurrentProject();
  page->QuitGameInstant(false);
  ASSERT_TRUE(FramesUntil([this] { return !reported.empty(); }));
  // Runs on after the first report so that a second one would have time to show.
  Frames(10, frame);
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(NextLevelManager::CurrentProject(), nullptr);
  EXPECT_EQ(PlayManager::CurrentProject(), nullptr);
  EXPECT_TRUE(level.expired() || !level.lock()->IsAlive());
  EXPECT_TRUE(WorldCameraShown());
}

// One way for a level to fail. The name becomes part of the test's name, so it must be letters and
// digits, and error is the word expected in both the message and the details.
struct FailCase {
  const char* name;
  double downloadDelay;
  bool failDownload;
  bool failLoad;
  bool withCallback;
  const char* error;
};

class NextLevelFailureTest : public NextLevelQueueTest, public testing::WithParamInterface<FailCase> {};

TEST_P(NextLevelFailureTest, ShowsTheErrorWithoutQuittingAndAnswersTheCallerOnce) {
  const FailCase& c = GetParam();
  if (c.downloadDelay > 0) queue->delays["a"] = c.downloadDelay;
  if (c.failDownload) queue->failDownload.insert("a");
  if (c.failLoad) queue->failLoad.insert("a");
  NextLevelManager::Set(Records({"a"}), c.withCallback ? Callback() : nullptr, {});
  NextLevelManager::PlayNextLevel(false);
  // A download that failed is waited for like a missing one, up to the limit.
  if (c.downloadDelay > 0 || c.failDownload) {
    EXPECT_EQ(JournalCount("BeginLoading 8 Loading level, please wait. min 0"), 1);
    Run(19.9);
    EXPECT_TRUE(dialogs->reports.empty()) << "still waiting before the 20 s limit";
    Run(0.3);
  } else {
    // A failed load needs no waiting: the double answers at once, so a few frames are enough.
    Frames(3, frame);
  }
  ASSERT_EQ(dialogs->reports.size(), 1u);
  EXPECT_EQ(dialogs->reports[0].first, std::string("Something went wrong loading the level!\nError: ") + c.error);
  // The details name the queue's level for a failed download, as in "HandleFail (Download): a",
  // but "None" after a failed load.
  EXPECT_EQ(dialogs->reports[0].second, std::string("HandleFail (") + c.error + "): " + (c.failLoad ? "None" : "a"));
  EXPECT_FALSE(dialogs->quits[0]);
  EXPECT_TRUE(reported.empty()) << "the caller hears of it once the dialog is confirmed";
  dialogs->Confirm();
  // A download that arrives late changes nothing.
  Run(8.0);
  EXPECT_EQ(reported.size(), c.withCallback ? 1u : 0u);
  EXPECT_EQ(dialogs->reports.size(), 1u);
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  // Play was never entered, so another page must still be showing.
  EXPECT_NE(GI::UIObject::CurrentUIObject(), page);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextLevelFailureTest,
                         testing::Values(FailCase{"SlowDownload", 25.0, false, false, true, "Download"},
                                         FailCase{"FailedDownload", 0.0, true, false, true, "Download"},
                                         FailCase{"FailedLoad", 0.0, false, true, true, "Load"},
                                         FailCase{"FailedLoadWithoutCaller", 0.0, false, true, false, "Load"}),
                         [](const testing::TestParamInfo<FailCase>& param) { return param.param.name; });

// Here the failure comes on the second level, with play already open and nobody to report to.
// Confirming the dialog must still end play and bring the world camera back.
TEST_F(NextLevelQueueTest, AFailureOnThePlayPageWithoutACallerLeavesPlayWithoutQuitting) {
  queue->failLoad.insert("b");
  NextLevelManager::Set(Records({"a", "b"}), nullptr, {});
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  NextLevelManager::PlayNextLevel(false);
  Frames(3, frame);
  ASSERT_EQ(dialogs->reports.size(), 1u);
  EXPECT_FALSE(dialogs->quits[0]);
  dialogs->Confirm();
  Frames(10, frame);
  EXPECT_EQ(PlayManager::CurrentProject(), nullptr);
  EXPECT_EQ(NextLevelManager::CurrentProject(), nullptr);
  EXPECT_TRUE(WorldCameraShown());
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(NextLevelQueueTest, OutOfLevelsWithAContestsActionLeavesPlayAndRunsIt) {
  int ran = 0;
  NextLevelManager::Set(Records({"a"}), Callback(), [&ran] { ++ran; });
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  std::weak_ptr<Play::Project> level = NextLevelManager::CurrentProject();
  NextLevelManager::PlayNextLevel(false);
  // No frames run between the request and these checks, so leaving play and running the action
  // both happen inside the call.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(NextLevelManager::CurrentProject(), nullptr);
  EXPECT_EQ(PlayManager::CurrentProject(), nullptr);
  EXPECT_TRUE(level.expired() || !level.lock()->IsAlive());
  EXPECT_TRUE(WorldCameraShown());
  // With an action given, the queue must not ask for more levels.
  EXPECT_TRUE(queue->searches.empty());
}

TEST_F(NextLevelQueueTest, OutOfLevelsWithoutAnActionRefillsWithHotLevelsAndPlaysTheFirst) {
  // The answer stays set, so the second refill is served the same two levels.
  queue->listAnswer = Records({"hot1", "hot2"});
  NextLevelManager::Set(Records({"a"}), Callback(), {});
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  NextLevelManager::PlayNextLevel(false);
  EXPECT_EQ(JournalCount("BeginLoading 0 Loading levels to play... min 0"), 1);
  EXPECT_EQ(queue->searches, (std::vector<std::string>{"RANDOMHOT page 0 contest 0"}));
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(PlayingUUID(), "hot1");
  // The refilled levels run out in turn: the queue refills again.
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(PlayingUUID(), "hot2");
  NextLevelManager::PlayNextLevel(false);
  // Checked straight after the call: the search starts inside it. One search follows "a", the
  // other follows "hot2".
  EXPECT_EQ(queue->searches.size(), 2u);
  EXPECT_TRUE(dialogs->reports.empty());
}

TEST_F(NextLevelQueueTest, ARefillThatBringsNoLevelsEndsOnTheMessageOnce) {
  // No list answer is set, so the refill brings an empty list. The double answers inside the
  // request, so a queue that refilled on every empty list would never come to an end.
  NextLevelManager::Set(Records({"a"}), Callback(), {});
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  NextLevelManager::PlayNextLevel(false);
  Frames(30, frame);
  EXPECT_EQ(queue->searches.size(), 1u) << "the refill is not started again from its own answer";
  ASSERT_EQ(dialogs->reports.size(), 1u);
  EXPECT_EQ(dialogs->reports[0].first, NextLevelManager::noLevelsText);
  EXPECT_FALSE(dialogs->quits[0]);
  EXPECT_EQ(NextLevelManager::CurrentProject(), nullptr) << "play is left as with an out-of-levels action";
  EXPECT_EQ(PlayManager::CurrentProject(), nullptr);
  dialogs->Confirm();
  Frames(30, frame);
  // The caller hears of it once, after the dialog was confirmed, and the extra frames show that
  // confirming starts no new search.
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(queue->searches.size(), 1u);
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(NextLevelQueueTest, ACampaignLevelTakesItsMetadataFromTheShippedCampaignFiles) {
  auto campaign = std::make_shared<CampaignLevelData>();
  campaign->uuid = "campaign-1";
  campaign->name = "Campaign One";
  // The uuid and the reference name differ on purpose of the check below: the lookup must use the
  // reference name.
  campaign->referenceName = "FirstSteps";
  NextLevelManager::Set({campaign}, Callback(), {});
  EXPECT_TRUE(queue->downloads.empty()) << "a campaign level is never downloaded";
  NextLevelManager::PlayNextLevel(false);
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(queue->shippedLookups, (std::vector<std::string>{"FirstSteps CampaignFiles"}));
  EXPECT_EQ(page->GetSessionType(), PlayManager::SessionType::CAMPAIGN);
}

// Compares the counts at the fifth level with those at the fiftieth. Equal counts mean that each
// further level frees as much as it adds; one object left behind a level would show as 45 more.
TEST_F(NextLevelQueueTest, FiftyLevelsInARowLeaveAsManyLiveObjectsAsFive) {
  std::vector<std::shared_ptr<BaseMetaData>> records;
  for (int i = 0; i < 50; ++i) records.push_back(std::make_shared<QueueRecord>("level-" + std::to_string(i)));
  NextLevelManager::Set(records, Callback(), {});
  std::uint32_t projectsAtFive = 0;
  std::size_t objectsAtFive = 0;
  for (int i = 0; i < 50; ++i) {
    NextLevelManager::PlayNextLevel(false);
    ASSERT_TRUE(UntilPlaying()) << i;
    // Taken at the fifth level rather than the first, so that objects made once in the early plays
    // are in both counts.
    if (i == 4) {
      projectsAtFive = Play::Project::ProjectCounter();
      objectsAtFive = Platform::Engine::ObjectSlots::LiveCount();
    }
  }
  EXPECT_EQ(Play::Project::ProjectCounter(), projectsAtFive);
  EXPECT_EQ(Platform::Engine::ObjectSlots::LiveCount(), objectsAtFive);
}

}  // namespace
}  // namespace PlayPageTest
