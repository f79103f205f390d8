// The contest data: phases by a fixed UTC clock, the list rebuilt from
// the catalog with bad records left out, the pictures' callbacks and
// paths, the tiers, and the picker of the publish flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/CapturedLog.h"
#include "platform/device/JpegCodec.h"
#include "platform/render/Image.h"
#include "platform/engine/Application.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventManager.h"
#include "progression/Events/EventServices.h"
#include "progression/Events/TierReward.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface::Events;
using Event = EventManager::Event;
using Json = EventServices::Json;
using Phase = Event::Phase;
using namespace std::chrono_literals;

// Noon UTC on a fixed day. Dates written into a record and the manager's clock both count from it,
// so a phase never depends on when the tests run.
const auto fixedNow = std::chrono::sys_days(std::chrono::year(2026) / 6 / 15) + 12h;

// A download that was asked for but not answered. The test plays the network by calling onBytes
// when it chooses, with bytes or with nullopt.
struct PictureRequest {
  std::string remote;
  std::string local;
  std::function<void(std::optional<EventServices::Bytes>)> onBytes;
};

// Stands in for the rest of the game. Calls are answered from plain fields and recorded, and
// creation updates finish inside the call, so a test can look at the result on the next line.
// Downloads, the picker's answer and a login that is still pending wait until the test runs the
// stored callback.
struct FakeServices final : EventServices {
  // Left empty, it stands for a catalog that holds no contest list at all, which is different from
  // a list with no contests in it.
  std::optional<Json> data;
  std::map<int, int> submissions;
  std::vector<PictureRequest> downloads;
  std::vector<std::string> journal;
  bool loggedIn = true;
  std::vector<std::function<void()>> waitingForLogin;
  std::vector<Choice> shownChoices;
  // Starts at an index no test list reaches, so a preselection of 0 can't be mistaken for a picker
  // that never opened.
  std::size_t shownPreselected = 99;
  std::function<void(std::size_t)> confirm;
  std::function<void()> cancel;

  // Runs the action at once for a logged-in player, otherwise keeps it. Setting loggedIn later
  // doesn't run what is already waiting; the test has to call it.
  void WaitAsyncLogin(std::function<void()> action) override {
    if (loggedIn)
      action();
    else
      waitingForLogin.push_back(std::move(action));
  }
  std::optional<Json> EventListData() override { return data; }
  // No item is ever found, so a reward read through this fake keeps its amount but has a null
  // item.
  ItemPtr InventoryItem(const std::string&) override { return nullptr; }
  // The error callback is dropped. A failed download is played by passing nullopt to onBytes.
  void Download(const std::string& remote, const std::string& local, std::function<void(std::optional<Bytes>)> onBytes,
                std::function<void(const std::exception&)>) override {
    downloads.push_back({remote, local, std::move(onBytes)});
  }
  void UpdateCreations(std::function<void()> onUpdated) override {
    journal.push_back("UpdateCreations");
    onUpdated();
  }
  // The map's operator[] adds a zero for an id it lacks, so a contest that a test doesn't mention
  // counts as having no submissions.
  int SubmissionCount(int eventId) override { return submissions[eventId]; }
  // Returning true tells the caller that a dialog is open and an answer will follow. The choices
  // and both callbacks are kept so that the test can confirm an index or cancel in the player's
  // place.
  bool OpenSelection(const std::string& info, const std::vector<Choice>& choices, std::size_t preselected,
                     std::function<void(std::size_t)> onConfirm, std::function<void()> onCancel) override {
    journal.push_back("OpenSelection " + info);
    shownChoices = choices;
    shownPreselected = preselected;
    confirm = std::move(onConfirm);
    cancel = std::move(onCancel);
    return true;
  }
};

// Writes a time in the form the contest records use. The time is split into whole days for the
// date and the rest of the day for the clock: fixedNow - 1h becomes "2026-06-15T11:00:00Z".
std::string Utc(std::chrono::system_clock::time_point time) {
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(days);
  const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::seconds>(time - days));
  // A four-digit year gives 20 characters and the terminator, so 32 is enough room.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

