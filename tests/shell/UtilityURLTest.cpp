// Opening links behind the loading pop-up: the opener's own answer decides,
// failures wait their time and offer a retry that waits twice as long, and
// an address that is not a web page starts nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/device/LinkOpener.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/utility/UtilityActions.h"
#include "shell/utility/UtilityURL.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Clock;
using URL = Utility::URL;

// Replaces the link opener and the confirm dialogs with recording fakes, so a test decides how an
// attempt to open a page ends and sees what follows. TryOpenURL shows the loading pop-up, calls
// the opener and gets its answer through the main thread dispatcher, so a frame has to run before
// the answer arrives. A failed attempt holds its report or its retry dialog back until the wait is
// over. The outcome reaches the tests in `results`, the pop-up calls in the fixture's `journal`
// and the dialogs in `dialogs`.
class FakeOpener final : public Platform::Device::LinkOpener {
public:
  explicit FakeOpener(std::optional<bool> initialAnswer) : answer(initialAnswer) {}
  std::optional<bool> answer;  // none: never answers
  std::vector<std::string> opened;

  void Open(const std::string& url, Done done) override {
    opened.push_back(url);
    // Posted and not called directly, so the answer never arrives inside Open. The value is copied
    // now, and a later change of `answer` does not alter an answer under way.
    if (answer) Platform::Engine::MainThreadDispatcher::Post([done, value = *answer] { done(value); });
  }
};

class RecordingDialogs final : public ConfirmDialogService {
public:
  // One dialog as it was asked for. The test presses its buttons by calling `confirm` or `cancel`.
  struct Shown {
    std::string templateName, text;
    double time;
    Utility::ActionDelegate confirm, cancel;
  };
  std::vector<Shown> shown;

  void Show(const std::string& templateName, const std::string& text, Utility::ActionDelegate onConfirm,
            Utility::ActionDelegate onCancel) override {
    // The time is read at the moment of showing, which lets a test measure the wait more closely
    // than by its own steps of many frames.
    shown.push_back({templateName, text, Clock::Time(), std::move(onConfirm), std::move(onCancel)});
  }
};

class UtilityURLTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
    auto recording = std::make_unique<RecordingDialogs>();
    // Taken before the move, which leaves `recording` empty. The service owns the object from then
    // on, so the pointer is good only until another service is installed.
    dialogs = recording.get();
    ConfirmDialogService::Install(std::move(recording));
  }
  void TearDown() override {
    // Both fakes are removed while the base fixture still stands.
    Platform::Device::LinkOpener::Install(nullptr);
    ConfirmDialogService::Install(nullptr);
    ShellFixture::TearDown();
  }

  // Installs a new fake and returns a reference to it. The opener is owned by LinkOpener, so the
  // reference must not be used after the next Install.
  FakeOpener& UseOpener(std::optional<bool> answer) {
    auto fake = std::make_unique<FakeOpener>(answer);
    FakeOpener& installed = *fake;
    Platform::Device::LinkOpener::Install(std::move(fake));
    return installed;
  }

  // Runs 0.02 s frames (the longest game step) for that many seconds.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5), 0.02); }

  // Appends each report instead of keeping the last one, so a result given twice shows as two
  // entries.
  URL::Result Record() {
    return [this](bool result) { results.push_back(result); };
  }

  // Counts the entries that equal the text exactly, arguments included.
  int Count(const std::string& entry) const { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }

  // Not owned. It points to the fake that SetUp installed.
  RecordingDialogs* dialogs = nullptr;
  std::vector<bool> results;
};

TEST_F(UtilityURLTest, FailingOpenerRetriesAfterOneTwoAndFourSecondsUntilCancelled) {
  FakeOpener& opener = UseOpener(false);
  const double start = Clock::Time();
  URL::TryOpenURL("https://example.org/page", true, 1.0f, Record());
  EXPECT_EQ(Count("BeginLoading 1 Loading page... min 0"), 1);

  double attemptStart = start;
  // The first wait is the 1.0f passed in, and each confirmed retry doubles it: 1, 2, then 4
  // seconds.
  for (const double wait : {1.0, 2.0, 4.0}) {
    const std::size_t before = dialogs->shown.size();
    // Stops 0.1 s short of the wait, where the dialog must still be missing. The next step goes
    // just past the end.
    Seconds(wait - 0.1);
    EXPECT_EQ(dialogs->shown.size(), before) << wait;
    Seconds(0.15);
    // Has to stop the test on failure, as back() on an empty list is undefined.
    ASSERT_EQ(dialogs->shown.size(), before + 1) << wait;
    const auto& shown = dialogs->shown.back();
    EXPECT_EQ(shown.templateName, "BasicConfirmScreen");
    EXPECT_EQ(shown.text, "Something went wrong...\nTry again?");
    // The margin of 0.03 s leaves room for one frame of 0.02 s.
    EXPECT_NEAR(shown.time - attemptStart, wait, 0.03) << wait;
    // Read just before confirm() starts the next attempt, since the new wait runs from the press
    // of the button and not from the showing of the dialog.
    attemptStart = Clock::Time();
    if (wait < 4.0) shown.confirm();
  }
  EXPECT_TRUE(results.empty());
  // The third dialog was left unanswered above. Cancelling it gives the one and only report, after
  // three attempts that each began and ended the pop-up.
  dialogs->shown.back().cancel();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(opener.opened, std::vector<std::string>(3, "https://example.org/page"));
  EXPECT_EQ(Count("BeginLoading 1 Loading page... min 0"), 3);
  EXPECT_EQ(Count("EndLoading 3"), 3);
}

