// The value dialogs: the text dialog's filters, length limits and
// requirements line, the project-name rules against the project store, the
// user-name dialog's avatar, the slider's rounding, and answers that come
// at once and only once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "widgets/EquippedAvatarSource.h"
#include "widgets/InputDialogTemplates.h"
#include "widgets/InputProjectNameScreen.h"
#include "widgets/InputScreen.h"
#include "widgets/InputUserNameScreen.h"
#include "widgets/ProjectNameSource.h"
#include "widgets/SliderInputScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;
using KeyboardType = InputScreen::KeyboardType;
using LineType = InputScreen::LineType;

// A store whose reserved names are matched in any letter case.
class StoreDouble final : public ProjectNameSource {
public:
  // Ids follow the order of the names, because the size is read before each push: {"Castle", "Old
  // Mill"} becomes Castle with "B0" and Old Mill with "B1".
  explicit StoreDouble(std::vector<std::string> names) {
    for (std::string& name : names) projects.push_back({std::move(name), "B" + std::to_string(projects.size())});
  }
  // The whole name is compared in lower case and without trimming, so a reserved name with blanks
  // around it is refused only if the caller trims it first. The cast to unsigned char matters
  // because tolower is undefined for negative char values.
  bool IsValidProjectName(std::string_view name) const override {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower != "my project" && lower != "your first project";
  }
  std::vector<ProjectNameMetaData> VisibleProjects() const override { return projects; }
  std::vector<ProjectNameMetaData> projects;
};

// Holds no sprite until a test sets one, so a freshly made double answers with null.
class AvatarDouble final : public EquippedAvatarSource {
public:
  std::shared_ptr<const Platform::UI::Sprite> EquippedAvatarSprite() const override { return sprite; }
  std::shared_ptr<const Platform::UI::Sprite> sprite;
};

class InputDialogTest : public DialogFixture {
protected:
  // The doubles are taken out before the base fixture is torn down, so none of them stays
  // installed for the next test.
  void TearDown() override {
    ProjectNameSource::Install(nullptr);
    EquippedAvatarSource::Install(nullptr);
    DialogFixture::TearDown();
  }

  // An action that notes the text it gets, or "(none)".
  InputScreen::TextAction NoteText() {
    // The action captures the fixture, so it must not be called after the test has ended. An empty
    // optional, which is how a cancel arrives, becomes "(none)" and so stays distinct from an
    // empty text. The "destroyed" entries in the expected lists do not come from here, but they
    // share the list, so the order of answer and destruction can be checked.
    return [this](const std::optional<std::string>& text) { answers.push_back(text ? *text : "(none)"); };
  }

  // The default limits of 5 and 230 are the ones the first test expects in the requirements line.
  // Tests that look at filters or counting pass their own limits, so that length does not decide
  // the result.
  InputScreen& OpenText(const std::string& start, int minLength = 5, int maxLength = 230,
                        InputScreen::InputType type = InputScreen::InputType::NORMAL) {
    InputScreen& screen = Track(InputScreen::CreateInputScreen(InputDialogTemplates::levelDescriptionInputScreen));
    // The true after the limits allows cancelling. The test that reopens a dialog passes false
    // there and finds the cancel button hidden.
    screen.Set("Once upon a time...", minLength, maxLength, true, NoteText(), KeyboardType::ASCIICapable, start, type,
               LineType::MultiLineNewline);
    return screen;
  }

  // The id "B9" belongs to no project in the small stores used here, whose ids start at "B0". A
  // name that is accepted as the project's own is therefore not accepted through a matching id.
  InputProjectNameScreen& OpenProjectName(const std::string& current) {
    InputProjectNameScreen& screen = Track(InputProjectNameScreen::CreateProjectNameInputScreen());
    screen.Set({current, "B9"}, "What would you like to name your project to?", 3, 30, NoteText(),
               InputScreen::ContentType::Standard, KeyboardType::ASCIICapable);
    return screen;
  }

  // A dialog with invalid text hides its confirm button, so visibility is what the tests read as
  // "can be confirmed".
  static bool ConfirmShown(const InputScreen& screen) { return screen.confirmButton->GetSceneObject().ActiveSelf(); }
  // The requirements line, or "" while it is hidden.
  static std::string Requirements(const InputScreen& screen) {
    return screen.requirementsText->GetSceneObject().ActiveSelf() ? screen.requirementsText->Text() : "";
  }
};

