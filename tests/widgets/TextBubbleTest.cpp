// The speech bubble on the manual clock under the real dispatch: the
// appearance, the typing of terms, endings and rich-text tags, the talk
// bob and sounds, taps, the action button, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/support/ErrorLogCapture.h"
#include "platform/render/Texture2D.h"
#include "shell/utility/UtilityHosts.h"
#include "widgets/ShelfServices.h"
#include "widgets/support/HelperFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

constexpr const char* richTextError =
    "TambleEngine.GraphicalInterface.TextBubbleInterface: Rich text was invalid, make sure all opening and closing "
    "brackets match.";
constexpr const char* unfinishedError =
    "TambleEngine.GraphicalInterface.TextBubbleInterface: Finished but never invoked on-finished-callback.";

// Most tests here share one pattern: Display opens a bubble, UntilTextStarts steps past its
// appearance, and TypedSteps or Run then carries it through the typing. Frames advance only when a
// test asks for them, so times can be added up exactly.
class TextBubbleTest : public HelperFixture {
protected:
  // The label after each frame of a little over a letter, from the text's
  // start until it is fully shown (without repeats).
  static std::vector<std::string> TypedSteps(Bubble& bubble) {
    std::vector<std::string> steps;
    // The cap of 400 frames, about 12.2 s at 0.0305 s each, ends the loop for a text that doesn't
    // finish, leaving the caller's expectations to fail. Only neighbouring repeats are dropped,
    // and the label before the first frame isn't recorded.
    for (int i = 0; i < 400 && !bubble.IsFinishedDisplayingText(); ++i) {
      Frame(0.0305);
      if (steps.empty() || steps.back() != Shown(bubble)) steps.push_back(Shown(bubble));
    }
    return steps;
  }
};

TEST_F(TextBubbleTest, WithoutTextsTheBubbleFinishesAtTheEndOfItsAppearanceAndCloses) {
  FoundationTest::ErrorLogCapture errors;
  int finished = 0;
  Bubble& bubble = Display({}, keeper, [&finished] { ++finished; });
  // The handle tells when the object is really gone. The plain reference must not be used after
  // that, so the later checks read only the handle, the counter and the recorded sounds.
  const Platform::Engine::Handle<Bubble> held(&bubble);
  EXPECT_FALSE(bubble.FinishedEnterAnimating());
  Run(0.15, 0.01);
  EXPECT_EQ(finished, 0);
  // Brings the total to 0.25 s. The appearance therefore ends between 0.15 s and 0.25 s, and by
  // then the callback has run and closing has begun.
  Run(0.1, 0.01);
  EXPECT_EQ(finished, 1);
  // Closing has two stages: the bubble leaves ObjectList at once, while the object itself lives on
  // until its closing is over, which the next 0.5 s cover.
  EXPECT_TRUE(bubble.IsDestroying());
  EXPECT_TRUE(Bubble::ObjectList().empty());
  Run(0.5, 0.01);
  EXPECT_FALSE(held);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(errors.errors.empty());
  EXPECT_EQ(sounds, (std::vector<std::string>{"Enter", "Close"}));
}

TEST_F(TextBubbleTest, ATextIsTheTermsTranslationFollowedByItsEnding) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // The part before the first # is the term and the part up to the next # is its ending. So
  // "greet#b#c" gives "Hello" plus "b" and drops "c", an unknown term stands for itself, and an
  // empty term leaves just the ending.
  const std::vector<Case> cases = {
      {"greet", "Hello"}, {"greet#!", "Hello!"}, {"greet#b#c", "Hellob"}, {"unknown#?", "unknown?"}, {"#only", "only"}};
  for (const Case& c : cases) {
    Bubble& bubble = Display({c.text}, keeper);
    ASSERT_TRUE(UntilTextStarts(bubble)) << c.text;
    TypedSteps(bubble);
    EXPECT_EQ(Shown(bubble), c.shown) << c.text;
  }
}

