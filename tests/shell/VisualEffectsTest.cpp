// The label effects and the timed activation: the texts they give, when
// they act, and the text functions beneath them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "platform/engine/SceneObject.h"
#include "shell/effects/TextEffects.h"
#include "shell/effects/UITextAddDotEffect.h"
#include "shell/effects/UITextLimitLength.h"
#include "shell/effects/UITextRandomize.h"
#include "shell/effects/UITimedActivate.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;

// Checks the text functions on their own first, then the effects that use such texts on live scene
// objects. An effect writes through the label pointer in its `myRIXO` field, and here that is a
// plain string the test can read and change. MakeEffect returns the effect on an inactive object,
// so a test sets the fields first and then activates the object, which starts the effect. Frames
// then drive it, and switching the object off and on shows what an effect keeps between
// activations.
class FakeLabel final : public EffectTextLabel {
public:
  explicit FakeLabel(std::string initialText = "") : text(std::move(initialText)) {}
  std::string text;
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override { text = value; }
};

class VisualEffectsTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
  }

  // An inactive object carrying the effect, to be configured and activated.
  template <class Effect>
  Effect& MakeEffect() {
    SceneObject* object = SceneObject::Create("effect");
    // Switched off before the effect is added, so the effect does not start with its fields still
    // unset.
    object->SetActive(false);
    return object->AddComponent<Effect>();
  }
};