// A whole contest record, opened an hour ago, submitting for a day and voting for a week.
Json Contest(int id, const std::string& name, const std::string& type = "LEVEL_CREATION") {
  // With the default type the record is valid and in its submission phase at fixedNow; tests
  // change or erase single members to break it. It has two tiers, with 2.5 and 4.0 as their score
  // requirements, and only the first one also asks for an uploaded level.
  return {{"Name", name},
          {"Description", "Build a " + name},
          {"ID", id},
          {"TaskInfoList", {"Draw it", "Publish it"}},
          {"Graphics",
           {{"SmallIcon", "Events/small.png"},
            {"Banner", "Events/banner.png"},
            {"Background", "Events/back.png"},
            {"GraphicsType", "Default"}}},
          {"Type", type},
          {"Opens_At", Utc(fixedNow - 1h)},
          {"Open_Until", Utc(fixedNow + 24h)},
          {"Validate_Until", Utc(fixedNow + 24h * 7)},
          {"RewardTiers",
           {{{"Requirement", {{"LevelTotalScore", 2.5}, {"LevelUploaded", 1}}}, {"Rewards", {{"GOLD", 50}}}},
            {{"Requirement", {{"LevelTotalScore", 4.0}}}, {"Rewards", {{"GOLD", 200}}}}}},
          {"VoteReward", {{"GOLD", 5}}},
          {"ScoreCategory1", "Fun"},
          {"ScoreCategory2", "Looks"},
          {"ScoreCategory3", "Idea"}};
}

// The contest list, the clock and the services are reached through static members and outlive a
// single test, so they are set before each test and cleared after it.
class EventManagerTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    EventManager::ResetForTests();
    // Reads the fixture's now on each call, so a test moves time by assigning to it. The lambda
    // holds this and must not be called once the fixture is gone.
    EventManager::utcNow = [this] { return now; };
    auto owned = std::make_unique<FakeServices>();
    // The pointer is taken before ownership moves to Install. From then on it is only borrowed,
    // and it is valid as long as this fake stays installed.
    services = owned.get();
    EventServices::Install(std::move(owned));
  }
  void TearDown() override {
    EventServices::Install(nullptr);
    EventManager::ResetForTests();
    ShellFixture::TearDown();
  }

  // Replaces the catalog's list and fetches straight away, without Init or a login. Pictures are
  // still pending when it returns.
  void Fetch(std::vector<Json> contests) {
    services->data = Json{{"Events", contests}};
    manager.FetchEventData({});
  }
  // Keeps the dictionary's own order, because some tests check the order and not just which ids
  // are there.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& [id, event] : EventManager::EventDict()) ids.push_back(id);
    return ids;
  }
  // The picker's answer, or -1 while none came.
  int Pick(int startEventID) {
    // Works as "no answer yet" because the picker answers with a contest id or with 1 for no
    // contest. The callback refers to this local variable, so a confirm or cancel stored during
    // Pick must not be run after Pick returns; a test that needs the answer later prompts with a
    // variable of its own.
    int answer = -1;
    EventManager::PromptSelectEvent(
        "Pick a contest", [&answer](int id) { answer = id; }, EventManager::EventType::LEVEL_CREATION,
        Phase::Submission, startEventID);
    return answer;
  }

  std::chrono::system_clock::time_point now = fixedNow;
  FakeServices* services = nullptr;
  EventManager manager;
};

TEST_F(EventManagerTest, ThePhaseFollowsTheClockAtEachReading) {
  Event event;
  // Each row gives the three times as offsets from fixedNow. The rows at 0h fix the edges: a
  // contest that opens exactly now is already open, and one whose voting ends exactly now is
  // already closed. The first row has its ends before its opening and shows that an opening still
  // ahead decides first.
  const struct {
    const char* what;
    std::chrono::hours openAt, openUntil, validateUntil;
    Phase phase;
  } cases[] = {
      {"opening 2 days ahead, ends behind", 48h, -10h, -5h, Phase::NotOpened},
      {"opening 2 days ahead, ends ahead", 48h, 72h, 96h, Phase::NotOpened},
      {"just opened, both ends ahead", 0h, 24h, 48h, Phase::Submission},
      {"submission over, voting ahead", -48h, -1h, 24h, Phase::Validation},
      {"voting over", -48h, -24h, -1h, Phase::Closed},
      {"voting ends now", -48h, -24h, 0h, Phase::Closed},
  };
  for (const auto& c : cases) {
    event.openAt = fixedNow + c.openAt;
    event.openUntil = fixedNow + c.openUntil;
    event.validateUntil = fixedNow + c.validateUntil;
    EXPECT_EQ(event.CurrentPhase(), c.phase) << c.what;
  }
  // The contest opens at 13:00, takes submissions until 14:00 and votes until 15:00. At 13:30 it
  // is in submission and at 14:30 in validation with 30 minutes left. The event isn't touched in
  // between, so the phase can't be a value stored when the times were set.
  event.openAt = fixedNow + 1h;
  event.openUntil = fixedNow + 2h;
  event.validateUntil = fixedNow + 3h;
  now = fixedNow + 90min;
  EXPECT_EQ(event.CurrentPhase(), Phase::Submission) << "the same contest moves on as time passes";
  now = fixedNow + 150min;
  EXPECT_EQ(event.CurrentPhase(), Phase::Validation);
  EXPECT_TRUE(event.IsRunning());
  EXPECT_EQ(event.TimeLeftValidate(), 30min);
}

