// The small widgets drawn headless in their shipped look, compared with the
// reference frame under tests/widgets/reference: a resource card showing
// 2.5, a switch on and one off, and a six-cell dynamic grid.
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/SmallWidgetTemplates.h"
#include "widgets/support/SmallWidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

class SmallWidgetsRenderTest : public SmallWidgetFixture {
protected:
  // The render context is set up after the base fixture and before any widget is built. Its 640 by
  // 360 pixels have the same 16:9 shape as the 1280 by 720 board.
  void SetUp() override {
    SmallWidgetFixture::SetUp();
    UITest::RenderContext(640, 360);
  }
};

TEST_F(SmallWidgetsRenderTest, ResourceCardSwitchesAndGrid) {
  SceneObject& board = Holder("Board", {1280, 720});
  ResourceInterface& card = SmallWidgetTemplates::BuildResourceCard(board, "Resource", "Paint");
  RectTransform::Of(card.GetSceneObject()).Place({0, 0.5f}, {0, 0.5f}, {80, 0}, {180, 200});

  // The switches on a settings panel.
  SceneObject& panel = Platform::UI::Controls::CreatePanel(board, "Panel").GetSceneObject();
  RectTransform::Of(panel).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {-90, 0}, {320, 220});
  ToggleInterface& on = SmallWidgetTemplates::BuildToggle(panel, "Music", "Music");
  // Both switches are 56 high with centres at +50 and -50, so they reach from -78 to +78 and fit
  // into the panel's height of 220, which spans -110 to +110.
  RectTransform::Of(on.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {260, 56});
  ToggleInterface& off = SmallWidgetTemplates::BuildToggle(panel, "Sounds", "Sounds");
  RectTransform::Of(off.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {260, 56});

  GridLayoutDynamicSize& grid = SmallWidgetTemplates::BuildDynamicGrid(board, "Grid", {300, 400});
  RectTransform::Of(grid.GetSceneObject()).Place({1, 0.5f}, {1, 0.5f}, {-80, 0}, {300, 400});
  grid.constraintCount = 2;
  grid.spacing = 10;
  const Platform::UI::Color colors[] = {Platform::UI::Palette::Accent, Platform::UI::Palette::Success,
                                        Platform::UI::Palette::Danger};
  // The colours repeat every three cells, so two cells made one after the other never look alike.
  for (int i = 0; i < 6; ++i) {
    Platform::UI::Controls::CreatePanel(grid.GetSceneObject(), "Cell" + std::to_string(i), colors[i % 3]);
  }
  Wake(board);
  card.SetAssetValue(2.5f);
  on.SetOn(true);
  // Not redundant: SetOn refreshes both graphics even when the state stays the same.
  off.SetOn(false);
  Frames(2);
  // With two cells on the fixed axis, six cells make three lines, and one spacing comes off the
  // height: (400 - 10) / 3 = 130. A wrong layout stops the test here with a number, before the
  // picture is compared.
  ASSERT_NEAR(grid.GridLayout()->CellSize().y, 130.0f, 0.01);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "small_widgets",
                                     RenderTest::SourceDir() / "tests/widgets/reference");
}

}  // namespace
