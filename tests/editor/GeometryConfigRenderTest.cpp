// The draw tool drawn headless on a phone-shaped screen mid-edit and
// compared with its reference frame under tests/editor/reference: a drawn
// map whose inked platforms are highlighted, a faint line painted over as
// ground, a smudge erased, and the brush ring with its paint dot under a
// finger that is still down.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/support/UIRenderSupport.h"
#include "support/GeometryConfigFixture.h"

namespace {

using namespace EditorTest;

class GeometryConfigRenderTest : public GeometryConfigFixture {
protected:
  static constexpr int width = 240;
  static constexpr int height = 384;

  // Paper (transparent: not ground) with inked platforms, a faint pencil
  // line and an ink smudge.
  static Color32 Drawing(int x, int y) {
    const Color32 paper{246, 240, 224, 0};
    const Color32 ink{38, 44, 72, 255};
    const auto band = [&](int x0, int x1, int yc, int half) { return x >= x0 && x < x1 && std::abs(y - yc) <= half; };
    // A hill on the ground line.
    const float hill = 60.0f - std::abs(static_cast<float>(x) - 150.0f) * 0.9f;
    if (band(10, 230, 40, 5) || (x > 90 && x < 210 && y > 40 && static_cast<float>(y - 40) < hill)) return ink;
    if (band(30, 110, 170, 4) || band(140, 220, 250, 4) || band(50, 120, 320, 4)) return ink;
    if (band(120, 200, 120, 1)) return {150, 150, 160, 0};  // faint: the photo lost it
    const float dx = static_cast<float>(x) - 60.0f;
    const float dy = static_cast<float>(y) - 240.0f;
    if (dx * dx + dy * dy < 64.0f) return ink;  // a smudge
    return paper;
  }
};

TEST_F(GeometryConfigRenderTest, TheDrawToolShowsHighlightMaskAndBrush) {
  Platform::UI::Screen::SetSizeOverride(540, 1080);
  using namespace TambleEngine;
  tamble = &project.Create<Edit::Tamble>();
  auto layers = PipelineTest::List(PipelineTest::SampleLayer(false, false), PipelineTest::SampleLayer(true, true));
  ASSERT_TRUE(tamble->SetImage(PipelineTest::Paint(width, height, Drawing), std::move(layers), nullptr, 1.0f));
  blueprint = &Edit::Blueprint::CreateBlueprint(project, false, {});
  blueprint->SetResource(tamble, typeid(Play::Tamble));
  Enter();
  const auto st = [](int x, int y) { return Vector2{static_cast<float>(x) / width, static_cast<float>(y) / height}; };
  PhotoStroke(st(122, 120), st(198, 120), 10);
  page->SetMode(GeometryConfigTab::Mode::Erase);
  PhotoStroke(st(52, 236), st(68, 244), 3);
  page->SetMode(GeometryConfigTab::Mode::Paint);
  // A finger down on the photo, past the delay.
  Platform::UI::ScriptedInput::PressMouse(PhotoPoint(st(170, 200)));
  Frames(8);
  Frames(20);  // past the buttons' effects
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "GeometryConfigTab",
                                     RenderTest::SourceDir() / "tests/editor/reference");
  Platform::UI::ScriptedInput::ReleaseMouse(PhotoPoint(st(170, 200)));
  Frames(2);
}

}  // namespace
