// The widget base: the colour rule, the actions waiting on a transition,
// visibility with and without effect, the visibility lock, pointer hits,
// destroy actions and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "shell/support/WidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using ColorState = BaseInterface::ColorState;
using Target = ColorState::ColorTarget;
using Type = BaseInterface::TransitionEffectType;
using Platform::UI::Color;

// Compares channel by channel with a tolerance, because the expected values stand for float sums
// such as 1.0f - 0.4f, which need not equal 0.6f exactly. The checks are non-fatal, so a mismatch
// in red still lets the other channels report.
void ExpectColor(Color expected, Color actual) {
  EXPECT_NEAR(expected.r, actual.r, 1e-5f);
  EXPECT_NEAR(expected.g, actual.g, 1e-5f);
  EXPECT_NEAR(expected.b, actual.b, 1e-5f);
  EXPECT_NEAR(expected.a, actual.a, 1e-5f);
}

class BaseInterfaceTest : public WidgetFixture {};

// One table row: offset, target and alphaMult go into the widget, while image and text are the
// colours its two graphics must show afterwards.
struct ColorCase {
  const char* name;
  Color offset;
  Target target;
  float alphaMult;
  Color image;
  Color text;
};

// The shown colour is base plus offset for the targeted group and the plain base for the other
// one; alphaMult then scales the alpha of both. "greyed" takes the white image from 1.0 to 0.6 and
// leaves the text at its base, while "texts only" takes the text's red from 0.2 to 0.3. Sums are
// not clamped, so 1.0 + 0.5 has to read 1.5.
TEST_F(BaseInterfaceTest, ColourStatesAddTheirOffsetToTheBaseColourOfTheirGroup) {
  const Color text{0.2f, 0.3f, 0.4f, 1.0f};
  const std::vector<ColorCase> cases = {
      {"default", {}, Target::ALL, 1.0f, Color::White(), text},
      {"greyed", {-0.4f, -0.4f, -0.4f, 0.0f}, Target::IMAGESONLY, 1.0f, {0.6f, 0.6f, 0.6f, 1.0f}, text},
      {"pressed", {-0.2f, -0.2f, -0.2f, 0.0f}, Target::IMAGESONLY, 1.0f, {0.8f, 0.8f, 0.8f, 1.0f}, text},
      {"texts only", {0.1f, 0.0f, 0.0f, 0.0f}, Target::TEXTONLY, 1.0f, Color::White(), {0.3f, 0.3f, 0.4f, 1.0f}},
      {"unclamped", {0.5f, 0.5f, 0.5f, 0.0f}, Target::ALL, 1.0f, {1.5f, 1.5f, 1.5f, 1.0f}, {0.7f, 0.8f, 0.9f, 1.0f}},
      {"alpha 0 keeps colours", {-0.4f, -0.4f, -0.4f, 0.0f}, Target::IMAGESONLY, 0.0f, {0.6f, 0.6f, 0.6f, 0.0f},
       text.WithAlpha(0.0f)},
  };
  auto& widget = BuildWidget("Widget", Color::White(), text);
  widget.StartUp();
  widget.Init();
  // The rows share one widget, so they also show that a state starts from the base colour and not
  // from the colour last shown: stacked on "greyed", "pressed" would give 0.4 instead of 0.8.
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.name);
    widget.SetCurrentColorState(ColorState(c.offset, c.target));
    widget.ApplyCurrentColorState(c.alphaMult);
    ExpectColor(c.image, image->GetColor());
    ExpectColor(c.text, label->GetColor());
  }
}

