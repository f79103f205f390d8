// Every shipped dialog template drawn headless after its Set, once its
// entry effects have ended, compared with the reference frames under
// tests/widgets/reference.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/InputDialogTemplates.h"
#include "widgets/InputProjectNameScreen.h"
#include "widgets/InputScreen.h"
#include "widgets/InputUserNameScreen.h"
#include "widgets/MultiSelectionScreen.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfSelectionScreen.h"
#include "widgets/SliderInputScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using KeyboardType = InputScreen::KeyboardType;
using LineType = InputScreen::LineType;

// Each test opens a template, gives it its content through Set and hands the template's name to
// ExpectMatches, which is also the name of the reference frame. A renamed template therefore needs
// its reference renamed too.
class DialogRenderTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Set up before a test opens its dialog. The reference frames belong to this size, so changing
    // it means making them anew.
    UITest::RenderContext(640, 360);
  }
  // Past the entry effects, then drawn and compared.
  void ExpectMatches(const std::string& name) {
    // Drawing earlier would catch the entry effects midway, and the picture would then depend on
    // their timing instead of on the template.
    Wait(0.8);
    // The path starts from the source directory, so the comparison doesn't depend on where the
    // test is run from.
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/widgets/reference");
  }
};

TEST_F(DialogRenderTest, TheConfirmTemplates) {
  struct Case {
    const char* name;
    const char* text;
  };
  const std::vector<Case> cases = {
      {DialogTemplates::basicConfirmScreen, "Do you want to leave the level?"},
      {DialogTemplates::importantConfirmScreen, "Are you sure you want to report this level?"},
      {DialogTemplates::promptToEditorScreen, "Why not make a level of your own?"},
      {DialogTemplates::feedbackConfirmScreen, "Would you tell us what you think of the game?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(c.name);
    ASSERT_NE(screen, nullptr);
    // The confirm action is left empty, while cancel gets a real callback that does nothing: the
    // dialog is set up with a way to cancel although the test has nothing to run for it.
    screen->Set(c.text, Action(), Action([] {}));
    ExpectMatches(c.name);
    // Cancel is called once the cool-down is over, and the frame after it lets the dialog go.
    // Otherwise it could still be on screen in the next template's picture.
    PastCoolDown();
    screen->Cancel();
    Frames(1);
  }
}

TEST_F(DialogRenderTest, TheMultiSelectionTemplate) {
  MultiSelectionScreen* screen = MultiSelectionScreen::CreateStandardScreen(DialogTemplates::basicMultiSelectionScreen);
  ASSERT_NE(screen, nullptr);
  // Two actions for a template with three buttons, so the picture also covers a hidden button,
  // next to a shown cancel button.
  screen->Set("Where do you want to go next?", {Action(), Action()}, true, Action());
  ExpectMatches(DialogTemplates::basicMultiSelectionScreen);
}

TEST_F(DialogRenderTest, TheShelfSelectionTemplate) {
  ShelfSelectionScreen* screen = ShelfSelectionScreen::CreateStandardScreen(DialogTemplates::eventShelfSelectionScreen);
  ASSERT_NE(screen, nullptr);
  std::vector<std::shared_ptr<Shelf::SelectContent>> contests;
  for (const char* name : {"Castles", "Caves", "Clouds"}) {
    // The least a selectable entry can be: a name, passed through the inherited constructor.
    struct Contest final : Shelf::SelectContent {
      using SelectContent::SelectContent;
    };
    contests.push_back(std::make_shared<Contest>(name));
  }
  // contests[1], Caves, is the very object that stands in the list, not an equal copy, and it is
  // neither the first entry nor the last.
  screen->Set("Which contest do you want to enter?", contests[1], contests, {}, true, Action());
  ExpectMatches(DialogTemplates::eventShelfSelectionScreen);
}

TEST_F(DialogRenderTest, TheTextTemplates) {
  // The text templates differ in how they are created and in what their Set takes, so each case
  // brings a function that opens and fills its dialog. The loop then needs just the common
  // InputScreen.
  struct Case {
    const char* name;
    std::function<InputScreen*()> open;
  };
  const std::vector<Case> cases = {
      {InputDialogTemplates::projectNameInputScreen,
       [] {
         // Each of these functions skips Set and returns null when creation fails, so the
         // ASSERT_NE in the loop reports it under the template's name instead of the test crashing
         // here.
         InputProjectNameScreen* screen = InputProjectNameScreen::CreateProjectNameInputScreen();
         if (screen)
           screen->Set({"Castle", "B1"}, "What would you like to name your project to?", 3, 30, {},
                       InputScreen::ContentType::Standard, KeyboardType::ASCIICapable);
         return screen;
       }},
      {InputDialogTemplates::userNameInputScreen,
       [] {
         InputUserNameScreen* screen = InputUserNameScreen::CreateUserNameInputScreen();
         if (screen)
           screen->Set("Enter your <b>name</b> to sign your creations!", 4, 15, true, {}, KeyboardType::NamePhonePad,
                       "Ann", InputScreen::InputType::USERNAME, LineType::SingleLine);
         return screen;
       }},
      {InputDialogTemplates::levelDescriptionInputScreen,
       [] {
         InputScreen* screen = InputScreen::CreateInputScreen(InputDialogTemplates::levelDescriptionInputScreen);
         if (screen)
           screen->Set("Once upon a time...", 5, 230, true, {}, KeyboardType::ASCIICapable, "A castle on a hill",
                       InputScreen::InputType::NORMAL, LineType::MultiLineNewline);
         return screen;
       }},
      {InputDialogTemplates::bigInputScreen,
       [] {
         InputScreen* screen = InputScreen::CreateInputScreen(InputDialogTemplates::bigInputScreen);
         if (screen)
           screen->Set("Greeting", 1, 70, true, {}, KeyboardType::ASCIICapable, "", InputScreen::InputType::NORMAL,
                       LineType::MultiLineNewline);
         return screen;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScreen* screen = c.open();
    ASSERT_NE(screen, nullptr);
    ExpectMatches(c.name);
    // Follows the 0.8 s that ExpectMatches has waited. The frame after it clears the dialog away
    // before the next case opens its own.
    screen->Cancel();
    Frames(1);
  }
}

TEST_F(DialogRenderTest, TheSliderTemplate) {
  SliderInputScreen* screen = SliderInputScreen::CreateStandardScreen(InputDialogTemplates::sliderInputScreen);
  ASSERT_NE(screen, nullptr);
  // 3.5 on a range from 0 to 10 puts the value at 35 percent, away from both ends and from the
  // middle, so a slider left at a default position would not match.
  screen->Set("Jump height", 3.5f, 0.0f, 10.0f, true, false, {});
  ExpectMatches(InputDialogTemplates::sliderInputScreen);
}

}  // namespace
