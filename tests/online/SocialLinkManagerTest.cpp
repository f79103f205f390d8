// Shared-level links: what an invite hands the social-link platform and how
// the share ends (once, on the next frame update), what an opening link
// fills in, and where it leads the player; a link's texts are another
// player's words and are shown escaped.
#include "online/SocialLinkManager.h"

#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "platform/ui/RichText.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/Utility.h"
#include "support/OnlineCloudFixture.h"
#include "support/ScriptedFunctions.h"
#include "support/UserDoubles.h"

namespace {

using Links = TambleEngine::Network::SocialLinkManager;
using TambleEngine::GraphicalInterface::Utility;
using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;
using Json = nlohmann::ordered_json;

// Drives the link manager, here called Links, against two recording doubles, one for the platform
// and one for the game's screens. Both write into one journal owned by the fixture, so a test can
// compare the order of calls across the two as a single list. A typical test sets sdk->link, calls
// SoftOpen, confirms the dialog that was recorded, and reads the journal. Invites run the other
// way: the platform double keeps the handlers, the test fires them by hand, and the result arrives
// with the next Utility::UtilityUpdate.
class RecordingSdk final : public Platform::Device::SocialLinkSdk {
public:
  RecordingSdk(std::vector<std::string>& initialJournal, bool mobile) : journal(initialJournal), opensLinks(mobile) {}
  bool OpensLinks() const override { return opensLinks; }
  // Answers before returning, so tests can check the outcome on the next line. A set failWith wins
  // over link, and an unset link is answered as an empty optional, meaning that no link opened the
  // game.
  void GetOpeningLinkData(std::function<void(std::optional<LinkData>)> answer, Failure failure) override {
    journal.push_back("read");
    if (failWith) {
      failure(*failWith);
      return;
    }
    answer(link);
  }
  // Only notes the call. The link stays set, so a second read in the same test gets it again.
  void ClearOpeningLinkData() override { journal.push_back("clear"); }
  // Nothing is sent or ended here. The share stays open until the test calls one of the stored
  // handlers, and a later invite overwrites all three stored values.
  void ShowInvite(const LinkData& given, const InviteContent& givenContent, InviteHandlers givenHandlers) override {
    journal.push_back("invite");
    parameters = given;
    content = givenContent;
    handlers = std::move(givenHandlers);
  }
  // The call is journalled before it can fail, so a refused change still appears in the journal.
  void SetPushNotificationsEnabled(bool enabled, Failure failure) override {
    journal.push_back(std::string("push ") + (enabled ? "on" : "off"));
    if (failWith) failure(*failWith);
  }
  // Ignores failWith, so setting a name cannot fail in these tests.
  void SetUsername(const std::string& name, Failure) override { journal.push_back("name " + name); }

  // A reference to the fixture's list, shared with RecordingScreens; the fixture must outlive both
  // doubles.
  std::vector<std::string>& journal;
  bool opensLinks;
  std::optional<LinkData> link;
  std::optional<std::string> failWith;
  LinkData parameters;
  InviteContent content;
  InviteHandlers handlers;
};

// Changes of screen finish at once: the follow-up action runs inside the call, after its own
// journal entry, so the journal shows the steps in their real order. Waiting for the loading
// screen is the exception, since that action is kept for the test to run.
class RecordingScreens final : public Links::Screens {
public:
  explicit RecordingScreens(std::vector<std::string>& initialJournal) : journal(initialJournal) {}
  void ShowConfirm(const Links::ConfirmRequest& request) override {
    journal.push_back("dialog " + request.text);
    dialogs.push_back(request);
  }
  bool IsLoading() const override { return loading; }
  void WhenLoadingFinished(Links::Action action) override { afterLoading = std::move(action); }
  bool InMainMenu() const override { return inMainMenu; }
  void ChangeToMainMenu(Links::Action whenSetUp) override {
    journal.push_back("to main menu");
    whenSetUp();
  }
  // Only contest 12 exists, which is why a link with eventID 12 leads to a contest and one with
  // eventID 1 to the plain level browser.
  bool HasEvent(int eventId) const override { return eventId == 12; }
  void OpenLevelBrowser(const Links::LevelInfo& level) override { journal.push_back("level browser " + level.LevelID); }
  void OpenEventTab(int eventId, Links::Action onArrival) override {
    journal.push_back("contest tab " + std::to_string(eventId));
    onArrival();
  }
  void OpenEventLevelBrowser(int eventId, const Links::LevelInfo& level) override {
    journal.push_back("contest browser " + std::to_string(eventId) + " " + level.LevelID);
  }