TEST_F(InputDialogTest, ATextDialogShowsTheLengthMessageUntilTheTrimmedTextFitsAndAnswersWithIt) {
  // "Hi" has two characters against a minimum of five. The start text must therefore be checked by
  // Set itself, before anything is typed.
  InputScreen& screen = OpenText("Hi");
  EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(UIHandler::IsUILocked());
  EXPECT_EQ(screen.input->GetLineType(), LineType::MultiLineNewline);
  EXPECT_EQ(screen.input->GetKeyboardType(), KeyboardType::ASCIICapable);
  EXPECT_EQ(screen.input->CharacterLimit(), 230);
  EXPECT_EQ(Requirements(screen), "Must be between 5 and 230 characters long");
  EXPECT_FALSE(ConfirmShown(screen));

  // With its blanks the text is nine characters long and would pass the minimum of five; trimmed
  // to "Hi!" it has three and fails.
  screen.input->SetText("   Hi!   ");  // blanks at the ends do not count
  EXPECT_FALSE(ConfirmShown(screen));
  screen.input->SetText("  A castle  ");
  EXPECT_TRUE(ConfirmShown(screen));
  EXPECT_EQ(Requirements(screen), "");
  // At once, without a cool-down, and once for two presses in one frame.
  Press(*screen.confirmButton);
  // Neither this press nor the cancel after it may add an entry, since the first press has already
  // answered.
  Press(*screen.confirmButton);
  Press(*screen.cancelButton);
  // The answer is the trimmed text and comes before the destruction. No frame is run between the
  // presses and this check, so both must happen inside the first press.
  EXPECT_EQ(answers, (std::vector<std::string>{"A castle", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(InputDialogTest, LengthsAreCountedInUtf16Units) {
  struct Case {
    std::string text;
    bool valid;
  };
  // Limits 3 to 4: "£" and "€" count one, a character outside the basic plane two.
  const std::string face = "\xF0\x9F\x98\x80";
  // In order the units are 3, 2, 2+1=3, 2+2=4 and 2+2+1=5 against limits of 3 to 4. Counting UTF-8
  // bytes would go wrong on the first row, where the three characters take 2+3+2=7 bytes.
  const std::vector<Case> cases = {
      {"£€£", true}, {"ab", false}, {face + "a", true}, {face + face, true}, {face + face + "a", false}};
  InputScreen& screen = OpenText("", 3, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    screen.input->SetTextWithoutNotify(c.text);
    std::string error;
    // The check is called directly, so the result does not depend on the state of the buttons or
    // the requirements line.
    EXPECT_EQ(screen.IsValidInput(error), c.valid);
  }
}

TEST_F(InputDialogTest, CancelGivesNoTextAndAHiddenDialogOpensAgain) {
  InputScreen& screen = OpenText("A valid start");
  EXPECT_TRUE(ConfirmShown(screen));
  // With this off, an answer hides the dialog and keeps it alive, which is why the list below
  // holds no "destroyed" and the same object can be set again.
  screen.SetDestroyOnClickDown(false);
  Press(*screen.cancelButton);
  // A hidden dialog must not answer a second time either.
  Press(*screen.cancelButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"(none)"}));
  EXPECT_FALSE(screen.GetSceneObject().ActiveSelf());
  EXPECT_FALSE(UIHandler::IsUILocked());

  // Setting the dialog again must take the lock on answering off, or the confirm below would be
  // ignored like the second cancel above. The false removes the cancel button, and "Second" fits
  // the new limits of 1 to 70.
  screen.Set("Again", 1, 70, false, NoteText(), KeyboardType::ASCIICapable, "Second", InputScreen::InputType::NORMAL,
             LineType::MultiLineNewline);
  EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());
  EXPECT_FALSE(screen.cancelButton->GetSceneObject().ActiveSelf());
  Press(*screen.confirmButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"(none)", "Second"}));
}