TEST_F(BaseInterfaceTest, AStateGivenGraphicsChangesOnlyThoseAndAStateWithoutResetsEveryGraphicFirst) {
  auto& widget = MakeWidget();
  // The graphics list narrows Target::ALL: the label goes to 0.5 and the image stays white.
  widget.SetCurrentColorState(ColorState({-0.5f, -0.5f, -0.5f, 0.0f}, Target::ALL),
                              BaseInterface::Graphics{{label}});
  ExpectColor(Color::White(), image->GetColor());
  ExpectColor({0.5f, 0.5f, 0.5f, 1.0f}, label->GetColor());
  // Without a list the label is first put back to white and then the image takes the offset, so
  // nothing of the earlier state stays on a graphic the new one doesn't target.
  widget.SetCurrentColorState(ColorState({-0.5f, -0.5f, -0.5f, 0.0f}, Target::IMAGESONLY));
  ExpectColor({0.5f, 0.5f, 0.5f, 1.0f}, image->GetColor());
  ExpectColor(Color::White(), label->GetColor());
  widget.SetCurrentColorState(widget.DefaultColorState());
  ExpectColor(Color::White(), image->GetColor());
  ExpectColor(Color::White(), label->GetColor());
}

TEST_F(BaseInterfaceTest, ColoursSetOutsideATransitionApplyAtOnceAndUnknownGraphicsAreRefused) {
  auto& widget = MakeWidget();
  widget.SetColor({0.1f, 0.2f, 0.3f, 1.0f}, true, image);
  ExpectColor({0.1f, 0.2f, 0.3f, 1.0f}, image->GetColor());
  widget.SetCurrentColorState(ColorState({0.1f, 0.1f, 0.1f, 0.0f}, Target::IMAGESONLY));
  ExpectColor({0.2f, 0.3f, 0.4f, 1.0f}, image->GetColor());  // the new base colour carries the state
  widget.SetColor(Color::Clear(), false, Target::TEXTONLY);
  ExpectColor(Color::Clear(), label->GetColor());

  // Created without a parent, so it lies outside the widget and must keep its white when the
  // widget is asked to colour it.
  auto& stranger = Platform::UI::RectTransform::CreateObject("Stranger").GetSceneObject().AddComponent<Platform::UI::Image>();
  widget.SetColor(Color::Black(), true, &stranger);
  widget.SetColor(Color::Black(), true, static_cast<Target>(7));
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.BaseInterface: Tried setting the color of an graphic "
                           "under: Widget, but the graphic didn't belong to it."),
            std::string::npos);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.BaseInterface: Tried setting color, but invalid color "
                           "target type."),
            std::string::npos);
  ExpectColor(Color::White(), stranger.GetColor());
}

TEST_F(BaseInterfaceTest, WithoutATransitionWaitingActionsRunAtOnceWithNone) {
  auto& widget = MakeWidget();
  std::vector<Type> seen;
  // The action runs inside the registering call, so no frame has to pass before seen is checked.
  // NONE tells it that there was no transition to wait for.
  widget.RegisterOnFinishedTransition([&](Type type) { seen.push_back(type); });
  EXPECT_EQ(seen, std::vector<Type>{Type::NONE});
}

TEST_F(BaseInterfaceTest, ColoursSetDuringATransitionWaitForItsEndPlusOneFrame) {
  auto& widget = MakeWidget();
  widget.ToggleVisibilityWithEffect(true, 0.4f);
  Frames(1);
  widget.SetColor({0.1f, 0.1f, 0.1f, 1.0f}, true, image);
  std::vector<Type> seen;
  long long ranAt = -1;
  widget.RegisterOnFinishedTransition([&](Type type) {
    seen.push_back(type);
    ranAt = Frame();
  });
  long long endedAt = -1;
  // Forty frames of 0.02 s are 0.8 s, twice the length of the effect, which leaves room for the
  // extra frame. endedAt keeps the first frame in which the effect no longer plays; until then the
  // action must not have run, and ranAt has to be exactly one frame later.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    if (endedAt < 0 && !widget.IsPlayingTransitionEffect()) endedAt = Frame();
    if (endedAt < 0) {
      EXPECT_TRUE(seen.empty());
    }
  }
  EXPECT_EQ(seen, std::vector<Type>{Type::ENTER});
  EXPECT_EQ(ranAt, endedAt + 1);
  ExpectColor({0.1f, 0.1f, 0.1f, 1.0f}, image->GetColor());
}