  std::vector<std::string>& journal;
  // Grows through the whole test. Clearing the journal does not clear it, so a second offer is
  // found at index 1.
  std::vector<Links::ConfirmRequest> dialogs;
  bool loading = false;
  bool inMainMenu = true;
  Links::Action afterLoading;
};

class SocialLinkManagerTest : public TestSupport::OnlineCloudFixture {
protected:
  // The function host and the progression double go in before anyone signs in, and both link
  // doubles before the player is made. Clearing the journal afterwards lets each test start from
  // an empty list, whatever the set-up wrote. The base address is set last and is what the
  // thumbnail addresses are built on.
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    Utility::TryInitialize();
    cloud.server->SetFunctionHost(std::make_shared<TestSupport::ScriptedFunctions>());
    auto recording = std::make_unique<TestSupport::RecordingUserProgression>(progressionJournal);
    recording->AddShippedItems();
    TambleEngine::Network::UserProgression::Install(std::move(recording));
    SignIn("alice");
    auto screensDouble = std::make_unique<RecordingScreens>(journal);
    screens = screensDouble.get();
    Links::Install(std::move(screensDouble));
    Mobile(true);
    SignInPlayer(static_cast<int>(User::Progress::LEVELBROWSER_ACCESS));
    journal.clear();
    Links::publicBaseAddress = "https://levels.example/";
  }
  // Links is reset first, while the journal its doubles refer to is still alive.
  void TearDown() override {
    Links::Reset();
    OnlineCloudFixture::TearDown();
    TambleEngine::Network::UserProgression::Install(nullptr);
    Utility::ResetForTests();
  }
  // Installs a new platform double and points sdk at it. Values set on the earlier one, such as
  // link or failWith, do not carry over.
  void Mobile(bool mobile) {
    auto made = std::make_unique<RecordingSdk>(journal, mobile);
    sdk = made.get();
    Links::Install(std::move(made));
  }
  // Replaces the current user with one named Alice at the given progress, which decides whether a
  // link may open the level browser. Settle then lets work started by the new user finish; a test
  // that calls this again clears the journal afterwards.
  void SignInPlayer(int progress) {
    auto reply = TestSupport::ScriptedFunctions::NewUserReply();
    reply["userData"]["username"] = "Alice";
    reply["userData"]["progress"] = progress;
    UserManager::User = std::make_unique<User>(MultiTypeDictionary::FromJson(reply));
    Settle();
  }
  // An empty event leaves the key out altogether instead of storing an empty text, which is how
  // the missing eventID case is made.
  static Links::LinkData Link(const std::string& name = "Hills", const std::string& event = "12") {
    Links::LinkData data{{"levelID", "levels/bob/Hills.lvl"}, {"levelName", name}, {"creatorName", "Bob"}};
    if (!event.empty()) data["eventID"] = event;
    return data;
  }
  // Plays the player's press on the confirm button. Dialogs may come without an action, so an
  // empty one is skipped. A failed ASSERT leaves only this helper, not the test that called it.
  void Confirm(std::size_t dialog) {
    ASSERT_LT(dialog, screens->dialogs.size());
    if (screens->dialogs[dialog].onConfirm) screens->dialogs[dialog].onConfirm();
  }

  std::vector<std::string> journal;
  std::vector<std::string> progressionJournal;
  RecordingSdk* sdk = nullptr;
  RecordingScreens* screens = nullptr;
};

TEST_F(SocialLinkManagerTest, OnTheDesktopNoLinkIsReadAndNothingOpens) {
  Mobile(false);
  // An optional tells "not answered yet" apart from "answered with false".
  std::optional<bool> answer;
  Links::CheckSmartLink([&answer](bool read) { answer = read; });
  EXPECT_EQ(answer, false) << "answered at once";
  Links::SoftOpen();
  EXPECT_TRUE(journal.empty()) << "the platform is never asked";

  // Installs no platform at all. The typed empty pointer is needed because Install also takes the
  // screens, and a bare nullptr would not say which is meant.
  Links::Install(std::unique_ptr<Platform::Device::SocialLinkSdk>());
  answer.reset();
  Links::CheckSmartLink([&answer](bool read) { answer = read; });
  EXPECT_EQ(answer, false) << "the desktop form opens no links";
}