TEST_F(InputDialogTest, TheNameKindsKeepOnlyTheirCharacters) {
  struct Case {
    InputScreen::InputType type;
    const char* typed;
    const char* kept;
  };
  // User names lose the blank and the "!" but keep letters, digits, "_" and "-". Level names keep
  // blanks, quotes, "£" and "€" and lose * % ~ ' < and >, while the normal kind keeps even markup.
  // The expected text is split before its last "b" because a hex escape takes in every hex digit
  // that follows, and "\xACb" would be read as one escape.
  const std::vector<Case> cases = {
      {InputScreen::InputType::USERNAME, "Ann a!_B-9", "Anna_B-9"},
      {InputScreen::InputType::LEVELNAME, "A \"#:&!\xC2\xA3\xE2\x82\xAC*%~'<>b",
       "A \"#:&!\xC2\xA3\xE2\x82\xAC"
       "b"},
      {InputScreen::InputType::LEVELNAME, "_/()!.-,:+=&#?@$ {[]}", "_/()!.-,:+=&#?@$ {[]}"},
      {InputScreen::InputType::NORMAL, "<b>*%~</b>", "<b>*%~</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each row gets its own dialog, since the kind is fixed in Set. The limit of 50 is longer than
    // any row, so a missing character can only be the filter's work.
    InputScreen& screen = OpenText("", 1, 50, c.type);
    screen.input->SetText(c.typed);
    EXPECT_EQ(screen.input->Text(), c.kept);
  }
}

TEST_F(InputDialogTest, TheUserNameDialogFiltersOnOneLineAndShowsTheEquippedAvatar) {
  auto avatars = std::make_unique<AvatarDouble>();
  avatars->sprite = Platform::UI::BuiltinSprites::Ring();
  // Copied before the move below, which leaves the pointer to the double null. Sharing the sprite
  // also keeps it alive for the comparison after the source is gone.
  const auto sprite = avatars->sprite;
  EquippedAvatarSource::Install(std::move(avatars));
  InputUserNameScreen& screen = Track(InputUserNameScreen::CreateUserNameInputScreen());
  // Read before Set, because Set replaces the sprite with the equipped one.
  const auto authored = screen.avatarDisplay->GetSprite();
  screen.Set("Enter your <b>name</b> to sign your creations!", 4, 15, true, NoteText(), KeyboardType::NamePhonePad, "",
             InputScreen::InputType::USERNAME, LineType::MultiLineNewline);
  // Set was asked for several lines; the user-name dialog overrides that with a single line.
  EXPECT_EQ(screen.input->GetLineType(), LineType::SingleLine);
  EXPECT_EQ(screen.avatarDisplay->GetSprite(), sprite);
  // The filter leaves "Max", three characters against a minimum of four, so length is judged on
  // the filtered text. The five typed characters would have passed.
  screen.input->SetText("Max !");
  EXPECT_EQ(screen.input->Text(), "Max");
  EXPECT_FALSE(ConfirmShown(screen));
  screen.input->SetText("Max_1");
  Press(*screen.confirmButton);
  // Only the first entry is compared, as the destruction of the dialog is noted after it.
  EXPECT_EQ(answers.front(), "Max_1");

  EquippedAvatarSource::Install(nullptr);
  InputUserNameScreen& plain = Track(InputUserNameScreen::CreateUserNameInputScreen());
  plain.Set("Name?", 4, 15, false, NoteText(), KeyboardType::NamePhonePad, "", InputScreen::InputType::USERNAME,
            LineType::SingleLine);
  // Without a source the dialog keeps the sprite of its template. The value was read from the
  // first dialog, so this relies on both being made from the same template.
  EXPECT_EQ(plain.avatarDisplay->GetSprite(), authored);
}

TEST_F(InputDialogTest, TypedCharactersOutsideTheKindAreRemovedAsTheyAreTyped) {
  // Mouse presses and typed keys reach the field through an event system, which this test has to
  // create itself.
  SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
  InputUserNameScreen& screen = Track(InputUserNameScreen::CreateUserNameInputScreen());
  screen.Set("Name?", 4, 15, true, NoteText(), KeyboardType::NamePhonePad, "", InputScreen::InputType::USERNAME,
             LineType::SingleLine);
  Wait(0.5);  // past the entry effects
  auto& rect = Platform::UI::RectTransform::Of(screen.input->GetSceneObject());
  // The middle of the field is found in its own coordinates and then turned into a screen point,
  // so the click lands wherever the layout puts the field.
  Platform::UI::ScriptedInput::PressMouse(rect.LocalPointToScreen(rect.GetRect().Center()));
  // Press and release each get a frame of their own, so that the input is seen as a full click.
  Frames(1);
  Platform::UI::ScriptedInput::ReleaseMouse();
  Frames(1);
  // Without focus the typed text would go nowhere and the checks below would say nothing about the
  // filter, so the test stops here.
  ASSERT_TRUE(screen.input->IsFocused());
  Platform::UI::ScriptedInput::Type("Jo e!_");
  Frames(1);
  // Six typed characters lose the blank and the "!", which leaves four. That is exactly the
  // minimum, so the confirm button appears.
  EXPECT_EQ(screen.input->Text(), "Joe_");
  EXPECT_TRUE(ConfirmShown(screen));
}

TEST_F(InputDialogTest, AShownTextDialogHasTheKeysWithoutAClickIntoItsField) {
  SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
  InputUserNameScreen& screen = Track(InputUserNameScreen::CreateUserNameInputScreen());
  screen.Set("Name?", 4, 15, true, NoteText(), KeyboardType::NamePhonePad, "", InputScreen::InputType::USERNAME,
             LineType::SingleLine);
  Wait(0.5);
  // No mouse input has been given, so the focus must come from showing the dialog.
  EXPECT_TRUE(screen.input->IsFocused());
  Platform::UI::ScriptedInput::Type("Joe");
  Frames(1);
  EXPECT_EQ(screen.input->Text(), "Joe");
}

TEST_F(InputDialogTest, TheNamedDialogsRefuseTheGenericForms) {
  // The call goes through the derived class, which answers the generic creation with null and a
  // log line of its own.
  EXPECT_EQ(InputProjectNameScreen::CreateInputScreen(InputDialogTemplates::projectNameInputScreen), nullptr);
  EXPECT_EQ(InputUserNameScreen::CreateInputScreen(InputDialogTemplates::userNameInputScreen), nullptr);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.InputProjectNameScreen: Invalid screen type."),
            std::string::npos);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.InputUserNameScreen: Invalid screen type."),
            std::string::npos);

  InputProjectNameScreen& screen = Track(InputProjectNameScreen::CreateProjectNameInputScreen());
  // The handle is taken while the object lives, since the reference must not be used once the
  // object is destroyed. The handle can still be asked about it afterwards.
  const Handle<SceneObject> object(&screen.GetSceneObject());
  // The cast reaches the base form of Set, yet the log line expected below names the derived
  // class, so the refusal has to happen in its override.
  static_cast<InputScreen&>(screen).Set("Name?", 3, 30, true, NoteText(), KeyboardType::ASCIICapable, "Castle",
                                        InputScreen::InputType::LEVELNAME, LineType::SingleLine);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.InputProjectNameScreen: Please do not use this overload "
                           "when trying to input a project name, returning."),
            std::string::npos);
  EXPECT_FALSE(UIHandler::IsUILocked());
  // Read before the next frame, in which the object is destroyed.
  EXPECT_FALSE(screen.GetSceneObject().ActiveSelf());  // nothing stays that nobody can answer
  Frames(1);
  EXPECT_TRUE(object.IsDestroyed());
  // The refusal does not call the text action; the destruction is the only thing noted.
  EXPECT_EQ(answers, (std::vector<std::string>{"destroyed"}));
}

