// The info bar of the open editor on the manual clock: the rotation dial,
// the lock signs and their timing, the reset on another selection, finding
// the one bar, the frame strips and the colour-channel letters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManager.h"
#include "widgets/VariableManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/ScriptData.h"
#include "editing/ScriptMetaData.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Scripting/VariableInstance.h"
#include "support/OpenEditorFixture.h"

using namespace EditorTest;

namespace {

using Editor::InstanceHandler;
using Editor::InstanceInfoBar;
using Editor::InstanceManager;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;

// Each test starts with an open editor and `bar` set to the bar that the static `Instance()` call
// returns. Tests give their reports through the static functions and read the outcome back through
// this pointer, which the fixture does not own.
class InstanceInfoBarTest : public OpenEditorFixture {
protected:
  void SetUp() override {
    OpenEditorFixture::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the lines
    // below would go on with an editor that did not open.
    if (HasFatalFailure()) return;
    bar = InstanceInfoBar::Instance();
    ASSERT_NE(bar, nullptr);
  }

  // One frame runs before the reference is returned, so a caller attaches an instance that has
  // already been through an update.
  Instance& Placed(const std::string& name, float x) {
    Instance& made = PlaceNew(name, placeable, x, 0, 1, 1);
    Frames(1);
    return made;
  }

  InstanceInfoBar* bar = nullptr;
};

TEST_F(InstanceInfoBarTest, TheDialFillsByTheAngleInItsRangeAndMirrorsForNegativeAngles) {
  struct Case {
    float angle;
    bool isSigned;
    float fill;
    bool mirrored;
  };
  // The fill is the share of a full turn: 90 / 360 = 0.25 and 45 / 360 = 0.125. A signed 270 is
  // expected at 0.25 as well, the 90 degrees left to the full turn, but its mirroring still
  // follows the angle as passed. Positive angles give a negative Y scale; 0 and negative angles do
  // not.
  const Case cases[] = {
      {90, true, 0.25f, true},   {90, false, 0.25f, true}, {270, true, 0.25f, true},
      {-90, true, 0.25f, false}, {0, true, 0, false},      {-45, false, 0.125f, false},
  };
  for (const Case& c : cases) {
    InstanceInfoBar::SetRotationAngle(c.angle, c.isSigned);
    EXPECT_FLOAT_EQ(bar->DialFill(), c.fill) << c.angle << " " << c.isSigned;
    EXPECT_EQ(bar->DialScaleY() < 0, c.mirrored) << c.angle;
  }
}

// The second report comes 0.2 s after the first, and the end time must count from the second.
TEST_F(InstanceInfoBarTest, ALockSignLastsUntilAShortTimeAfterTheLastReport) {
  InstanceHandler::Attach(&Placed("Rock", 0));
  Frames(2);
  InstanceInfoBar::IndicateLockedTranslate("");
  Wait(0.2);
  InstanceInfoBar::IndicateLockedTranslate("");
  // Read straight after the report with no frame in between, so the clock still shows the time at
  // which the report was made.
  const double second = Now();
  // This is 0.44 s after the first report but only 0.24 s after the second.
  Wait(0.24);
  EXPECT_GT(bar->TranslationIndication().iconAlpha, 0.9f) << "still up 0.24 s after the second report";
  EXPECT_FLOAT_EQ(bar->TranslationIndication().textAlpha, 0);
  EXPECT_NEAR(bar->TranslationIndication().untilTime, second + InstanceInfoBar::lockedIndicationTime, 1e-4);
  // Now 0.84 s after the second report. The alpha is compared with a small limit instead of 0,
  // which leaves room for the end of a fade.
  Wait(0.6);
  EXPECT_LT(bar->TranslationIndication().iconAlpha, 0.05f);
}

TEST_F(InstanceInfoBarTest, AReportWithAMessageShowsTheTextAndNoIcon) {
  InstanceHandler::Attach(&Placed("Rock", 0));
  Frames(2);
  InstanceInfoBar::IndicateLockedScale("Too big to scale");
  // The text needs some frames to fade in before its alpha can pass 0.9.
  Wait(0.2);
  EXPECT_EQ(bar->ScaleIndication().text, "Too big to scale");
  EXPECT_GT(bar->ScaleIndication().textAlpha, 0.9f);
  EXPECT_FLOAT_EQ(bar->ScaleIndication().iconAlpha, 0);
  // An empty message keeps the text.
  InstanceInfoBar::IndicateLockedScale("");
  EXPECT_EQ(bar->ScaleIndication().text, "Too big to scale");
}

// Three scripts each declare a channel number; the bar has two labels.
TEST_F(InstanceInfoBarTest, ChannelVariablesFillTheLabelsInOrderAsFarAsTheyGo) {
  auto& blueprint =
      project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
  blueprint.SetName("Switches");
  blueprint.SetTag(placeable);
  auto& behavior = project->Create<TambleEngine::Edit::Behavior>();
  TambleEngine::BinaryCollectionArray none;
  // The layer must exist before scripts can be added to it: its key, -1, is the number that the
  // loop below passes to AddScriptData.
  behavior.Deserialize(TambleEngine::Json::parse(R"({"layers": [{"key": "-1", "layerData": {}}]})"), none,
                       SerializeAttribute::Flag::Edit);
  const std::string channel[] = {"ChannelABC"};
  for (const char* name : {"First", "Second", "Third"}) {
    auto& script = project->Create<TambleEngine::Edit::ScriptData>();
    behavior.AddScriptData(script, -1);
    TambleEngine::Edit::ScriptMetaData::Variables exposed = {
        {"channel", std::make_shared<TambleEngine::Edit::VariableMetaData>("numbervariable")}};
    // The variable reaches the script through the metadata given here, so SetCode has to come
    // before GetVariable, which would otherwise have nothing to return.
    script.SetCode(TambleEngine::Edit::ScriptMetaData(name, false, false, exposed));
    ASSERT_NE(script.GetVariable("channel"), nullptr);
    // The tag marks the number as a channel; the variable's type alone is a plain number variable.
    script.GetVariable("channel")->AddTag(channel);
  }
  blueprint.SetResource(&behavior, typeid(TambleEngine::Play::Behavior));
  // The instance is made last, once the blueprint has its behaviour with all three scripts, so
  // that its variable list holds three entries.
  Instance* made = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                   Editor::InstanceEffectManager::EffectType::SMALL);
  ASSERT_NE(made, nullptr);
  const auto variables = made->GetVariableList()->GetList();
  ASSERT_EQ(variables.size(), 3u);
  for (std::size_t i = 0; i < variables.size(); ++i) {
    variables[i]->SetValue(static_cast<float>(i));  // A, B, C
    variables[i]->SetSharedWithScript(false);
  }
  // Two labels for three variables, set before the selection so that the bar fills these. The
  // third value, C, has no label to go to.
  bar->variableDisplayTextList.assign(2, InstanceInfoBar::Label{});
  InstanceHandler::Attach(made);
  Frames(2);
  // The bar must not add a label for the third variable.
  ASSERT_EQ(bar->variableDisplayTextList.size(), 2u);
  EXPECT_TRUE(bar->variableDisplayTextList[0].shown);
  EXPECT_EQ(bar->variableDisplayTextList[0].text, "A");
  EXPECT_TRUE(bar->variableDisplayTextList[1].shown);
  EXPECT_EQ(bar->variableDisplayTextList[1].text, "B");
}