TEST_F(SocialLinkManagerTest, AnOpeningLinkFillsItsLevelAndTheContestFallsBackTo1) {
  struct Case {
    const char* what;
    Links::LinkData link;
    bool filled;
    int eventId;
    const char* logged;
  };
  Links::LinkData noCreator = Link();
  noCreator.erase("creatorName");
  // The last link has eventID 12 yet expects 1: the missing creatorName ends the reading before
  // the event is reached. A null logged text means that no log line is checked for that case.
  for (const Case& c : std::vector<Case>{
           {"a whole link", Link(), true, 12, nullptr},
           {"no eventID", Link("Hills", ""), true, 1,
            "SocialLinkManager.LevelInfo: Didn't manage to find referral data key: eventID."},
           {"eventID abc", Link("Hills", "abc"), true, 1, "Tried parsing int, but failed: abc."},
           {"no creatorName", noCreator, false, 1, nullptr},
       }) {
    TestSupport::LogCapture log;
    sdk->link = c.link;
    journal.clear();
    std::optional<bool> answer;
    Links::CheckSmartLink([&answer](bool read) { answer = read; });
    EXPECT_EQ(answer, c.filled) << c.what;
    // The link is cleared even when it was incomplete, so it cannot be offered again later.
    EXPECT_EQ(journal, (std::vector<std::string>{"read", "clear"})) << c.what << ": the start-up read offers nothing";
    EXPECT_EQ(Links::levelInfo->LevelEventID, c.eventId) << c.what;
    if (c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1u) << c.what;
    }
  }
  EXPECT_EQ(Links::levelInfo->LevelID, "levels/bob/Hills.lvl") << "fields read before the missing one stay";

  // On resume an incomplete link is logged and offers nothing.
  TestSupport::LogCapture log;
  // The link of the last case, without creatorName, is still set on the double and is read again
  // here.
  journal.clear();
  Links::SoftOpen();
  EXPECT_EQ(journal, (std::vector<std::string>{"read", "clear"}));
  EXPECT_EQ(log.Count("Failed to set SocialLink referral data and fill all values."), 1u);

  // The link is still set as well, but the failure takes its place.
  sdk->failWith = "offline";
  std::optional<bool> answer;
  Links::CheckSmartLink([&answer](bool read) { answer = read; });
  EXPECT_EQ(answer, false);
  EXPECT_EQ(log.Count("Failed to retrieve SocialLink referral data, error: offline"), 1u);
}

TEST_F(SocialLinkManagerTest, ALinkLeadsToItsContestOrToTheLevelBrowser) {
  sdk->link = Link();
  Links::SoftOpen();
  ASSERT_EQ(screens->dialogs.size(), 1u);
  // The order keeps the offer from covering the loading screen.
  EXPECT_EQ(screens->dialogs[0].sortOrder, 10099) << "one step below the loading screen";
  EXPECT_TRUE(screens->dialogs[0].cancelButton);
  Confirm(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"read", "clear",
                                               "dialog Do you want to play the shared level: <b>Hills</b>, made by "
                                               "the user: <b>Bob</b>?",
                                               "contest tab 12", "contest browser 12 levels/bob/Hills.lvl"}));

  journal.clear();
  // No contest 1 exists in the screens double, so the level browser is the target, and from
  // outside the main menu the player is taken there first.
  sdk->link = Link("Hills", "1");
  screens->inMainMenu = false;
  Links::SoftOpen();
  Confirm(1);
  // Skips read, clear and the dialog, which were checked in full above.
  EXPECT_EQ(std::vector<std::string>(journal.begin() + 3, journal.end()),
            (std::vector<std::string>{"to main menu", "level browser levels/bob/Hills.lvl"}));
}

TEST_F(SocialLinkManagerTest, WithoutTheLevelBrowserOnlyTheUnlockMessageShows) {
  // Signs in again with a lower progress than the fixture's; the link itself is complete, so
  // progress alone changes the outcome.
  SignInPlayer(static_cast<int>(User::Progress::PLAY_ACCESS));
  journal.clear();
  sdk->link = Link();
  Links::SoftOpen();
  ASSERT_EQ(screens->dialogs.size(), 1u);
  const auto& shown = screens->dialogs[0];
  EXPECT_EQ(shown.text, "The linked level can be played after you unlock the Level Browser!");
  EXPECT_FALSE(shown.cancelButton);
  EXPECT_TRUE(shown.nativeButtons);
  // Without an action the button can only close the message, so confirming cannot open the level.
  EXPECT_FALSE(shown.onConfirm);
  EXPECT_EQ(journal.size(), 3u) << "read, clear, the message, and nothing else";
}