class ProjectNameTest : public InputDialogTest {
protected:
  void SetUp() override {
    InputDialogTest::SetUp();
    // Castle gets the id "B0" and Old Mill "B1". The store is installed after the base set-up and
    // removed by the inherited TearDown.
    ProjectNameSource::Install(std::make_unique<StoreDouble>(std::vector<std::string>{"Castle", "Old Mill"}));
  }
};

TEST_F(ProjectNameTest, AProjectWithAReservedNameOpensEmptyWithTheLengthMessageAndNoConfirm) {
  // The reserved name is dropped from the field, so what gets checked is an empty text. That is
  // why the length message appears and not the one about default names.
  for (const char* reserved : {"My Project", "your first project", "MY PROJECT"}) {
    SCOPED_TRACE(reserved);
    InputProjectNameScreen& screen = OpenProjectName(reserved);
    EXPECT_EQ(screen.input->Text(), "");
    EXPECT_EQ(Requirements(screen), "Must be between 3 and 30 characters long");
    EXPECT_FALSE(ConfirmShown(screen));
    EXPECT_TRUE(UIHandler::IsUILocked());
  }
}

TEST_F(ProjectNameTest, TypedNamesAreCheckedAgainstTheRulesAndTheOtherProjects) {
  struct Case {
    const char* typed;
    const char* requirements;  // "" when accepted
  };
  // Another project's name is refused only in the same letter case, so "castle" passes beside
  // "Castle", while reserved names are refused in any case. The message quotes the trimmed name in
  // the case it was typed. "  ab  " fails with two characters, though it is six long with its
  // blanks.
  const std::vector<Case> cases = {
      {"Castle", "This name already exists, please create another name."},
      {"castle", ""},
      {"Old Mill", ""},  // the project's own name
      {"MY PROJECT", "The default name 'MY PROJECT' is not allowed, please create an new name."},
      {"  your First Project ", "The default name 'your First Project' is not allowed, please create an new name."},
      {"  ab  ", "Must be between 3 and 30 characters long"},
      {"Tower & Moat #2", ""},
  };
  InputProjectNameScreen& screen = OpenProjectName("Old Mill");
  EXPECT_EQ(screen.input->Text(), "Old Mill");
  EXPECT_TRUE(ConfirmShown(screen));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    screen.input->SetText(c.typed);
    EXPECT_EQ(Requirements(screen), c.requirements);
    // Message and confirm button exclude each other: one of the two is visible after every change.
    EXPECT_EQ(ConfirmShown(screen), std::string(c.requirements).empty());
  }
  screen.input->SetText("  Tower  ");
  Press(*screen.confirmButton);
  EXPECT_EQ(answers.front(), "Tower");
}

