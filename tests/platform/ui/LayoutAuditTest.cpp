// The layout check over drawn labels: text that its box clips, a word wider
// than its box, text off the screen and text under a later widget are found;
// a label that reads whole, a page behind a dialog's shade, or a label slid
// wholly beyond the screen's edge, is not.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAudit.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;

// Draws labels with known faults at fixed places, runs the layout check over the result and
// compares what it reports. SetUp gives each test one canvas, which MakeLabel fills; a Step must
// come between building the scene and running the check, since it works on what was drawn.
// Problems turns the report into a map from label name to problem, so label names within a test
// have to differ.
class LayoutAuditTest : public UITest::UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    // Every expectation depends on measured text, so a missing font stops the test here instead of
    // showing up as odd layout results.
    ASSERT_TRUE(Label::Fonts().Available());
    root_ = &MakeCanvas("Canvas").GetSceneObject();
  }

  // The box is anchored and pivoted at the lower left, so min is its lower-left corner on the
  // canvas. Wrapping decides which fault a narrow box shows: unwrapped text overflows, while a
  // wrapped long word is broken.
  Label& MakeLabel(const std::string& name, const std::string& text, Vector2 min, Vector2 size, bool wrap = true) {
    auto& rect = RectTransform::CreateObject(name, root_);
    rect.Place({0, 0}, {0, 0}, min, size);
    Label& label = rect.GetSceneObject().AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(24.0f);
    label.SetWordWrap(wrap);
    return label;
  }

  // Problem per label name.
  static std::map<std::string, std::string> Problems() {
    std::map<std::string, std::string> found;
    for (const LayoutProblem& problem : LayoutAudit::Run()) {
      // Keeps what follows the last slash of the path; a path without one is kept whole, as npos +
      // 1 is 0. Only the first problem of a name is stored, because emplace leaves an existing
      // entry alone.
      found.emplace(problem.path.substr(problem.path.rfind('/') + 1), problem.problem);
    }
    return found;
  }

  Platform::Engine::SceneObject* root_ = nullptr;
};

TEST_F(LayoutAuditTest, FindsClippedBrokenOffScreenAndCoveredTextAndNothingElse) {
  MakeLabel("Whole", "Mailbox", {20, 500}, {300, 40});
  MakeLabel("Clipped", "Score the other entries", {20, 440}, {120, 40}, false);
  MakeLabel("Broken", "Supercalifragilisticexpialidocious", {20, 380}, {40, 60});
  MakeLabel("OffScreen", "Entries", {-60, 320}, {200, 40});
  MakeLabel("Covered", "Best runs", {400, 500}, {200, 40});
  // Made after the label, so drawn over it: the panel spans 380 to 680 by 480 to 580 and takes in
  // the label's 400 to 600 by 500 to 540.
  MakeImage(*root_, "Panel", {380, 480}, {300, 100});
  MakeLabel("SlidAway", "Scores", {UITest::kScreenWidth + 40.0f, 320}, {200, 40});
  Step();
  const auto problems = Problems();
  EXPECT_EQ(problems.count("Whole"), 0u);
  EXPECT_EQ(problems.count("SlidAway"), 0u) << "wholly beyond the edge: not on show";
  EXPECT_EQ(problems.count("Panel"), 0u) << "only labels are checked";
  const std::map<std::string, std::string> expected = {{"Clipped", "overflows its box"},
                                                       {"Broken", "breaks a word"},
                                                       {"OffScreen", "off screen"},
                                                       {"Covered", "covered by Canvas/Panel"}};
  for (const auto& [name, problem] : expected) {
    // Ends the test before at() would throw on a missing name.
    ASSERT_EQ(problems.count(name), 1u) << name;
    EXPECT_EQ(problems.at(name), problem) << name;
  }
}

TEST_F(LayoutAuditTest, APageBehindAShadeAndHiddenOrClearTextAreNotChecked) {
  MakeLabel("Hidden", "Score the other entries", {20, 440}, {120, 40}, false).GetSceneObject().SetActive(false);
  Label& clear = MakeLabel("Clear", "Score the other entries", {20, 380}, {120, 40}, false);
  clear.SetColor({1, 1, 1, 0});
  MakeLabel("UnderShade", "Score the other entries", {20, 320}, {120, 40}, false);
  // Sort order 5 puts the dialog over the first canvas, so its full-screen shade hides a label
  // that would otherwise be reported as overflowing.
  Canvas& dialog = MakeCanvas("Dialog", 5);
  MakeImage(dialog.GetSceneObject(), "Shade", {0, 0}, {UITest::kScreenWidth, UITest::kScreenHeight});
  Step();
  EXPECT_TRUE(LayoutAudit::Run().empty());
}

}  // namespace