TEST_F(SocialLinkManagerTest, TheOfferWaitsForTheLoadingScreenAndShowsTheLinksTextsEscaped) {
  screens->loading = true;
  sdk->link = Link("<b>Boo</b>");
  sdk->link->at("creatorName") = "<color=red>Eve";
  Links::SoftOpen();
  EXPECT_TRUE(screens->dialogs.empty()) << "not while loading";
  ASSERT_TRUE(screens->afterLoading);
  // Runs the kept action by hand, as the end of loading would. The loading flag is still true, so
  // the offer must appear without a second wait.
  screens->afterLoading();
  ASSERT_EQ(screens->dialogs.size(), 1u);
  const std::string& text = screens->dialogs[0].text;
  // Plain text drops the game's own bold tags but keeps the link's tags as visible characters,
  // which shows that they were escaped.
  EXPECT_EQ(Platform::UI::RichText::PlainText(text),
            "Do you want to play the shared level: <b>Boo</b>, made by the user: <color=red>Eve?");
  const auto runs = Platform::UI::RichText::Parse(text);
  ASSERT_EQ(runs.size(), 5u) << "plain, the name in bold, plain, the creator in bold, plain";
  EXPECT_EQ(runs[1].text, "<b>Boo</b>");
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[3].text, "<color=red>Eve");
  EXPECT_FALSE(runs[3].style.color) << "the link's markup does not colour anything";
}

TEST_F(SocialLinkManagerTest, ALinkWhoseLevelIsNoLevelKeyIsRefusedBeforeAnySearch) {
  // A valid key looks like levels/bob/Hills.lvl. These have no such shape, step upwards with "..",
  // hold one segment too many, or are empty.
  for (const char* id : {"' OR 1=1 --", "levels/../../etc/passwd.lvl", "levels/bob/a/b.lvl", ""}) {
    journal.clear();
    auto data = Link();
    data["levelID"] = id;
    sdk->link = data;
    Links::SoftOpen();
    // The offer still appears and the refusal comes on confirming, so the three entries are read,
    // clear and the dialog. The newest dialog is the one to confirm, as earlier rounds left theirs
    // in the list.
    Confirm(screens->dialogs.size() - 1);
    EXPECT_EQ(journal.size(), 3u) << id << ": nothing was opened";
    EXPECT_EQ(fatal->reports.back().first, "The shared level's link is broken.");
  }
}

TEST_F(SocialLinkManagerTest, AnInviteCarriesTheTextsAndTheCreatorAndEndsOnceOnTheNextUpdate) {
  int finished = 0;
  int succeeded = 0;
  TambleEngine::LevelMetaData level;
  level.uuid = "levels/bob/Hills.lvl";
  level.name = "Hills";
  level.creatorUsername = "Bob";
  Links::InviteToLevel(
      level, Links::InviteType::OTHERS_LEVEL, [&finished] { ++finished; }, 12);
  // Adds the success callback to the share that is already open, so it has to come before the
  // handlers fire. The empty first argument does not displace the finished callback given above,
  // which still runs once.
  Links::RegisterInviteToLevelFinishedCallback({}, [&succeeded] { ++succeeded; });
  // The image address comes from the level key: levels/bob/Hills.lvl becomes
  // thumbnails/bob/Hills.jpg after the base address. The event number travels as text.
  EXPECT_EQ(sdk->parameters, (Links::LinkData{
                                 {"$description",
                                  "Alice has found an awesome level in Tamble Game called \"Hills\" and thinks you "
                                  "will like it too! Check it out!"},
                                 {"$title", "Play this awesome Tamble Game level!"},
                                 {"$image", "https://levels.example/thumbnails/bob/Hills.jpg"},
                                 {"levelID", "levels/bob/Hills.lvl"},
                                 {"levelName", "Hills"},
                                 {"creatorName", "Bob"},
                                 {"eventID", "12"},
                             }));
  EXPECT_EQ(sdk->content.text, "I found this awesome level in Tamble Game! Play Hills here [APP_INVITE_URL]");
  EXPECT_EQ(sdk->content.subject, "Check out this awesome Tamble Game level!");

  // The platform reports both the sent invite and the closing of its window. The first settles the
  // result, and the second must not end the share again.
  sdk->handlers.sent("mail");
  sdk->handlers.closed();
  EXPECT_EQ(succeeded, 0) << "not inside the handler";
  Utility::UtilityUpdate();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(succeeded, 1);
  Utility::UtilityUpdate();
  EXPECT_EQ(succeeded, 1) << "the close after the sent invite finds nothing pending";

  const auto own = Links::TextsOf(Links::InviteType::MY_LEVEL, "Mine", "Alice");
  EXPECT_EQ(own.text, "Check out this awesome level I made in Tamble Game! Play Mine here [APP_INVITE_URL]");
  EXPECT_EQ(own.subject, "I made a level in Tamble Game!");
  EXPECT_EQ(own.title, "Play my Tamble Game level!");
  EXPECT_EQ(own.description,
            "Alice has used Tamble Game to create a level called \"Mine\" and would love for you to play it! Hope you "
            "enjoy it!");
}

