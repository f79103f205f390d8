// A tab bar of ribbon buttons on a shown page: pressing one tab leaves it at
// rest and tucks every other displayed ribbon in by its force.
#include <gtest/gtest.h>

#include <vector>

#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using ClickType = ButtonInterface::ClickEffect::ClickType;

// The tabs are built by hand on a page's canvas, and the page is shown in SetUp because the
// tucking acts on the ribbons currently displayed.
class RibbonTabsTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    ButtonInterface::ResetForTests();
    page = &AddPage<TestSupport::SettingsPage>("Tabs");
    UIPage* canvas = nullptr;
    // AddPage returns the page object, so its canvas page is looked up by name among the root's
    // children.
    for (std::size_t i = 0; i < rootUIPages->ChildCount(); ++i) {
      if (rootUIPages->Child(i)->Name() == "Tabs") canvas = rootUIPages->Child(i)->GetComponent<UIPage>();
    }
    for (int i = 0; i < 3; ++i) {
      auto& rect = Platform::UI::RectTransform::CreateObject("Tab" + std::to_string(i), &canvas->GetSceneObject());
      // Each tab is 0.3 wide and covers the bottom tenth: tab 2 spans x 0.6 to 0.9 and y 0 to 0.1.
      rect.SetAnchors({0.3f * i, 0.0f}, {0.3f * i + 0.3f, 0.1f});
      rect.GetSceneObject().AddComponent<NonDrawingGraphic>();
      auto& tab = rect.GetSceneObject().AddComponent<ButtonInterface>();
      tab.ClickEffectObject().clickEffect = ClickType::RIBBONVERTICAL;
      tab.ClickEffectObject().clickEffectForce = 0.05f;
      canvas->OwnedItems().emplace_back(&tab);
      tabs.push_back(&tab);
    }
    ASSERT_LT(InitializeUI(), 100);
    page->GoTo();
    Frames(40);  // the move and the tabs' enter transitions
  }

  TestSupport::TestPage* page = nullptr;
  std::vector<ButtonInterface*> tabs;
};

TEST_F(RibbonTabsTest, PressingATabTucksTheOthersInAndLeavesItAtRest) {
  // All three tabs must be on display, or the others would not react to the press.
  ASSERT_EQ(UIHandler::Instance()->CurrentlyDisplayedBaseInterfaceList().size(), 3u);
  tabs[1]->OnPointerUpEvent(false);
  Frames(15);
  EXPECT_NEAR(tabs[1]->GraphicRoot()->AnchorMin().y, 0.0f, 1e-4f);
  EXPECT_NEAR(tabs[0]->GraphicRoot()->AnchorMin().y, 0.05f, 1e-4f);
  // The top edge moves from 0.1 to 0.15, as far as the bottom edge of tab 0 moves, so a ribbon is
  // shifted and not squeezed.
  EXPECT_NEAR(tabs[2]->GraphicRoot()->AnchorMax().y, 0.15f, 1e-4f);
  tabs[0]->OnPointerUpEvent(false);
  Frames(15);
  EXPECT_NEAR(tabs[0]->GraphicRoot()->AnchorMin().y, 0.0f, 1e-4f);
  // The roles swap: tab 1, at rest until now, is tucked in by 0.05 while tab 0 returns to 0.
  EXPECT_NEAR(tabs[1]->GraphicRoot()->AnchorMin().y, 0.05f, 1e-4f);
}

TEST_F(RibbonTabsTest, ATabThatCannotBeSelectedLeavesTheOthersAlone) {
  tabs[1]->SetInteractable(false);
  tabs[1]->SetInteractableFeedback([] {});
  tabs[1]->OnPointerUpEvent(false);
  Frames(15);
  // The refused press moves nothing, so both neighbours stay at their resting edge of 0.
  EXPECT_NEAR(tabs[0]->GraphicRoot()->AnchorMin().y, 0.0f, 1e-4f);
  EXPECT_NEAR(tabs[2]->GraphicRoot()->AnchorMin().y, 0.0f, 1e-4f);
}

}  // namespace
