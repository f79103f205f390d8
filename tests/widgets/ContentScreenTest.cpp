// The stepped content screens: one page, three pages forwards and back,
// pressing next while a page types, too few texts, closing every open
// screen at once, and the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Canvas.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "widgets/ContentScreenBase.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;

const std::vector<std::string> threeTexts{"First page of help.", "Second page, a little longer than the first.",
                                          "Third and last."};

class ContentScreenTest : public DialogFixture {
protected:
  // Open screens are kept in a static list that outlasts a test, so they are closed here, before
  // the base fixture is torn down, and none reaches the next test.
  void TearDown() override {
    ContentScreenBase::DestroyAll();
    DialogFixture::TearDown();
  }

  // A screen with a page per text, of which only `keptTexts` keep their text.
  ContentScreenBase& Open(std::vector<std::string> texts, std::size_t keptTexts = 99) {
    // The counter gives every call its own template name, Tests/Content0 and then Tests/Content1,
    // so a test can open two different screens.
    const std::string name = "Tests/Content" + std::to_string(opened++);
    // The texts are captured by value because the template keeps this function and runs it when a
    // screen is instantiated.
    RegisterDialogTemplate(name, [texts, keptTexts](SceneObject& root) {
      ContentScreenBase& screen = ContentScreenTemplates::Build(root, texts);
      // Only the texts are cut, not the pages: three texts with one kept give three pages and one
      // text. The default of 99 is limited to the number of texts and so keeps them all.
      screen.displayTextList.resize(std::min(keptTexts, texts.size()));
    });
    ContentScreenBase* screen = ContentScreenTemplates::Instantiate(name);
    EXPECT_NE(screen, nullptr);
    return *screen;
  }

  static bool Shown(const Handle<ButtonInterface>& button) { return button->GetSceneObject().ActiveSelf(); }
  static const std::string& PageText(ContentScreenBase& screen, int page) {
    return screen.contentList[static_cast<std::size_t>(page)].contentText->Text();
  }
  // The page shown and which of next, previous, confirm and the stepper are offered.
  static void ExpectOffered(ContentScreenBase& screen, int page, bool next, bool previous, bool confirm, bool stepper) {
    EXPECT_EQ(screen.CurrentContentIndex(), page);
    EXPECT_EQ(Shown(screen.nextButton), next);
    EXPECT_EQ(Shown(screen.previousButton), previous);
    EXPECT_EQ(Shown(screen.confirmButton), confirm);
    EXPECT_EQ(screen.progressStepper->GetSceneObject().ActiveSelf(), stepper);
  }
  // Past the screen's and a page's effects and the typing of the longest text.
  static void Settle() { Wait(0.8); }

  int opened = 0;
};

TEST_F(ContentScreenTest, OnePageOffersConfirmAtOnceWithoutAStepperAndConfirmingFinishesOnce) {
  ContentScreenBase& screen = Open({"Only page."});
  const Handle<ContentScreenBase> handle(&screen);
  EXPECT_EQ(ContentScreenBase::ObjectList().size(), 1u);
  int finished = 0;
  screen.Set([&] { ++finished; });
  // Checked before any waiting: the choice of buttons is made in Set and does not wait for the
  // opening effect or the typing.
  EXPECT_TRUE(Shown(screen.confirmButton));
  EXPECT_FALSE(Shown(screen.nextButton));
  EXPECT_FALSE(Shown(screen.previousButton));
  Settle();
  ExpectOffered(screen, 0, false, false, true, false);
  EXPECT_EQ(PageText(screen, 0), "Only page.");

  Press(*screen.confirmButton);
  EXPECT_EQ(finished, 1);
  // The screen leaves the list as soon as it is confirmed, while the object itself needs further
  // frames before the handle is empty.
  EXPECT_TRUE(ContentScreenBase::ObjectList().empty());
  Frames(2);
  EXPECT_FALSE(handle);
}