TEST_F(EventManagerTest, TheListIsReadInCatalogOrderWithEveryMember) {
  // The higher id comes first on purpose: a list sorted by id would give 11, 12 and fail.
  Fetch({Contest(12, "Castles"), Contest(11, "Caves")});
  EXPECT_EQ(Ids(), (std::vector<int>{12, 11}));
  const auto castles = EventManager::GetEvent(12);
  ASSERT_TRUE(castles);
  EXPECT_EQ(castles->name, "Castles");
  EXPECT_EQ(castles->taskInfoList, (std::vector<std::string>{"Draw it", "Publish it"}));
  EXPECT_EQ(castles->graphicsKeyType, "Default");
  EXPECT_EQ(castles->scoreTypeNameList, (std::vector<std::string>{"Fun", "Looks", "Idea"}));
  ASSERT_EQ(castles->tierRewardList.size(), 2u);
  // TierIndex counts from 0 and TierDisplay from 1, so the second tier has 1 and 2.
  EXPECT_EQ(castles->tierRewardList[1]->TierIndex, 1);
  EXPECT_EQ(castles->tierRewardList[1]->TierDisplay, 2);
  EXPECT_EQ(
      castles->tierRewardList[0]->RequirementDict.at(EventManager::TierReward::RequirementType::NrLevelsUploaded).Name,
      "Amount Levels Uploaded");
  ASSERT_EQ(castles->voteRewardList.size(), 1u);
  EXPECT_EQ(castles->voteRewardList[0].second, 5);
  EXPECT_EQ(castles->CurrentPhase(), Phase::Submission);
  EXPECT_EQ(EventManager::GetEvent(99), nullptr);
}