TEST_F(InstanceInfoBarTest, AnotherSelectionResetsTheSigns) {
  Instance& a = Placed("A", -4);
  Instance& b = Placed("B", 4);
  InstanceHandler::Attach(&a);
  Frames(2);
  InstanceInfoBar::IndicateLockedRotation("Locked");
  Frames(3);
  // Makes sure the sign is visible first; otherwise the checks after the switch would pass without
  // any reset.
  ASSERT_GT(bar->RotationIndication().textAlpha, 0);
  InstanceHandler::Attach(&b);
  Frames(1);
  EXPECT_EQ(bar->CurrentInstance(), &b);
  // Text, alpha and end time are all cleared, so nothing of the sign for the first instance runs
  // on over the second.
  EXPECT_TRUE(bar->RotationIndication().text.empty());
  EXPECT_FLOAT_EQ(bar->RotationIndication().textAlpha, 0);
  EXPECT_FLOAT_EQ(bar->RotationIndication().untilTime, 0);
}

TEST_F(InstanceInfoBarTest, WithoutASelectionTheBarHides) {
  InstanceHandler::Attach(&Placed("Rock", 0));
  Frames(2);
  EXPECT_TRUE(bar->FrameShown());
  EXPECT_TRUE(bar->ButtonsShown());
  InstanceHandler::UnAttach(false);
  Frames(1);
  EXPECT_FALSE(bar->FrameShown());
  EXPECT_FALSE(bar->ButtonsShown());
  EXPECT_EQ(bar->CurrentInstance(), nullptr);
  // The lock is set while nothing is selected and must still hold when the next instance is
  // attached.
  InstanceInfoBar::Locked(true);
  InstanceHandler::Attach(&Placed("Other", 3));
  Frames(2);
  EXPECT_FALSE(bar->FrameShown()) << "a locked bar shows neither frame nor buttons";
  EXPECT_FALSE(bar->ButtonsShown());
  // Clear also lifts the lock, which is static state and would otherwise outlast this selection.
  InstanceInfoBar::Clear();
  EXPECT_FALSE(InstanceInfoBar::Locked());
}

