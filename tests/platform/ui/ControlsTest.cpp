// Toolkit controls driven by scripted input: the button's click and its
// tint per state, the toggle, the slider by press and drag.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using UITest::UIFixture;

class ControlsTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    MakeEventSystem();
    canvas_ = &MakeCanvas("Canvas");
  }

  // Places a control's rectangle with its lower-left corner at `at`.
  static void PlaceAt(RectTransform& rect, Vector2 at, Vector2 size) { rect.Place({0, 0}, {0, 0}, at, size); }

  Canvas* canvas_ = nullptr;
};

TEST_F(ControlsTest, ButtonClicksWhileInteractable) {
  Button& button = Controls::CreateButton(canvas_->GetSceneObject(), "Play", "Play");
  PlaceAt(RectTransform::Of(button.GetSceneObject()), {100, 100}, {200, 80});
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });

  Click({150, 140});
  EXPECT_EQ(clicks, 1);
  Click({350, 140});  // beside it
  EXPECT_EQ(clicks, 1);

  button.SetInteractable(false);
  Click({150, 140});
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(true);

  // A canvas group above can switch it off too.
  auto& group = canvas_->GetSceneObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  EXPECT_FALSE(button.IsInteractable());
  Click({150, 140});
  EXPECT_EQ(clicks, 1);
  group.SetInteractable(true);

  button.Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ButtonTintFollowsHoverPressAndDisabled) {
  Button& button = Controls::CreateButton(canvas_->GetSceneObject(), "Play", "Play");
  PlaceAt(RectTransform::Of(button.GetSceneObject()), {100, 100}, {200, 80});
  Graphic& target = *button.TargetGraphic();
  const ColorBlock colors = button.Colors();
  EXPECT_EQ(target.Tint(), colors.normal);

  ScriptedInput::MoveMouse({150, 140});
  Step();
  EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_EQ(target.Tint(), colors.highlighted);
  ScriptedInput::PressMouse({150, 140});
  Step();
  EXPECT_EQ(target.Tint(), colors.pressed);
  ScriptedInput::MoveMouse({400, 400});  // held, but off it
  Step();
  EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Normal);
  ScriptedInput::ReleaseMouse();
  Step();

  // The tint leaves the graphic's own colour alone.
  const Color own = target.GetColor();
  auto& group = canvas_->GetSceneObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  Step();
  EXPECT_EQ(target.Tint(), colors.disabled);
  EXPECT_EQ(target.GetColor(), own);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
  Toggle& toggle = Controls::CreateToggle(canvas_->GetSceneObject(), "Sound", "Sound");
  PlaceAt(RectTransform::Of(toggle.GetSceneObject()), {100, 100}, {300, 50});
  std::vector<bool> changes;
  toggle.OnValueChanged().Add([&](bool on) { changes.push_back(on); });
  Graphic& mark = *toggle.MarkGraphic();
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(mark.Tint().a, 0.0f);

  Click({120, 125});  // on the box
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(mark.Tint().a, 1.0f);
  Click({300, 125});  // on the label, part of the toggle
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  toggle.SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(mark.Tint().a, 1.0f);
}

TEST_F(ControlsTest, SliderFollowsPressesAndDragsAlongItsTrack) {
  Slider& slider = Controls::CreateSlider(canvas_->GetSceneObject(), "Volume");
  // 332 wide: the handle's centre travels 300 px, from x 116 to 416.
  PlaceAt(RectTransform::Of(slider.GetSceneObject()), {100, 100}, {332, 32});
  std::vector<float> values;
  slider.OnValueChanged().Add([&](float v) { values.push_back(v); });

  ScriptedInput::PressMouse({116 + 150, 116});  // the middle of the track
  Step();
  EXPECT_NEAR(slider.Value(), 0.5f, 1e-3f);
  // Dragging needs no threshold on a slider, and goes on beyond the ends.
  ScriptedInput::MoveMouse({116 + 75, 150});
  Step();
  EXPECT_NEAR(slider.Value(), 0.25f, 1e-3f);
  ScriptedInput::MoveMouse({900, 116});
  Step();
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  ScriptedInput::ReleaseMouse();
  Step();
  ASSERT_EQ(values.size(), 3u);

  // The handle sits at the value; the fill ends under it.
  const auto handle = slider.HandleRect()->GetWorldCorners();
  EXPECT_NEAR((handle[0].x + handle[2].x) / 2, 416, 1e-2f);
  EXPECT_NEAR(slider.FillRect()->GetWorldCorners()[2].x, 416, 1e-2f);

  // Pressing the handle off its centre does not make it jump.
  slider.SetValue(0.5f);
  ScriptedInput::PressMouse({266 + 10, 116});
  Step();
  EXPECT_NEAR(slider.Value(), 0.5f, 1e-3f);
  ScriptedInput::MoveMouse({266 + 10 + 30, 116});
  Step();
  EXPECT_NEAR(slider.Value(), 0.6f, 1e-3f);
  ScriptedInput::ReleaseMouse();
  Step();
}

TEST_F(ControlsTest, SliderRangeWholeNumbersAndDirection) {
  Slider& slider = Controls::CreateSlider(canvas_->GetSceneObject(), "Level");
  PlaceAt(RectTransform::Of(slider.GetSceneObject()), {100, 100}, {332, 32});
  slider.SetRange(1, 5);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
  slider.SetValue(99);
  EXPECT_FLOAT_EQ(slider.Value(), 5.0f);

  slider.SetDirection(Slider::Direction::RightToLeft);
  ScriptedInput::PressMouse({116 + 225, 116});  // three quarters from the left
  Step();
  EXPECT_FLOAT_EQ(slider.Value(), 2.0f);  // a quarter from the right end: 1 + 4 * 0.25
  ScriptedInput::ReleaseMouse();
  Step();

  slider.SetInteractable(false);
  ScriptedInput::PressMouse({116, 116});
  Step();
  EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
}

TEST_F(ControlsTest, ScreensBuiltAsTemplatesLayOutAndRespond) {
  Platform::Engine::Templates::Register("Tests/Dialog", [](Platform::Engine::SceneObject& root) {
    Controls::AddCanvas(root, 20);
    Image& panel = Controls::CreatePanel(root, "Panel");
    panel.GetRectTransform().Stretch({100, 100}, {100, 100});
    Button& ok = Controls::CreateButton(panel.GetSceneObject(), "Ok", "OK");
    RectTransform::Of(ok.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 60});
  });
  Platform::Engine::SceneObject* dialog = Platform::Engine::Templates::Instantiate("Tests/Dialog");
  ASSERT_NE(dialog, nullptr);
  Button* ok = dialog->FindChild("Panel/Ok")->GetComponent<Button>();
  int clicks = 0;
  ok->OnClick().Add([&] { ++clicks; });
  // Laid out for 1280 x 720 and scaled to the 800 x 600 screen: the panel
  // lies 100 units inside each edge, the button is centred at its foot.
  const float scale = dialog->GetComponent<Canvas>()->ScaleFactor();
  EXPECT_NEAR(scale, std::exp2((std::log2(800.0f / 1280) + std::log2(600.0f / 720)) / 2), 1e-4f);
  const auto corners = RectTransform::Of(ok->GetSceneObject()).GetWorldCorners();
  EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 400, 1e-3f);
  EXPECT_NEAR(corners[0].y, 120 * scale, 1e-3f);
  EXPECT_NEAR(corners[2].x - corners[0].x, 200 * scale, 1e-3f);
  Click({400, 150 * scale});
  EXPECT_EQ(clicks, 1);
  Platform::Engine::Templates::Unregister("Tests/Dialog");
}

}  // namespace