TEST_F(EventManagerTest, ABadContestIsLeftOutWithAnErrorAndTheOthersStay) {
  Json noType = Contest(13, "Untyped");
  noType.erase("Type");
  Json badRequirement = Contest(15, "Odd");
  // Adds an unknown requirement next to the valid ones in the first tier. That alone drops the
  // whole contest, not just the tier.
  badRequirement["RewardTiers"][0]["Requirement"]["Likes"] = 3;
  Json badDate = Contest(16, "Late");
  badDate["Opens_At"] = "soon";
  TestSupport::CapturedLog log;
  // Eight records go in and two contests come out. The second record with id 11 is reported as
  // repeated and adds no entry, and the good record at the very end shows that reading goes on
  // after each bad one.
  Fetch({Contest(11, "Caves"), noType, Contest(14, "Skins", ""), Contest(17, "Hats", "HAT_CREATION"), badRequirement,
         badDate, Contest(11, "Again"), Contest(12, "Castles")});
  EXPECT_EQ(Ids(), (std::vector<int>{11, 12}));
  const auto errors = log.Errors();
  const auto logged = [&](const std::string& text) {
    return std::any_of(errors.begin(), errors.end(), [&](const auto& e) { return e.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(logged("Invalid event type, it was null. Quitting application..."));
  EXPECT_TRUE(logged("Invalid event type: HAT_CREATION. Quitting application..."));
  EXPECT_TRUE(logged(": Invalid tier reward requirement(Likes), quitting application."));
  EXPECT_TRUE(logged("is repeated"));
  // The messages speak of quitting, yet a bad record only costs its own contest and no fatal error
  // is raised.
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(EventManagerTest, GetEventBeforeTheFirstFetchLogsAndAFailedRefetchKeepsTheList) {
  TestSupport::CapturedLog log;
  EXPECT_EQ(EventManager::GetEvent(11), nullptr);
  const auto infos = log.Of(TambleEngine::Debug::LogType::Log);
  EXPECT_NE(std::find(infos.begin(), infos.end(),
                      std::string(EventManager::className) +
                          ": Tried accessing event, but the manager wasn't initialized yet."),
            infos.end());
  Fetch({Contest(11, "Caves")});
  const auto before = EventManager::GetEvent(11);
  // The next fetch now gets no list at all. The contests from the last good fetch must stay, as
  // the very same objects.
  services->data.reset();
  manager.FetchEventData({});
  EXPECT_EQ(EventManager::GetEvent(11), before) << "a catalog without the list keeps what was shown";
  Fetch({Contest(11, "Caves")});
  // A caller that keeps an event across a good refetch holds an object the manager no longer gives
  // out, even when the record is unchanged.
  EXPECT_NE(EventManager::GetEvent(11), before) << "a good refetch makes new objects";
}

TEST_F(EventManagerTest, InitFetchesOnceAfterLoginAndEachResumeFetchesAgain) {
  services->loggedIn = false;
  services->data = Json{{"Events", {Contest(11, "Caves")}}};
  manager.Init();
  // The second Init must not queue another fetch while the first still waits for the login.
  manager.Init();
  EXPECT_FALSE(manager.IsInitialized());
  ASSERT_EQ(services->waitingForLogin.size(), 1u);
  manager.OnFocus();
  EXPECT_EQ(services->waitingForLogin.size(), 1u) << "no refetch before the first fetch";
  services->waitingForLogin[0]();
  EXPECT_TRUE(manager.IsInitialized());
  EXPECT_EQ(Ids(), (std::vector<int>{11}));
  // The fake now runs login actions at once, so the fetch made by OnFocus is complete when it
  // returns.
  services->loggedIn = true;
  services->data = Json{{"Events", {Contest(11, "Caves"), Contest(12, "Castles")}}};
  manager.OnFocus();
  EXPECT_EQ(Ids(), (std::vector<int>{11, 12}));
}

TEST_F(EventManagerTest, PicturesAreKeptUnderTheContestsIdAndCallbacksRunOnceInOrder) {
  // The name holds a path step to show that names play no part in where pictures are stored: the
  // folder comes from the id, 11.
  Fetch({Contest(11, "../x")});
  const std::string folder = Platform::Engine::Application::PersistentDataPath().string();
  // One download per picture, in the order small icon, banner, background. The indexes used on
  // downloads in these tests rely on that order.
  ASSERT_EQ(services->downloads.size(), 3u);
  EXPECT_EQ(services->downloads[0].local, folder + "/Events/11/SmallIcon");
  EXPECT_EQ(services->downloads[1].local, folder + "/Events/11/Banner");
  EXPECT_EQ(services->downloads[2].local, folder + "/Events/11/Background");
  EXPECT_EQ(services->downloads[1].remote, "Events/banner.png");

  const auto event = EventManager::GetEvent(11);
  std::vector<std::string> calls;
  event->OnTextureFetched(Event::TextureType::Banner, [&](const Event::Texture&) { calls.push_back("first"); });
  event->OnTextureFetched(Event::TextureType::Banner, [&](const Event::Texture&) { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty());
  const auto picture = std::make_shared<Platform::Render::Texture2D>(2, 2);
  event->SetTexture(Event::TextureType::Banner, picture);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // Setting the picture again finds no callbacks left, since the first call used them up.
  event->SetTexture(Event::TextureType::Banner, picture);
  EXPECT_EQ(calls.size(), 2u) << "each registration is served once";
  // The picture is already there, so the callback runs inside the registration and gets that same
  // object.
  event->OnTextureFetched(Event::TextureType::Banner,
                          [&](const Event::Texture& t) { calls.push_back(t == picture ? "late" : "wrong"); });
  EXPECT_EQ(calls.back(), "late");
  EXPECT_EQ(event->GetTexture(Event::TextureType::Background), nullptr);
}

TEST_F(EventManagerTest, ADownloadedPngOrJpegIsDecodedAndBadBytesLeaveItMissing) {
  Fetch({Contest(11, "Caves")});
  const auto event = EventManager::GetEvent(11);
  Platform::Render::Image image{3, 2, std::vector<Platform::Render::Color32>(6, {200, 10, 10, 255})};
  services->downloads[0].onBytes(Platform::Render::ImageCodec::EncodePng(image));
  const auto icon = event->GetTexture(Event::TextureType::SmallIcon);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 3);
  const std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
  // The record names this picture back.png, yet JPEG bytes are accepted: the format is told from
  // the content, not from the file name.
  services->downloads[2].onBytes(Platform::Device::JpegCodec::Encode(rgba.data(), rgba.size(), 4, 4, 90));
  ASSERT_TRUE(event->GetTexture(Event::TextureType::Background));
  EXPECT_EQ(event->GetTexture(Event::TextureType::Background)->Height(), 4);
  // Two bytes that are neither format, and then a download without bytes, both leave the picture
  // null and raise no fatal error.
  services->downloads[1].onBytes(EventServices::Bytes{'n', 'o'});
  EXPECT_EQ(event->GetTexture(Event::TextureType::Banner), nullptr);
  services->downloads[1].onBytes(std::nullopt);
  EXPECT_EQ(event->GetTexture(Event::TextureType::Banner), nullptr);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(EventManagerTest, ARequirementTheTierLacksIsMetByAnyAmount) {
  EventManager::TierReward tier;
  ASSERT_TRUE(tier.Set({{"LevelTotalScore", 3.5f}}, {{"GOLD", 10}}, 0, 1));
  using Type = EventManager::TierReward::RequirementType;
  // This tier only asks for a score, so any number of uploaded levels will do, even a negative
  // one.
  EXPECT_TRUE(tier.IsRequirementMet(Type::NrLevelsUploaded, 0));
  EXPECT_TRUE(tier.IsRequirementMet(Type::NrLevelsUploaded, -5));
  // The limit itself is enough: 3.5 meets 3.5, while 3.4 doesn't.
  EXPECT_TRUE(tier.IsRequirementMet(Type::LevelTotalScore, 3.5f));
  EXPECT_FALSE(tier.IsRequirementMet(Type::LevelTotalScore, 3.4f));
  EXPECT_EQ(tier.RequirementDict.at(Type::LevelTotalScore).Name, "Total Score");
  ASSERT_EQ(tier.RewardList.size(), 1u);
  EXPECT_EQ(tier.RewardList[0].first, nullptr) << "an unknown item key gives an entry without an item";
}

TEST_F(EventManagerTest, ThePickerOffersContestsWithAtMostTwoOwnSubmissions) {
  Json closed = Contest(14, "Old");
  closed["Opens_At"] = Utc(fixedNow - 24h * 30);
  closed["Open_Until"] = Utc(fixedNow - 24h * 20);
  closed["Validate_Until"] = Utc(fixedNow - 24h * 10);
  // Only 12 and 15 are offered. 11 has three submissions, one over the limit, 13 has another type,
  // and 14 closed ten days ago. 15 isn't in the submissions map and counts as zero.
  Fetch({Contest(11, "Full"), Contest(12, "Two"), Contest(13, "Skins", "SKIN_CREATION"), closed, Contest(15, "New")});
  services->submissions = {{11, 3}, {12, 2}};
  EXPECT_EQ(Pick(15), -1) << "waits for the player's choice";
  EXPECT_EQ(services->journal[0], "UpdateCreations");
  ASSERT_EQ(services->shownChoices.size(), 3u);
  EXPECT_FALSE(services->shownChoices[0].eventId) << "the first entry is no contest";
  EXPECT_EQ(services->shownChoices[1].eventId, 12);
  EXPECT_EQ(services->shownChoices[2].eventId, 15);
  // Index 0 is the entry for no contest, so the requested start id 15 is at index 2, after 12.
  EXPECT_EQ(services->shownPreselected, 2u);
  // This is the fixture's own journal, which records the loading screen, not the one in the fake
  // services.
  const auto& loading = journal;
  EXPECT_NE(std::find(loading.begin(), loading.end(), "BeginLoading 0 Checking Event Data... min 0"), loading.end());

  int answer = -1;
  // Prompts again with an answer variable that outlives the call, because the stored callbacks are
  // run below.
  EventManager::PromptSelectEvent(
      "Pick", [&answer](int id) { answer = id; }, EventManager::EventType::LEVEL_CREATION, Phase::Submission, 99);
  EXPECT_EQ(services->shownPreselected, 0u) << "an unknown start id preselects no contest";
  // The confirmed index counts the shown entries: 1 is contest 12, and 0 is the first entry, which
  // answers 1 for no contest.
  services->confirm(1);
  EXPECT_EQ(answer, 12);
  services->confirm(0);
  EXPECT_EQ(answer, 1);
  // Set back so that the 1 expected next can only come from cancel.
  answer = -1;
  services->cancel();
  EXPECT_EQ(answer, 1);
}

TEST_F(EventManagerTest, WithNoEligibleContestThePickerAnswersOneAndOpensNothing) {
  Fetch({Contest(11, "Full")});
  services->submissions = {{11, 3}};
  // The answer comes during the call, as there is nothing to choose from and no dialog to wait
  // for.
  EXPECT_EQ(Pick(11), 1);
  EXPECT_TRUE(services->shownChoices.empty());
  // Without a dialog installed (the default services) the answer is no contest too.
  EventServices::Install(std::make_unique<EventServices>());
  // The fake has been replaced, so the borrowed pointer must not be used any more.
  services = nullptr;
  EXPECT_EQ(Pick(11), 1);
}

}  // namespace