TEST_F(TextBubbleTest, TagPairsAndLineBreaksAreTypedAsOneStep) {
  struct Case {
    std::string text;
    std::vector<std::string> steps;
  };
  // In the first case "word" isn't typed letter by letter: the label goes from "a" straight to the
  // whole bold pair, then to the "c". A line break has no closing tag and counts as a step of its
  // own.
  const std::vector<Case> cases = {
      {"a<b>word</b>c", {"", "a", "a<b>word</b>", "a<b>word</b>c"}},
      {"a<br>b", {"", "a", "a<br>", "a<br>b"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    // The leading # makes the term empty, so the case's text is typed as it stands, without a
    // translation.
    Bubble& bubble = Display({"#" + c.text}, keeper);
    ASSERT_TRUE(UntilTextStarts(bubble)) << c.text;
    // Starts from the label as typing begins, which TypedSteps doesn't record. A first typed step
    // equal to it is skipped below, so the empty text yields a single empty step.
    std::vector<std::string> steps{Shown(bubble)};
    for (const std::string& step : TypedSteps(bubble)) {
      if (step != steps.back()) steps.push_back(step);
    }
    EXPECT_EQ(steps, c.steps) << c.text;
  }
}

TEST_F(TextBubbleTest, AnUnclosedTagLogsTheRichTextErrorAndShowsTheWholeText) {
  FoundationTest::ErrorLogCapture errors;
  Bubble& bubble = Display({"#ab<b"}, keeper);
  ASSERT_TRUE(UntilTextStarts(bubble));
  const std::vector<std::string> steps = TypedSteps(bubble);
  EXPECT_EQ(steps.back(), "ab<b");
  // The broken tag isn't typed character by character: the label doesn't stop at "ab<" on its way
  // to the whole text. The error is logged once, not once per remaining letter.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "ab<"), 0);
  EXPECT_EQ(errors.errors, std::vector<std::string>{richTextError});
}

TEST_F(TextBubbleTest, WithTheDefaultIntervalTheBobPlaysAfterEverySeventhLetter) {
  Bubble& bubble = Display({"#abcdefghijklmnopqrstuvw"}, keeper);
  // The positions expected below, 7, 14 and 21, hold only for this default. The text has 23
  // letters, so two are still typed after the third bob.
  ASSERT_EQ(bubble.talkAnimationEveryXLetter, 7);
  ASSERT_TRUE(UntilTextStarts(bubble));
  std::vector<std::size_t> bobbedAt;
  int bobs = bubble.TalkAnimationCount();
  while (!bubble.IsFinishedDisplayingText()) {
    Frame(0.0305);
    // The label's size is the number of letters typed, since the text is plain ASCII without tags.
    // A change in the count during a frame is booked to the letter that frame brought.
    if (bubble.TalkAnimationCount() != bobs) bobbedAt.push_back(Shown(bubble).size());
    bobs = bubble.TalkAnimationCount();
  }
  EXPECT_EQ(bobbedAt, (std::vector<std::size_t>{7, 14, 21}));
  // The pose is back at rest once the text is out.
  EXPECT_EQ(bubble.characterRoot->LocalScale(), bubble.characterRootStartScale);
  EXPECT_EQ(bubble.characterRoot->LocalRotation(), 0.0f);
}

TEST_F(TextBubbleTest, IntervalsBelowOneCountAsOne) {
  // A copy, so that changing the interval leaves the keeper shared by the fixture as it was.
  auto speaker = std::make_shared<Character>(*keeper);
  speaker->audioTalkFeedbackEveryXLetter = 0;
  Bubble& bubble = Display({"#abcd"}, speaker);
  // Set after Display but before the typing starts, which is early enough to apply to the first
  // letter.
  bubble.talkAnimationEveryXLetter = 0;
  ASSERT_TRUE(UntilTextStarts(bubble));
  // Drops what was heard during the appearance and the talk sound that comes as the typing starts,
  // so four letters at an interval of one give exactly four.
  sounds.clear();
  TypedSteps(bubble);
  EXPECT_EQ(Shown(bubble), "abcd");
  EXPECT_EQ(bubble.TalkAnimationCount(), 4);
  // One a letter (the one as the typing starts came before).
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Talk"), 4);
}

TEST_F(TextBubbleTest, OverManyLinesEveryEntryOfTheTalkListPlays) {
  auto speaker = std::make_shared<Character>(*keeper);
  speaker->audioTalkFeedbackClipNames = {"TalkA", "TalkB", "TalkC"};
  speaker->audioTalkFeedbackEveryXLetter = 1;
  // Thirty letters with a sound at every letter give each of the three clips many chances to be
  // picked. The test asks only that each was heard, not in which order.
  Bubble& bubble = Display({"#abcdefghij", "#klmnopqrst", "#uvwxyzabcd"}, speaker);
  for (int line = 0; line < 3; ++line) {
    ASSERT_TRUE(UntilTextStarts(bubble));
    TypedSteps(bubble);
    // Waits out the minimum display time; a tap that came sooner would leave the bubble on the
    // same line.
    Run(0.25, 0.01);
    QuickTap();
  }
  const std::set<std::string> played(sounds.begin(), sounds.end());
  EXPECT_TRUE(played.contains("TalkA") && played.contains("TalkB") && played.contains("TalkC"));
}

TEST_F(TextBubbleTest, TapsCompleteTheTextAfterATenthAndMoveOnAfterTheMinimumDisplayTime) {
  Bubble& bubble = Display({"#abcdefghijklmnopqrstuvwxyz", "#second"}, keeper);
  ASSERT_TRUE(UntilTextStarts(bubble));
  // Kept to compare by identity: the bubble has moved on once its current dialog is a different
  // object.
  const Bubble::DialogRef first = bubble.CurrentDialog();
  // A quick tap takes 0.02 s, so the four taps end at 0.02, 0.14, 0.16 and 0.23 s. The first falls
  // short of the tenth of a second, the second completes the text, the third is too early to move
  // on and the fourth isn't.
  QuickTap();  // 0.02 s after the start
  EXPECT_FALSE(bubble.IsFinishedDisplayingText());
  Run(0.1, 0.01);
  QuickTap();  // 0.14 s: the text is shown whole
  EXPECT_TRUE(bubble.IsFinishedDisplayingText());
  EXPECT_EQ(Shown(bubble), "abcdefghijklmnopqrstuvwxyz");
  QuickTap();  // 0.16 s: too early to move on
  EXPECT_EQ(bubble.CurrentDialog(), first);
  Run(0.05, 0.01);
  QuickTap();  // 0.23 s
  EXPECT_NE(bubble.CurrentDialog(), first);
  // The second line has left the queue because it is now the current dialog.
  EXPECT_EQ(bubble.QueuedCount(), 0u);
}

TEST_F(TextBubbleTest, TapsDuringTheAppearanceOrWhileTheActionButtonShowsAreIgnored) {
  Bubble& bubble = Display({"#abcdefghijkl"}, keeper);
  // Neither tap is stored up for later: no burst is counted and the text still starts from its
  // beginning, unfinished.
  QuickTap();
  QuickTap();
  EXPECT_EQ(bursts, 0);
  ASSERT_TRUE(UntilTextStarts(bubble));
  EXPECT_FALSE(bubble.IsFinishedDisplayingText());

  int pressed = 0;
  // The dialog is given the address of this local, so the button has to outlive the bubble's use
  // of it.
  const Bubble::EventButton button("Do it", [&pressed] { ++pressed; });
  std::vector<Bubble::DialogRef> dialogs{
      std::make_shared<Bubble::Dialog>("ask", "", Bubble::Action{}, Bubble::Action{}, &button, 0.2f)};
  Run(0.3, 0.01);  // past the first text's minimum display time
  bubble.Set(keeper, dialogs, true, {});
  // Set doesn't make the new dialog current at once, so this steps for up to 1 s until it is.
  for (int i = 0; i < 100 && bubble.CurrentDialog() != dialogs.front(); ++i) Frame(0.01);
  ASSERT_EQ(bubble.CurrentDialog(), dialogs.front());
  TypedSteps(bubble);
  ASSERT_TRUE(bubble.clickButton->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(bubble.clickButton->Text(), "Do it");
  const int before = bursts;
  // Longer than the wait after which a tap moves on elsewhere in these tests, so it is the visible
  // button, not the timing, that makes the tap do nothing.
  Run(0.3, 0.01);
  QuickTap({40.0f, 560.0f});
  EXPECT_EQ(bursts, before);
  EXPECT_FALSE(bubble.Finished());
  bubble.clickButton->TriggerClickEvent();
  EXPECT_EQ(pressed, 1);
}

TEST_F(TextBubbleTest, ASecondDialogClosesTheFirstWhichRunsItsCallbackOnceWithTheError) {
  FoundationTest::ErrorLogCapture errors;
  int firstFinished = 0;
  Bubble& first = Display({"greet"}, keeper, [&firstFinished] { ++firstFinished; });
  const Platform::Engine::Handle<Bubble> held(&first);
  ASSERT_TRUE(UntilTextStarts(first));
  // No frame runs between this call and the checks after it: the first bubble's callback, its
  // error and its removal from the list all happen within Display.
  Bubble& second = Display({"bye"}, keeper);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(firstFinished, 1);
  EXPECT_EQ(errors.errors, std::vector<std::string>{unfinishedError});
  EXPECT_EQ(Bubble::ObjectList().size(), 1u);
  // Closing a closing bubble changes nothing.
  EXPECT_FALSE(first.DestroyInterface());
  Run(0.5, 0.01);
  EXPECT_FALSE(held);
  EXPECT_EQ(firstFinished, 1);
}

TEST_F(TextBubbleTest, ABubbleClosedInMidTextTypesNoFurtherAndKeepsItsBlockersDown) {
  Bubble& bubble = Display({"#abcdefghijklmnopqrstuvwxyz"}, keeper);
  const Platform::Engine::Handle<Bubble> held(&bubble);
  ASSERT_TRUE(UntilTextStarts(bubble));
  int typed = 0;
  // Attached to the running dialog, so it would count if the typing went on to its end after the
  // close.
  bubble.CurrentDialog()->callbackFinishedText = [&typed] { ++typed; };
  Run(0.1, 0.01);
  const std::string partial = Shown(bubble);
  UIHelper::DestroyAllHelperObjects();  // a page move
  Run(0.3, 0.01);
  // The closing bubble must still exist here for its label and blockers to be read. 0.3 s is short
  // enough for that, while the other tests find it gone after 0.5 s.
  ASSERT_TRUE(held);
  EXPECT_EQ(Shown(bubble), partial);
  EXPECT_EQ(typed, 0);
  EXPECT_FALSE(bubble.continueRaycastBlocker->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(bubble.raycastBlocker->GetSceneObject().ActiveSelf());
}

TEST_F(TextBubbleTest, ABubbleClosingAsTheSceneChangesIsStillDestroyed) {
  Bubble& bubble = Display({"greet"}, keeper);
  const Platform::Engine::Handle<Bubble> held(&bubble);
  ASSERT_TRUE(UntilTextStarts(bubble));
  EXPECT_TRUE(bubble.DestroyInterface());
  // A scene load stops every routine of the UI utility's host.
  Utility::UtilityHost()->StopAllRoutines();
  // Had the destruction been waiting in a routine of that host, it would have been lost with the
  // others and the handle would still be valid.
  Run(0.5, 0.01);
  EXPECT_FALSE(held);
}

}  // namespace

namespace {

using namespace TambleEngine::GraphicalInterface;

class ShelfBubbleTest : public HelperFixture {};

TEST_F(ShelfBubbleTest, ALockedCardSpeaksThroughTheKeepersResourceBubbleWithItsPicture) {
  // Twice as wide as high, so the fitter's expected aspect ratio is 200 / 100 = 2.
  auto picture = std::make_shared<Platform::Render::Texture2D>(200, 100);
  ShelfServices::Current().DisplayDialog("ask", CharacterHandler::workshopKeeper,
                                         ShelfServices::BubblePosition::BottomLeft, picture,
                                         ShelfServices::BubbleType::RESOURCE);
  ASSERT_EQ(Bubble::ObjectList().size(), 1u);
  Bubble& bubble = *Bubble::ObjectList().front();
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves room for a suffix on the object's name.
  EXPECT_EQ(bubble.GetSceneObject().Name().rfind("TextBubbleResourceBottomLeft", 0), 0u);
  EXPECT_EQ(bubble.CurrentCharacter(), CharacterHandler::DefaultWorkshopKeeper());
  EXPECT_EQ(bubble.characterNameText->Text(), "Workshop Keeper");
  ASSERT_NE(bubble.visualDisplayImage, nullptr);
  EXPECT_EQ(bubble.visualDisplayImage->GetTexture(), picture);
  EXPECT_TRUE(bubble.visualDisplayImage->GetSceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(bubble.visualDisplayFitter->AspectRatio(), 2.0f);
  ASSERT_TRUE(UntilTextStarts(bubble));
  Run(0.5, 0.01);
  EXPECT_EQ(Shown(bubble), "Ready?");
}

TEST_F(ShelfBubbleTest, AnUnknownSpeakerIsReportedAndNoBubbleOpens) {
  FoundationTest::ErrorLogCapture errors;
  EXPECT_THROW(CharacterHandler::GetCharacter("Nobody"), std::runtime_error);
  ShelfServices::Current().DisplayDialog("ask", "Nobody", ShelfServices::BubblePosition::BottomLeft, nullptr,
                                         ShelfServices::BubbleType::DEFAULT);
  const std::string logged =
      "TambleEngine.GraphicalInterface.CharacterHandler: Couldn't find character in dictionary. Nobody";
  // Logged twice because there are two lookups: the direct one, whose exception reaches the test,
  // and the one inside DisplayDialog, which reports the error but lets nothing escape.
  EXPECT_EQ(errors.errors, (std::vector<std::string>{logged, logged}));
  EXPECT_TRUE(Bubble::ObjectList().empty());
  // Gives a bubble opened by mistake the time to make its entry sound.
  Run(0.5, 0.01);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