TEST_F(ProjectNameTest, WithoutOtherProjectsOnlyTheLengthAndTheReservedNamesCount) {
  // Replaces the store from SetUp, so "Castle" no longer clashes with a listed project.
  ProjectNameSource::Install(std::make_unique<StoreDouble>(std::vector<std::string>{}));
  InputProjectNameScreen& screen = OpenProjectName("Castle");
  EXPECT_TRUE(ConfirmShown(screen));
  // Puts the dialog in the state it would have if Set had never given it a project.
  screen.projectMetaData.reset();
  // A value that is not empty shows that the check clears the message and does not merely leave it
  // alone.
  std::string error = "stale";
  EXPECT_FALSE(screen.IsValidInput(error));
  EXPECT_EQ(error, "");
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.InputProjectNameScreen: No project meta data was assigned "
                           "in the set method, returning."),
            std::string::npos);
}

class SliderInputTest : public InputDialogTest {
protected:
  SliderInputScreen& OpenSlider(float start, float minimum, float maximum, bool decimals) {
    SliderInputScreen& screen = Track(SliderInputScreen::CreateStandardScreen(InputDialogTemplates::sliderInputScreen));
    // The action always notes the value with one decimal, whatever the dialog shows, so a whole 7
    // is noted as "7.0".
    screen.Set("How fast?", start, minimum, maximum, true, decimals,
               [this](float value) { answers.push_back(SliderInputScreen::FormatValue(value, true)); });
    return screen;
  }
};

TEST_F(SliderInputTest, TheValueIsRoundedHalfToEvenAndShownWithTheRangeEnds) {
  struct Case {
    float start, minimum, maximum;
    bool decimals;
    const char* value;
    const char* minText;
    const char* maxText;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 0.25 is 2.5 tenths and gives
  // 0.2. Rounding -0.4 must show "0" without a minus sign. For the range 7 to 7 the width is zero,
  // so the position cannot be found by dividing by it.
  const std::vector<Case> cases = {
      {2.5f, 0.0f, 10.0f, false, "2", "0", "10"},     {3.5f, 0.0f, 10.0f, false, "4", "0", "10"},
      {0.25f, 0.0f, 1.0f, true, "0.2", "0.0", "1.0"}, {-0.4f, -1.0f, 1.0f, false, "0", "-1", "1"},
      {7.0f, 7.0f, 7.0f, false, "7", "7", "7"},  // a range without width starts at its minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SliderInputScreen& screen = OpenSlider(c.start, c.minimum, c.maximum, c.decimals);
    EXPECT_EQ(screen.valueText->Text(), c.value);
    EXPECT_EQ(screen.minText->Text(), c.minText);
    EXPECT_EQ(screen.maxText->Text(), c.maxText);
    if (c.minimum == c.maximum) {
      // The slider holds a position from 0 to 1, not the value itself, so a start of 7 sits at 0
      // here.
      EXPECT_EQ(screen.slider->Value(), 0.0f);
    }
  }
}

TEST_F(SliderInputTest, MovingTheSliderSetsTheValueAndConfirmAndCancelAnswerAtOnceAndOnce) {
  SliderInputScreen& screen = OpenSlider(2.0f, 0.0f, 10.0f, false);
  EXPECT_TRUE(UIHandler::IsUILocked());
  // Position 0.68 on a range of 0 to 10 is 6.8, which is rounded to 7.
  screen.slider->SetValue(0.68f);
  EXPECT_EQ(screen.valueText->Text(), "7");
  Press(*screen.confirmButton);
  Press(*screen.cancelButton);
  // "7.0" shows that the action gets the rounded value and not 6.8. The cancel press after it adds
  // nothing.
  EXPECT_EQ(answers, (std::vector<std::string>{"7.0", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());

  answers.clear();
  SliderInputScreen& cancelled = OpenSlider(2.0f, 0.0f, 10.0f, false);
  Press(*cancelled.cancelButton);
  // Cancelling a slider calls no action at all, unlike the text dialog, which answers with an
  // empty optional.
  EXPECT_EQ(answers, (std::vector<std::string>{"destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

}  // namespace