TEST_F(SocialLinkManagerTest, AFailedInviteIsShownAsANotFatalErrorAndEndsTheShareUnsuccessfully) {
  int finished = 0;
  int succeeded = 0;
  Links::InviteToLevel(
      "levels/bob/Hills.lvl", "https://cdn.example/t.jpg", "Hills", Links::InviteType::OTHERS_LEVEL,
      [&finished] { ++finished; }, [&succeeded] { ++succeeded; }, 1, "Bob");
  EXPECT_EQ(sdk->content.imageUrl, "https://cdn.example/t.jpg") << "a full address is used as it is";
  // The failure is reported to the player at once, whereas the end of the share waits for the
  // update. The later close must not turn it into a success.
  sdk->handlers.failed("mail", "no network");
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->reports[0],
            (TestSupport::Messages{"Failed sharing!", "Invitation via mailfailed, error: no network"}));
  EXPECT_FALSE(fatal->quits[0]);
  sdk->handlers.closed();
  Utility::UtilityUpdate();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(succeeded, 0);
}

TEST_F(SocialLinkManagerTest, APromptedShareAsksThenSharesAndConfirmsTheSuccess) {
  int shared = 0;
  // An empty level key means the project was never published, so an error is reported in place of
  // the question.
  Links::PromptShareLevel(
      "", "Never", Links::InviteType::MY_LEVEL, [&shared] { ++shared; }, 1);
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->reports[0].first, "Tried sharing an unpublished project, something went wrong.");
  EXPECT_TRUE(screens->dialogs.empty());

  Links::PromptShareLevel(
      "levels/alice/Mine.lvl", "Mine", Links::InviteType::MY_LEVEL, [&shared] { ++shared; }, 1);
  ASSERT_EQ(screens->dialogs.size(), 1u);
  EXPECT_TRUE(screens->dialogs[0].cancelButton);
  Confirm(0);
  EXPECT_EQ(sdk->parameters.at("creatorName"), "Alice") << "the player's own level names the player";
  EXPECT_EQ(sdk->parameters.at("$image"), "https://levels.example/thumbnails/alice/Mine.jpg");
  // The share has ended, but without success: no new dialog appears and the shared callback stays
  // uncalled.
  sdk->handlers.cancelled("mail");
  Utility::UtilityUpdate();
  EXPECT_EQ(screens->dialogs.size(), 1u) << "a cancelled share shows no success";

  Links::PromptShareLevel(
      "levels/bob/Hills.lvl", "Hills", Links::InviteType::OTHERS_LEVEL, [&shared] { ++shared; }, 1, "Bob");
  Confirm(1);
  EXPECT_EQ(sdk->parameters.at("creatorName"), "Bob");
  sdk->handlers.sent("chat");
  Utility::UtilityUpdate();
  // The three dialogs are the two questions and the success message. The shared callback belongs
  // to confirming that last one, so sending alone leaves the count at 0.
  ASSERT_EQ(screens->dialogs.size(), 3u);
  EXPECT_FALSE(screens->dialogs[2].cancelButton);
  EXPECT_EQ(shared, 0);
  Confirm(2);
  EXPECT_EQ(shared, 1);
}

TEST_F(SocialLinkManagerTest, TheUserSettingsReachThePlatformAndErrorsAreLogged) {
  TestSupport::LogCapture log;
  Links::SetUsername("Alice2");
  Links::SetPushNotificationsEnabled(true);
  // Set after the first two calls, so that only switching notifications off is refused. Its entry
  // is in the journal all the same, and the refusal must end up in the log as an error.
  sdk->failWith = "denied";
  Links::SetPushNotificationsEnabled(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"name Alice2", "push on", "push off"}));
  EXPECT_TRUE(log.Contains("denied", TambleEngine::Debug::LogType::Error));
}

}  // namespace
