// A fixture page drawn headless with a spotlight and a hand hint over its
// button, compared with the reference frame under tests/widgets/reference.
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/support/OverlayFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
namespace UI = Platform::UI;

// The base class supplies the canvas, the overlay templates and the clock, and this class adds the
// drawing. The test lays out a page, starts both overlays, runs the clock for a set time and
// compares the drawn frame.
class OverlayRenderTest : public OverlayFixture {
protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    // The drawing surface has the same size as the dispatch area, so layout and picture use the
    // same coordinates.
    UITest::RenderContext(DispatchTest::kWidth, DispatchTest::kHeight);
  }
};

TEST_F(OverlayRenderTest, SpotlightAndHandHintOverAButton) {
  Caller& page = MakeCanvas("Page");
  SceneObject& pageObject = page.GetSceneObject();
  UI::Image& card = UI::Controls::CreatePanel(pageObject, "Card");
  UI::Controls::RoundCorners(card);
  // The card is 420 high. Measured from its top, the title covers 30 to 90, Play 214 to 286 and
  // Back 334 to 390, so nothing overlaps and the spotlight has only Play in it. Moving any of
  // these changes the reference frame.
  RectTransform::Of(card.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 420});
  UI::Label& title = UI::Controls::CreateLabel(card.GetSceneObject(), "Title", "Level 1", UI::Palette::kTitleSize);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {500, 60});
  UI::Button& play = UI::Controls::CreateButton(card.GetSceneObject(), "Play", "Play");
  RectTransform& playRect = RectTransform::Of(play.GetSceneObject());
  playRect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {220, 72});
  UI::Button& back = UI::Controls::CreateButton(card.GetSceneObject(), "Back", "Back");
  RectTransform::Of(back.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 30}, {160, 56});

  auto& spotlight = Make<MaskIndicationInterface>(OverlayTemplates::maskIndication);
  auto& hand = Make<TouchIndicationInterface>(OverlayTemplates::touchIndication);
  hand.rootObj->SetLocalRotation(-20.0f);
  spotlight.Set(playRect, true);
  // The click animation is handed over as the action to do on reaching the button. The lambda
  // holds a reference to the hand, which lives on in the scene for the whole test.
  hand.ToRectTransformAndDoAction(&playRect, [&hand] { hand.PlayClick(); });
  // A fixed running time stops both animations at the same point in every run; another value would
  // give another picture.
  Run(0.7);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "overlay_spotlight_hand",
                                     RenderTest::SourceDir() / "tests/widgets/reference");
}

}  // namespace
