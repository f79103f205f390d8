// The toolkit control wrappers' feel (hover shrink, click sound, dimmed
// disabled field, deselect on regained focus) and the two-state button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/SceneObject.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/widget_bases/NativeButtonInterface.h"
#include "shell/widget_bases/NativeInputFieldInterface.h"
#include "shell/widget_bases/OnOffBtn.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using Platform::UI::Color;
using Platform::UI::Vector3;

// Stands in for a drawn graphic and keeps what the control sets. The starting alpha of 0.5 differs
// from both 0.3 and 1.0, so a test can tell a replaced alpha from a kept or multiplied one.
class FakeGraphic final : public ScalableGraphic {
public:
  Vector3 scale{1.0f, 1.0f, 1.0f};
  Color color{0.2f, 0.4f, 0.6f, 0.5f};
  void SetLocalScale(Vector3 value) override { scale = value; }
  Color GetColor() const override { return color; }
  void SetColor(Color value) override { color = value; }
};

// Writes into a list owned by the fixture, so the player must be removed before that list is
// destroyed.
class RecordingSounds final : public MenuSoundPlayer {
public:
  explicit RecordingSounds(std::vector<std::string>& initialPlayed) : played(initialPlayed) {}
  std::vector<std::string>& played;
  void PlayMenuSound(const std::string& name) override { played.push_back(name); }
};

class NativeControlsTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(played));
  }
  void TearDown() override {
    // Drops the recorder while the list it refers to still exists.
    MenuSoundPlayer::Install(nullptr);
    ShellFixture::TearDown();
  }

  // Every control made here shares the fixture's one graphic, so a second control in the same test
  // starts from the scale and colour the first one left.
  template <class Control>
  Control& Make() {
    Control& control = SceneObject::Create("control")->AddComponent<Control>();
    control.targetGraphic = &graphic;
    return control;
  }

  std::vector<std::string> played;
  FakeGraphic graphic, child;
};

TEST_F(NativeControlsTest, TheHoverShrinkFollowsTheClickForce) {
  struct Case {
    float force;
    float scale;
  };
  // The scale is 1 - 0.2 * force: force 1 gives 0.8, force 0 leaves the size alone and force 2
  // gives 0.6. Only x and y shrink.
  for (const Case c : {Case{1.0f, 0.8f}, Case{0.0f, 1.0f}, Case{2.0f, 0.6f}}) {
    auto& button = Make<NativeButtonInterface>();
    button.clickForce = c.force;
    button.OnPointerEnter();
    EXPECT_FLOAT_EQ(graphic.scale.x, c.scale) << c.force;
    EXPECT_FLOAT_EQ(graphic.scale.y, c.scale) << c.force;
    EXPECT_EQ(graphic.scale.z, 1.0f);
    button.OnPointerExit();
    EXPECT_EQ(graphic.scale, (Vector3{1.0f, 1.0f, 1.0f}));
  }
  auto& field = Make<NativeInputFieldInterface>();
  field.OnPointerEnter();
  // The field's default shrink is milder than the button's, 0.12 instead of 0.2.
  EXPECT_FLOAT_EQ(graphic.scale.x, 0.88f);
}