TEST_F(ContentScreenTest, ThreePagesGoForwardsAndBackAndBackTypesThePageAnew) {
  ContentScreenBase& screen = Open(threeTexts);
  int finished = 0;
  screen.Set([&] { ++finished; });
  Settle();
  ExpectOffered(screen, 0, true, false, false, true);
  EXPECT_EQ(screen.progressStepper->steps[2].CurrentState(), ProgressStepper::Step::State::INCOMPLETE);

  Press(*screen.nextButton);
  Settle();
  ExpectOffered(screen, 1, true, true, false, true);
  EXPECT_EQ(PageText(screen, 1), threeTexts[1]);
  // Leaving a page empties its text, which is why going back has to type it again.
  EXPECT_EQ(PageText(screen, 0), "");

  Press(*screen.previousButton);
  // The index changes some time after the press, so the wait stops at the first frame on page 0,
  // before much has been typed.
  ASSERT_TRUE(FramesUntil([&] { return screen.CurrentContentIndex() == 0; }));
  EXPECT_LT(PageText(screen, 0).size(), 4u);
  // Searching backwards from position 0 can only match at the start, so this tests that the page
  // shows a beginning of its text. An empty page passes too.
  EXPECT_EQ(threeTexts[0].rfind(PageText(screen, 0), 0), 0u);
  Settle();
  EXPECT_EQ(PageText(screen, 0), threeTexts[0]);
  EXPECT_FALSE(Shown(screen.previousButton));

  Press(*screen.nextButton);
  Settle();
  Press(*screen.nextButton);
  Settle();
  // The last page offers confirm in place of next and hides the stepper, but still lets the user
  // go back.
  ExpectOffered(screen, 2, false, true, true, false);
  EXPECT_EQ(finished, 0);
  Press(*screen.confirmButton);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(ContentScreenBase::ObjectList().empty());
}

TEST_F(ContentScreenTest, NextWhileAPageTypesStartsTheNextPageFromItsFirstLetter) {
  ContentScreenBase& screen = Open(threeTexts);
  screen.Set({});
  // Waits for the middle of the typing: more than two letters are out, and the assertion after it
  // makes sure the text is not yet complete.
  ASSERT_TRUE(FramesUntil([&] { return screen.contentList[0].IsTyping() && PageText(screen, 0).size() > 2; }));
  ASSERT_LT(PageText(screen, 0).size(), threeTexts[0].size());
  Press(*screen.nextButton);
  // The page is emptied and its typing stopped within the press itself, before the index moves on,
  // so no late letter can appear on it.
  EXPECT_EQ(PageText(screen, 0), "");
  EXPECT_FALSE(screen.contentList[0].IsTyping());
  ASSERT_TRUE(FramesUntil([&] { return screen.CurrentContentIndex() == 1; }));
  EXPECT_LT(PageText(screen, 1).size(), 4u);
  EXPECT_EQ(threeTexts[1].rfind(PageText(screen, 1), 0), 0u);
  Settle();
  EXPECT_EQ(PageText(screen, 1), threeTexts[1]);
}

TEST_F(ContentScreenTest, FewerTextsThanPagesIsLoggedOncePerPageWithoutText) {
  ContentScreenBase& screen = Open(threeTexts, 1);
  // The capture has to be in place before Set, because that is where the missing texts are logged.
  TestSupport::LogCapture log;
  screen.Set({});
  const std::string message =
      "TambleEngine.GraphicalInterface.ContentScreenBase: Content was missing text, make sure there are the same "
      "number of display texts as contents";
  // Three pages with one text leave two pages without, and each gives one message.
  EXPECT_EQ(log.Count(message), 2u);
  Settle();
  Press(*screen.nextButton);
  Settle();
  // A page without text can still be reached and is simply empty.
  EXPECT_EQ(PageText(screen, 1), "");
}

TEST_F(ContentScreenTest, DestroyAllClosesEveryOpenScreen) {
  ContentScreenBase& first = Open(threeTexts);
  ContentScreenBase& second = Open({"Other."});
  first.Set({});
  second.Set({});
  const Handle<ContentScreenBase> a(&first), b(&second);
  ASSERT_EQ(ContentScreenBase::ObjectList().size(), 2u);
  // Neither screen was confirmed; closing does not depend on the page reached or on typing being
  // finished.
  ContentScreenBase::DestroyAll();
  EXPECT_TRUE(ContentScreenBase::ObjectList().empty());
  Frames(2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(ContentScreenTest, TheShippedScreensOpenOnTheHelpersLayer) {
  // The shipped templates are registered only for this test and removed again at its end. The
  // other tests register their own.
  ContentScreenTemplates::Register();
  for (const char* name : {ContentScreenTemplates::gesturesScreen, ContentScreenTemplates::geometryConfigScreen}) {
    SCOPED_TRACE(name);
    ContentScreenBase* screen = ContentScreenTemplates::Instantiate(name);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSceneObject().GetComponent<Platform::UI::Canvas>()->SortingOrder(),
              SortingOrderUIManager::uiHelperSortOrder - 4);
    // Texts, pages and steps are matched by position, so a shipped screen needs the same number of
    // each.
    EXPECT_EQ(screen->contentList.size(), screen->displayTextList.size());
    EXPECT_EQ(screen->progressStepper->steps.size(), screen->contentList.size());
  }
  ContentScreenTemplates::Unregister();
}

}  // namespace