TEST_F(BaseInterfaceTest, ALockedWidgetShownWithEffectCallsBackAtOnceAndStaysInactive) {
  auto& widget = MakeWidget();
  widget.SetLocked(true);
  int calls = 0;
  // The lock stops the show, but the callback still runs before the call returns, so a caller that
  // chains on it isn't left waiting. Under an inactive parent and without force, the callback is
  // dropped instead.
  widget.ToggleVisibilityWithEffect(true, 0.4f, [&] { ++calls; }, true);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(widget.GetActive());
  EXPECT_FALSE(widget.IsPlayingTransitionEffect());
}

TEST_F(BaseInterfaceTest, UnlockingShowsAtOnceEvenUnderAnInactiveParent) {
  auto& widget = MakeWidget();
  widget.SetLocked(true);
  // With the parent off the widget can't be active in the hierarchy, so the checks below look at
  // its own state.
  panel->GetSceneObject().SetActive(false);
  widget.SetLocked(false);
  EXPECT_TRUE(widget.GetActive());
  EXPECT_TRUE(widget.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(image->Enabled());
}

TEST_F(BaseInterfaceTest, AWidgetInactiveInTheHierarchyIgnoresEffectsWithoutForce) {
  auto& widget = MakeWidget();
  panel->GetSceneObject().SetActive(false);
  int calls = 0;
  // Neither call passes the force argument, so both are dropped together with their callbacks, not
  // postponed: 40 frames are 0.8 s, well past the 0.4 s effect. Code that must go on after an
  // effect can't count on the callback here.
  widget.ToggleVisibilityWithEffect(false, 0.4f, [&] { ++calls; });
  widget.ToggleVisibilityWithEffect(true, 0.4f, [&] { ++calls; });
  Frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(widget.IsPlayingTransitionEffect());
}

TEST_F(BaseInterfaceTest, AHiddenWidgetStaysVisibleUntilItsLeaveHasFinished) {
  auto& widget = MakeWidget();
  int calls = 0;
  widget.ToggleVisibilityWithEffect(false, 0.4f, [&] { ++calls; });
  EXPECT_FALSE(image->RaycastTarget());  // no pointer hits while leaving
  Frames(15);                           // 0.3 s of a 0.4 s leave
  EXPECT_TRUE(image->Enabled());
  EXPECT_TRUE(widget.GetSceneObject().ActiveSelf());
  EXPECT_EQ(calls, 0);
  // 25 frames in total make 0.5 s, past the 0.4 s leave, so by now the callback has run and both
  // the image and the object are off.
  Frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(image->Enabled());
  EXPECT_FALSE(widget.GetSceneObject().ActiveSelf());
}

TEST_F(BaseInterfaceTest, AWidgetDestroyedDuringItsLeaveNeverCallsTheCaller) {
  auto& widget = MakeWidget();
  int calls = 0;
  widget.ToggleVisibilityWithEffect(false, 0.4f, [&] { ++calls; });
  // This is 0.1 s into the leave, so the callback is still pending when the widget goes. The 0.8 s
  // that follow would have been enough for it to fire.
  Frames(5);
  EXPECT_TRUE(widget.DestroyInterface());
  Frames(40);
  EXPECT_EQ(calls, 0);
}

TEST_F(BaseInterfaceTest, TheVisibilityLockHidesOnceAndThenLeavesTheGraphicsAlone) {
  auto& widget = MakeWidget();
  widget.SetLockedVisibility(true);
  EXPECT_FALSE(widget.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(image->Enabled());  // the lock keeps the graphics' state
  // Ignored while the lock is on. The same call after unlocking turns the image off, which shows
  // that it was the lock that held it.
  widget.ToggleGraphicsOnly(false);
  EXPECT_TRUE(image->Enabled());
  widget.SetLockedVisibility(false);
  widget.ToggleGraphicsOnly(false);
  EXPECT_FALSE(image->Enabled());
}

TEST_F(BaseInterfaceTest, GraphicsAndPointerHitsFollowTheirStartFlags) {
  auto& widget = BuildWidget();
  auto& hitArea = widget.GetSceneObject().AddComponent<Platform::UI::InvisibleGraphic>();
  widget.AllGraphicImages().clear();
  // The entry is in place before StartUp and Init, so the widget sets itself up with the image's
  // own flags. Showing the widget must then respect them instead of switching every graphic on.
  widget.AllGraphicImages().emplace_back(image, Color::White(), false, true);
  widget.StartUp();
  widget.Init();
  widget.ToggleVisibility(true);
  EXPECT_FALSE(image->Enabled());  // start-disabled stays off
  EXPECT_TRUE(label->Enabled());
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_TRUE(label->RaycastTarget());
  EXPECT_TRUE(hitArea.RaycastTarget());
  // Reaches the invisible graphic as well as the drawn label.
  widget.ToggleColliders(false);
  EXPECT_FALSE(label->RaycastTarget());
  EXPECT_FALSE(hitArea.RaycastTarget());
}

TEST_F(BaseInterfaceTest, DestroyActionsRunOnceInOrderAndASecondDestroyIsRefused) {
  auto& widget = MakeWidget();
  std::vector<int> ran;
  widget.AddOnDestroyCallback([&] { ran.push_back(1); });
  widget.AddOnDestroyCallback([&] { ran.push_back(2); });
  EXPECT_TRUE(widget.DestroyInterface());
  // The refused call must not run the actions again, which is why ran holds just two entries.
  EXPECT_FALSE(widget.DestroyInterface());
  EXPECT_FALSE(widget.CanDestroy());
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // Destruction is complete only after the next frame, so the object can still be addressed here.
  // The handle is taken now because the widget reference may not be used after that frame.
  const Platform::Engine::Handle<SceneObject> object(&widget.GetSceneObject());
  Frames(1);
  EXPECT_TRUE(object.IsDestroyed());
}

TEST_F(BaseInterfaceTest, DeactivatingMidFadeRestoresFullAlphaAndTheRestGeometry) {
  auto& widget = MakeWidget();
  widget.ToggleVisibilityWithEffect(true, 0.4f);
  Frames(4);
  // At 0.08 s of the 0.4 s effect, alpha and scale must both be below 1. Otherwise the checks
  // after SetActive(false) would pass with nothing to restore, so ASSERT ends the test here.
  ASSERT_LT(image->GetColor().a, 1.0f);
  ASSERT_LT(widget.GraphicRoot()->LocalScale().x, 1.0f);
  // The reset happens within this call; no frame runs before the checks.
  widget.SetActive(false);
  ExpectColor(Color::White(), image->GetColor());
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 1.0f);
  EXPECT_TRUE(widget.GraphicRoot()->OffsetMin() == widget.StartGraphicOffsetMin());
}

TEST_F(BaseInterfaceTest, ExcludedObjectsAreShownAndHiddenByTheirObjects) {
  auto& widget = MakeWidget();
  auto& badge = Platform::UI::RectTransform::CreateObject("Badge", &widget.GetSceneObject());
  // The list has to be created before an entry can be added through it. Its entries are switched
  // by the active flag of their object, unlike the image, which is switched by Enabled.
  widget.ExcludedArray().emplace();
  widget.ExcludedArray()->emplace_back(&badge);
  widget.ToggleGraphicsOnly(false);
  EXPECT_FALSE(badge.GetSceneObject().ActiveSelf());
  widget.ToggleGraphicsOnly(true);
  EXPECT_TRUE(badge.GetSceneObject().ActiveSelf());
}

}  // namespace