TEST_F(InstanceInfoBarTest, TwoBarsAreReportedAndTheFirstIsUsed) {
  // The second bar hangs below the first one's scene object, so a search finds both, and the outer
  // one must be kept.
  Platform::Engine::SceneObject::Create("SecondInfoBar", &bar->GetSceneObject())->AddComponent<InstanceInfoBar>();
  // The reset makes Init search again now that there are two bars. The capture opens after it, so
  // the count covers the message from Init alone.
  InstanceInfoBar::ResetForTests();
  TestSupport::LogCapture log;
  InstanceInfoBar::Init();
  EXPECT_EQ(log.Count("Found too many InstanceInfoBars in the scene, remove one. Found: 2"), 1u);
  EXPECT_EQ(InstanceInfoBar::Instance(), bar);
}

TEST_F(InstanceInfoBarTest, TheStripsFrameTheShrunkRectangle) {
  const auto strips = InstanceInfoBar::FrameStrips({200, 100, 100, 60});
  // 95 % of 100 x 60 about its centre: x 202.5 to 297.5, y 101.5 to 158.5.
  struct Expect {
    float xMin, yMin, xMax, yMax;
  };
  // The strips come in the order low x, high x, low y, high y, each 13 thick (202.5 - 189.5). The
  // last two run from 189.5 to 310.5 and so cover the corners; the first two span only the height
  // of the shrunk rectangle.
  const Expect expected[] = {
      {189.5f, 101.5f, 202.5f, 158.5f},
      {297.5f, 101.5f, 310.5f, 158.5f},
      {189.5f, 88.5f, 310.5f, 101.5f},
      {189.5f, 158.5f, 310.5f, 171.5f},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& strip = strips[static_cast<std::size_t>(i)];
    EXPECT_NEAR(strip.x, expected[i].xMin, 1e-3f) << i;
    EXPECT_NEAR(strip.y, expected[i].yMin, 1e-3f) << i;
    EXPECT_NEAR(strip.x + strip.width, expected[i].xMax, 1e-3f) << i;
    EXPECT_NEAR(strip.y + strip.height, expected[i].yMax, 1e-3f) << i;
  }
}

TEST(VariableManagerTest, ChannelsAreNormalisedToALetterAndItsColour) {
  struct Case {
    float in;
    float out;
    const char* letter;
    Platform::Render::Color color;
  };
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, while 6.6 becomes 7. Valid
  // channels are 0 to 9, letters A to J; both 10 and -2 end at 0.
  const Case cases[] = {
      {0, 0, "A", {0, 1, 1, 1}},          {3, 3, "D", {1, 0.92156863f, 0.015686275f, 1}},
      {9, 9, "J", {0.2f, 0.8f, 0.8f, 1}}, {10, 0, "A", {0, 1, 1, 1}},
      {-2, 0, "A", {0, 1, 1, 1}},         {2.5f, 2, "C", {1, 0, 0, 1}},
      {3.5f, 4, "E", {0.3f, 0.4f, 1, 1}}, {6.6f, 7, "H", {0.1f, 0.8f, 0.3f, 1}},
  };
  for (const Case& c : cases) {
    // HandleChannelABC rewrites the number it is given, so it works on a copy and the case keeps
    // its input for the messages.
    float value = c.in;
    std::string text;
    Platform::Render::Color color;
    Editor::VariableManager::HandleChannelABC(value, text, color);
    EXPECT_FLOAT_EQ(value, c.out) << c.in;
    EXPECT_EQ(text, c.letter) << c.in;
    EXPECT_FLOAT_EQ(color.r, c.color.r) << c.in;
    EXPECT_FLOAT_EQ(color.g, c.color.g) << c.in;
    EXPECT_FLOAT_EQ(color.b, c.color.b) << c.in;
  }
}

}  // namespace
