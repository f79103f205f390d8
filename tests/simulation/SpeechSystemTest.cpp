// The engine-backed speech system on the speech-bubble component: one
// bubble per object, replaced when it speaks again, dropped when over, and
// only plain, single-line, length-capped text from scripts.
#include <gtest/gtest.h>

#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/SpeechBubble.h"
#include "simulation/Systems/ScriptText.h"
#include "support/EffectFixture.h"

namespace SimulationTest {
namespace {

using Platform::UI::SpeechBubbleManager;
using Speech = Play::Systems::Native::SpeechSystem;

// The limit counts characters, not bytes, and the three dots come on top of it: eight letters with
// a limit of 5 give five letters plus dots, while a text of exactly 5 stays whole.
TEST(ScriptTextTest, OneSafeLineOfAtMostTheGivenCharacters) {
  // 0xC3 opens a two-byte UTF-8 character, but b cannot continue it, so the stray byte is dropped
  // and ab remains. It is appended as a char because a b right after the escape would be read as a
  // further hex digit.
  const std::string broken = std::string("a") + char(0xC3) + "b";
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  // Each control character becomes one space, so the carriage return and tab leave two. The
  // Unicode line separator also becomes a space, while angle-bracket tags stay as literal text.
  const Case cases[] = {
      {"plain", 20, "plain"},
      {"two\nlines\r\tand\x1b[31m", 20, "two lines  and [31m"},
      {"<color=red>forged</color>", 40, "<color=red>forged</color>"},
      {broken, 20, "ab"},
      {"caf\xC3\xA9!", 20, "caf\xC3\xA9!"},
      {"line\xE2\x80\xA8sep", 20, "line sep"},
      {"abcdefgh", 5, "abcde..."},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9..."},
      {"exact", 5, "exact"},
  };
  for (const Case& c : cases) EXPECT_EQ(Play::Systems::ScriptText::Plain(c.text, c.max), c.expected) << c.text;
}

class SpeechSystemTest : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    // The manager has to exist before a test speaks, since Bubbles dereferences its instance
    // unchecked. Objects 7 and 8 are the possible speakers.
    Platform::Engine::SceneObject::Create("Bubbles")->AddComponent<SpeechBubbleManager>();
    Place(7);
    Place(8);
    project->AddActiveScene(*scene);
  }

  Speech& Speaking() { return static_cast<Speech&>(*project->GetSpeechSystem()); }
  SpeechBubbleManager& Bubbles() { return *SpeechBubbleManager::Instance(); }

};

TEST_F(SpeechSystemTest, SpeakingAgainReplacesTheBubble) {
  Speaking().Say(7, "first", 3);
  Speaking().Say(7, "second", 3);
  Speaking().Say(8, "other", 3);
  Frames(1);
  // Three calls leave two entries, with object 7 still first in the list but now showing its
  // second text.
  ASSERT_EQ(Speaking().GetSpeechBubbleList().size(), 2u);
  EXPECT_EQ(Speaking().GetSpeechBubbleList()[0].second->Text(), "second");
  EXPECT_EQ(Speaking().GetSpeechBubbleList()[0].second->Style(), Platform::UI::SpeechBubbleStyle::Serious);
  EXPECT_EQ(Bubbles().Count(), 2u);
}

TEST_F(SpeechSystemTest, AnUnknownSpeakerShowsNothing) {
  Speaking().Say(99, "nobody", 3);
  EXPECT_TRUE(Speaking().GetSpeechBubbleList().empty());
  EXPECT_EQ(Bubbles().Count(), 0u);
}

TEST_F(SpeechSystemTest, AFinishedBubbleLeavesTheListAndTheObjectCanSpeakAgain) {
  Speaking().Say(7, "short", 0.5f);
  Frames(30);
  // The entry is dropped by the system's own Update, once the thirty frames have let the
  // half-second bubble run out.
  Speaking().Update();
  EXPECT_TRUE(Speaking().GetSpeechBubbleList().empty());
  Speaking().Say(7, "again", 1);
  EXPECT_EQ(Speaking().GetSpeechBubbleList().size(), 1u);
}

TEST_F(SpeechSystemTest, ScriptTextIsShownPlainOnOneLineAndCut) {
  Speaking().Say(7, "<b>bold?</b>\nnext", 3);
  EXPECT_EQ(Speaking().GetSpeechBubbleList()[0].second->Text(), "<b>bold?</b> next");
  Speaking().Say(8, std::string(1000, 'x'), 3);
  // The cap applies before the dots are added, so the shown text is three characters longer than
  // maxTextLength.
  EXPECT_EQ(Speaking().GetSpeechBubbleList()[1].second->Text(), std::string(Speech::maxTextLength, 'x') + "...");
}

TEST_F(SpeechSystemTest, ClearRemovesEveryBubble) {
  Speaking().Say(7, "a", 3);
  Speaking().Say(8, "b", 3);
  Speaking().Clear();
  // A frame passes before the manager is counted, so that removed bubbles are gone from it as well
  // as from the system's list.
  Frames(1);
  EXPECT_TRUE(Speaking().GetSpeechBubbleList().empty());
  EXPECT_EQ(Bubbles().Count(), 0u);
}

}  // namespace
}  // namespace SimulationTest