TEST_F(NativeControlsTest, ChildrenShrinkOnlyWhenAskedAndPresent) {
  auto& button = Make<NativeButtonInterface>();
  button.OnPointerEnter();  // children absent
  // The null entry must be skipped without keeping the real child from shrinking.
  button.children = std::vector<ScalableGraphic*>{&child, nullptr};
  button.OnPointerEnter();
  EXPECT_FLOAT_EQ(child.scale.x, 0.8f);
  auto& field = Make<NativeInputFieldInterface>();
  // The button left the child at 0.8, so it is put back to full size before the field is tried.
  child.scale = {1.0f, 1.0f, 1.0f};
  // A field given children still leaves them at full size by default, unlike the button.
  field.children = std::vector<ScalableGraphic*>{&child};
  field.OnPointerEnter();
  EXPECT_EQ(child.scale, (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(NativeControlsTest, EveryClickPlaysTheSoundRestoresTheSizeAndKeepsOtherListeners) {
  auto& button = Make<NativeButtonInterface>();
  int other = 0;
  button.OnClick().Add([&other] { ++other; });
  button.OnPointerEnter();
  button.Press();
  // The second press comes without a new pointer enter and still sounds and reaches the added
  // listener.
  button.Press();
  EXPECT_EQ(played, (std::vector<std::string>{"UI_Click", "UI_Click"}));
  EXPECT_EQ(other, 2);
  // The press alone restores the size, as no pointer exit was sent.
  EXPECT_EQ(graphic.scale, (Vector3{1.0f, 1.0f, 1.0f}));
  // Clearing the sound name silences the press, so the count stays at 2.
  button.onClickSound.clear();
  button.Press();
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(NativeControlsTest, ADisabledFieldKeepsItsColourAtThirtyPercentAndComesBackAtFullOpacity) {
  auto& field = Make<NativeInputFieldInterface>();
  field.SetInteractable(false);
  EXPECT_FALSE(field.Enabled());
  // Only the alpha changes, from 0.5 to a fixed 0.3. Red, green and blue stay as they were.
  EXPECT_EQ(graphic.color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
  field.SetInteractable(true);
  EXPECT_TRUE(field.Enabled());
  // Enabling sets the alpha to 1.0 and does not bring back the 0.5 it had before.
  EXPECT_EQ(graphic.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(NativeControlsTest, SelectingAndLeavingTheFieldBothSound) {
  auto& field = Make<NativeInputFieldInterface>();
  field.OnSelect();
  EXPECT_TRUE(field.IsSelected());
  field.OnDeselect();
  EXPECT_FALSE(field.IsSelected());
  EXPECT_EQ(played, (std::vector<std::string>{"UI_Click", "UI_Click"}));
}

// Three conditions must hold for the deselect: the page handler is initialised, the focus is
// gained and not lost, and the field is enabled. Each is missing once below.
TEST_F(NativeControlsTest, RegainedFocusDeselectsAnEnabledFieldOnceTheUIHandlerIsInitialised) {
  auto& field = Make<NativeInputFieldInterface>();
  field.OnSelect();
  // Before the handler is initialised a focus gain leaves the selection alone.
  Platform::Engine::FrameDriver::NotifyApplicationFocus(true);
  EXPECT_TRUE(field.IsSelected());
  pages->Initialize({});
  Platform::Engine::FrameDriver::NotifyApplicationFocus(false);
  EXPECT_TRUE(field.IsSelected());
  Platform::Engine::FrameDriver::NotifyApplicationFocus(true);
  EXPECT_FALSE(field.IsSelected());
  field.OnSelect();
  // Disabling does not deselect the field by itself, and the focus gain that follows passes over
  // it.
  field.SetInteractable(false);
  Platform::Engine::FrameDriver::NotifyApplicationFocus(true);
  EXPECT_TRUE(field.IsSelected());
}

// A clip started here keeps playing until the test clears the flag, so the test decides when the
// button accepts clicks again.
class FakeClips final : public OnOffBtn::Clips {
public:
  bool playing = false;
  std::vector<std::string> played;
  bool IsPlaying() const override { return playing; }
  void Play(const std::string& name) override {
    played.push_back(name);
    playing = true;
  }
};

TEST_F(NativeControlsTest, TheTwoStateButtonTogglesOncePerClipAndIgnoresClicksDuringIt) {
  FakeClips clips;
  auto& toggle = SceneObject::Create("toggle")->AddComponent<OnOffBtn>();
  toggle.animation = &clips;
  Frames(1);
  EXPECT_FALSE(toggle.IsOn);
  toggle.OnButtonClick();
  // This click arrives while the first clip plays, so it neither toggles the state nor starts a
  // clip.
  toggle.OnButtonClick();
  EXPECT_TRUE(toggle.IsOn);
  // The clip is named after the state the button was in when pressed: off to on plays PressedOff,
  // on to off plays PressedOn.
  EXPECT_EQ(clips.played, std::vector<std::string>{"PressedOff"});
  clips.playing = false;
  toggle.OnButtonClick();
  EXPECT_FALSE(toggle.IsOn);
  EXPECT_EQ(clips.played, (std::vector<std::string>{"PressedOff", "PressedOn"}));
}

// Repeats the scale and colour checks with real images set through SetTargetGraphic, and the scale
// is read from the object's own rect.
TEST_F(NativeControlsTest, TheToolkitControlsScaleAndDimTheirOwnTargetGraphic) {
  using Platform::UI::RectTransform;
  auto& buttonRect = RectTransform::CreateObject("button");
  auto& image = buttonRect.GetSceneObject().AddComponent<Platform::UI::Image>();
  auto& button = buttonRect.GetSceneObject().AddComponent<NativeButtonInterface>();
  button.SetTargetGraphic(&image);
  int clicks = 0;
  button.OnClick().Add([&clicks] { ++clicks; });
  Platform::UI::PointerEventData pointer;
  button.OnPointerEnter(pointer);
  EXPECT_TRUE(button.IsPointerInside());
  EXPECT_FLOAT_EQ(buttonRect.LocalScale().x, 0.8f);
  button.Press();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(played, (std::vector<std::string>{"UI_Click"}));
  // The size is back to full although the pointer is still inside.
  EXPECT_EQ(buttonRect.LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));

  auto& fieldRect = RectTransform::CreateObject("field");
  auto& frame = fieldRect.GetSceneObject().AddComponent<Platform::UI::Image>();
  frame.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
  auto& field = fieldRect.GetSceneObject().AddComponent<NativeInputFieldInterface>();
  field.SetTargetGraphic(&frame);
  field.SetInteractable(false);
  EXPECT_EQ(frame.GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.3f}));
  field.SetInteractable(true);
  EXPECT_EQ(frame.GetColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

}  // namespace