TEST(TextEffectsTest, LimitLengthShortensOnlyTextsLongerThanTheLengthAndTheDots) {
  struct Case {
    const char* text;
    int maxLength, nrDots;
    std::optional<std::string> expected;
  };
  // The limit is maxLength plus nrDots: with 10 and 3, thirteen letters stay and fourteen become
  // ten and the dots. An empty optional means leave the label alone, which differs from the empty
  // text that 0 and 0 give. Length is counted in characters and not bytes: five two-byte letters
  // fit a limit of 5, and six do not.
  for (const Case& c : {Case{"", 10, 3, std::nullopt}, Case{"abcdefghij", 10, 3, std::nullopt},
                        Case{"abcdefghijklm", 10, 3, std::nullopt}, Case{"abcdefghijklmn", 10, 3, "abcdefghij..."},
                        Case{"A very long level name", 10, 3, "A very lon..."}, Case{"abcdef", 2, 1, "ab."},
                        Case{"abc", 0, 0, ""},
                        Case{"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 2, 3, "\xC3\xA4\xC3\xA4..."},
                        Case{"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 2, 3, std::nullopt}}) {
    EXPECT_EQ(TextEffects::LimitLength(c.text, c.maxLength, c.nrDots), c.expected) << c.text;
  }
}

TEST(TextEffectsTest, DotsCycleFromNoneUpToTheMaximumAndBack) {
  std::vector<std::string> shown;
  int dots = 0;
  for (int step = 0; step < 6; ++step) {
    shown.push_back(TextEffects::WithDots("Loading", dots, "."));
    // After three dots the count returns to 0, so step 4 shows the bare text again.
    dots = TextEffects::NextDotCount(dots, 3);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
}

TEST(TextEffectsTest, PickOptionRedrawsAtMostTenTimesAndNeverForASingleOption) {
  int draws = 0;
  const auto alwaysFirst = [&draws] {
    ++draws;
    return 0.0f;
  };
  EXPECT_EQ(TextEffects::PickOption(2, 0, alwaysFirst), 0);
  // Each draw repeats the previous index 0, so the first draw is followed by ten more. Then the
  // repeat is accepted, which keeps the loop from running forever.
  EXPECT_EQ(draws, 11);
  draws = 0;
  EXPECT_EQ(TextEffects::PickOption(1, 0, alwaysFirst), 0);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(TextEffects::PickOption(0, -1, alwaysFirst), std::nullopt);
  // A previous index of -1 matches no option. 0.99999 times 3 is cut down to 2, so a draw close to
  // 1 stays inside the list.
  EXPECT_EQ(TextEffects::PickOption(3, -1, [] { return 0.99999f; }), 2);
}

TEST_F(VisualEffectsTest, LimitLengthShortensTheLabelEveryFrameWhileActive) {
  FakeLabel label("Fourteen chars");
  auto& effect = MakeEffect<UITextLimitLength>();
  effect.myRIXO = &label;
  effect.GetSceneObject().SetActive(true);
  Frames(1);
  // The result has thirteen characters, which is exactly the limit, so running every frame does
  // not shorten it again.
  EXPECT_EQ(label.text, "Fourteen c...");
  label.text = "Thirteen char";
  Frames(1);
  EXPECT_EQ(label.text, "Thirteen char");
  label.text = "Another rather long title";
  Frames(1);
  EXPECT_EQ(label.text, "Another ra...");
}

TEST_F(VisualEffectsTest, LoadingDotsStepEveryThreeFramesFromTheFirstText) {
  FakeLabel label("Loading");
  auto& effect = MakeEffect<UITextAddDotEffect>();
  effect.myRIXO = &label;
  effect.GetSceneObject().SetActive(true);
  std::vector<std::string> shown{label.text};
  // Twelve frames are four steps of three frames, which is one full cycle. Only changes are
  // recorded.
  for (int frame = 0; frame < 12; ++frame) {
    Frames(1);
    if (shown.back() != label.text) shown.push_back(label.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));

  effect.GetSceneObject().SetActive(false);
  label.text = "Saving";
  effect.GetSceneObject().SetActive(true);
  // The base text was kept from the first activation, so the text set in between is overwritten.
  EXPECT_EQ(label.text, "Loading");
}

TEST_F(VisualEffectsTest, RandomCaptionWithAnEmptyListLeavesTheLabelAlone) {
  FakeLabel label("authored");
  auto& effect = MakeEffect<UITextRandomize>();
  effect.myRIXO = &label;
  effect.GetSceneObject().SetActive(true);
  EXPECT_EQ(label.text, "authored");
  EXPECT_EQ(effect.prevIndex, -1);
}

TEST_F(VisualEffectsTest, RandomCaptionShowsTheOnlyOptionOrAlternatesBetweenTwo) {
  // A fixed seed makes the draws the same in each run. Ten redraws can all repeat the previous
  // option, about once in 2048 activations for two options, so unseeded draws could fail now and
  // then.
  TambleEngine::Utility::Random::Seed(12345);
  FakeLabel label;
  auto& single = MakeEffect<UITextRandomize>();
  single.myRIXO = &label;
  single.textOptions = {"only"};
  for (int i = 0; i < 3; ++i) {
    single.GetSceneObject().SetActive(true);
    EXPECT_EQ(label.text, "only");
    single.GetSceneObject().SetActive(false);
  }

  auto& pair = MakeEffect<UITextRandomize>();
  pair.myRIXO = &label;
  pair.textOptions = {"a", "b"};
  std::string previous;
  for (int i = 0; i < 8; ++i) {
    pair.GetSceneObject().SetActive(true);
    // `previous` starts empty, so the first pass always holds. The later ones need the effect to
    // remember its last index while its object is off.
    EXPECT_NE(label.text, previous) << i;
    previous = label.text;
    pair.GetSceneObject().SetActive(false);
  }
}

TEST_F(VisualEffectsTest, TimedActivationCountsFromEachActivation) {
  auto& effect = MakeEffect<UITimedActivate>();
  SceneObject& object = effect.GetSceneObject();
  object.SetActive(true);
  Frames(100);  // 2 s
  EXPECT_TRUE(object.ActiveSelf());
  object.SetActive(false);
  object.SetActive(true);
  // 4.8 s after the first activation but only 2.8 s after the second. The object is still on, so
  // the count began anew. Fifteen more frames bring it to 3.1 s, past the end.
  Frames(140);  // 2.8 s
  EXPECT_TRUE(object.ActiveSelf());
  Frames(15);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(VisualEffectsTest, RenamingHappensOnceAtTheFirstInitialisation) {
  auto& effect = MakeEffect<UITextLimitLength>();
  effect.renameObject = true;
  effect.nameEffect = "Title";
  // DoPlay activates the object, and this first activation is when the name is set.
  effect.DoPlay();
  EXPECT_TRUE(effect.GetSceneObject().ActiveSelf());
  EXPECT_EQ(effect.GetSceneObject().Name(), "VISUALEFFECT_Title");
  effect.nameEffect = "Other";
  effect.GetSceneObject().SetActive(false);
  // Plays again with another name, which has no effect because the renaming is already done.
  effect.DoPlay();
  EXPECT_EQ(effect.GetSceneObject().Name(), "VISUALEFFECT_Title");
}

}  // namespace