TEST_F(UtilityURLTest, OpenerSuccessIsReportedOnceAndAtOnce) {
  UseOpener(true);
  URL::TryOpenURL("http://example.org", true, 1.0f, Record());
  // One frame delivers the posted answer, long before the 1 s wait is over.
  Frames(1, 0.02);
  EXPECT_EQ(results, std::vector<bool>{true});
  // Runs well past the wait, where a timeout left pending would add a second result or a dialog.
  Seconds(3.0);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(Count("EndLoading 3"), 1);
}

TEST_F(UtilityURLTest, WithoutRecursionAFailureOrASilentOpenerReportsFalseAtTheEndOfTheWait) {
  // The second value is empty: an opener that never answers must end like one that says no.
  for (const std::optional<bool> answer : {std::optional<bool>(false), std::optional<bool>()}) {
    // Both passes share the fixture's list, so the report of the first must not count for the
    // second.
    results.clear();
    UseOpener(answer);
    URL::TryOpenURL("https://example.org", false, 2.0f, Record());
    Seconds(1.9);
    EXPECT_TRUE(results.empty());
    Seconds(0.15);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(dialogs->shown.empty());
  }
}

// The mobile path (the app would be paused when a browser comes to the
// front) gives no success here: only the opener's answer counts.
TEST_F(UtilityURLTest, AnApplicationPauseIsNotTakenAsSuccess) {
  // With an opener that stays silent, a true result could only come from the pause sent below.
  UseOpener(std::nullopt);
  URL::TryOpenURL("https://example.org", false, 1.0f, Record());
  Utility::Actions::InvokeAction(Utility::Actions::BoolActionType::ApplicationPause, true);
  Utility::Actions::InvokeAction(Utility::Actions::BoolActionType::ApplicationPause, false);
  Seconds(1.1);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(UtilityURLTest, AddressesThatAreNotWebPagesAreSkippedWithAWarningWithoutStartingAnything) {
  // This opener would answer true, so the false results below cannot come from it.
  FakeOpener& opener = UseOpener(true);
  TestSupport::LogCapture log;
  // Covers an empty text, other schemes, web schemes without a host, a line break inside the
  // address and a web address that is not at the start.
  const std::vector<std::string> urls = {"",
                                         "ftp://example.org",
                                         "file:///etc/passwd",
                                         "javascript:alert(1)",
                                         URL::facebookAppPage,
                                         URL::facebookAppProfile,
                                         "http://",
                                         "https:///path",
                                         "https://example.org/\nrm",
                                         "xdg-open https://a"};
  for (const std::string& url : urls) {
    results.clear();
    URL::TryOpenURL(url, true, 1.0f, Record());
    // Checked without running a frame: the refusal is reported before TryOpenURL returns.
    EXPECT_EQ(results, std::vector<bool>{false}) << url;
  }
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(Count("BeginLoading 1 Loading page... min 0"), 0);
  // A warning each, never an error: an error would upload the log every time.
  using Type = TambleEngine::Debug::LogType;
  EXPECT_EQ(log.Count(Type::Error), 0u);
  EXPECT_EQ(log.Count(Type::Warning), urls.size());
  EXPECT_TRUE(log.Contains(std::string(URL::className) +
                               ".TryOpenURL: Skipped a link this platform cannot open: fb://page/100000000000000 "
                               "(only http and https addresses are opened).",
                           Type::Warning));
}

TEST_F(UtilityURLTest, PageLinksSendTheirMenuChangeAndOpenTheirPage) {
  struct Case {
    void (*go)();
    const char* changedTo;
    const char* url;
  };
  for (const Case& c : {Case{&URL::GoToFacebookPage, "FacebookPage", URL::facebookPage},
                        Case{&URL::GoToDiscord, "DiscordPage", URL::discordInvite},
                        Case{&URL::GoToInstagram, "InstragramPage", URL::instagramPage},
                        Case{&URL::GoToTwitter, "TwitterPage", URL::twitterPage},
                        Case{&URL::GoToReddit, "RedditPage", URL::redditPage}}) {
    // A new opener for each page, so `opened` holds this page's address alone.
    FakeOpener& opener = UseOpener(true);
    online->events.clear();
    c.go();
    // Guards the access to events[0] below.
    ASSERT_EQ(online->events.size(), 1u) << c.changedTo;
    EXPECT_EQ(online->events[0].first, "menu_change");
    EXPECT_EQ(online->events[0].second, (nlohmann::ordered_json{{"changed_to", c.changedTo}}));
    EXPECT_EQ(opener.opened, std::vector<std::string>{c.url});
    // Delivers the posted success, so this attempt is over before the next pass installs another
    // opener.
    Frames(1, 0.02);
  }
}

}  // namespace
