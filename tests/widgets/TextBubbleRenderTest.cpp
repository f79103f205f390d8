// A speech bubble drawn headless in the middle of typing its text, over a
// fixture page, compared with the reference frame under
// tests/widgets/reference.
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/support/HelperFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
namespace UI = Platform::UI;

// Adds a render context of the dispatch's own width and height to the helper fixture, so the frame
// drawn has the size the input side works with.
class TextBubbleRenderTest : public HelperFixture {
protected:
  void SetUp() override {
    HelperFixture::SetUp();
    UITest::RenderContext(DispatchTest::kWidth, DispatchTest::kHeight);
  }
};

TEST_F(TextBubbleRenderTest, ABubbleInMidText) {
  UI::Canvas& page = UI::Controls::CreateCanvas("Page");
  UI::Image& card = UI::Controls::CreatePanel(page.GetSceneObject(), "Card", UI::Palette::PaperShade);
  RectTransform::Of(card.GetSceneObject()).Stretch({40, 40}, {40, 40});
  UI::Label& title = UI::Controls::CreateLabel(card.GetSceneObject(), "Title", "Workshop", UI::Palette::kTitleSize);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {600, 60});

  // The term has to be registered and its language current before Display asks for it. The bold
  // pair puts a rich-text tag in the compared text.
  Platform::UI::Localization::Instance().AddLanguage(
      testLanguage, {{"tutorial.welcome", "Welcome to the workshop! <b>Draw</b> a level on paper."}});
  Platform::UI::Localization::Instance().SetCurrentLanguage(testLanguage);
  Bubble& bubble = Display({"tutorial.welcome"}, keeper);
  ASSERT_TRUE(UntilTextStarts(bubble, 1.0 / 60.0));
  // Counted from the start of the text, not from Display, so the length of the appearance doesn't
  // shift the compared frame: 0.6 s in steps of 1/60 s is about 36 frames.
  Run(0.6, 1.0 / 60.0);
  // Stops the test before a fully typed bubble can be compared with a mid-text reference.
  ASSERT_FALSE(bubble.IsFinishedDisplayingText());
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "text_bubble_mid_text",
                                     RenderTest::SourceDir() / "tests/widgets/reference");
}

}  // namespace
