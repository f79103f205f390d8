// The colour-sampling page drawn headless on a phone-shaped screen and
// compared with the reference frames under tests/photo/reference: a drawing
// with its sheet shaded outside the crop, the two layer cards with their
// samples, and the ground layer pulsing at the height of its highlight; and
// the sample box opened over the page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "photo/support/ColorSamplingFixture.h"

namespace {

using namespace PhotoTest;
using namespace TambleEngine;
using Platform::Render::Color32;

// A drawing on paper: a red hill, a blue pond and ink lines, on a sheet that
// lies a little crooked in the photo.
Color32 Drawing(int x, int y) {
  const float u = static_cast<float>(x) / 320.0f;
  const float v = static_cast<float>(y) / 240.0f;
  if (u < 0.06f || u > 0.94f || v < 0.07f || v > 0.93f) return {96, 84, 70, 255};  // the table
  const float hill = 0.35f - 0.25f * std::pow((u - 0.35f) / 0.3f, 2.0f);
  if (v < hill && u > 0.1f && u < 0.62f) return {214, 52, 44, 255};
  const float du = (u - 0.74f) / 0.14f;
  const float dv = (v - 0.3f) / 0.12f;
  if (du * du + dv * dv < 1.0f) return {40, 90, 210, 255};
  if (std::abs(v - 0.62f - 0.08f * std::sin(u * 12.0f)) < 0.012f) return {30, 30, 40, 255};
  return {238, 234, 222, 255};
}

class ColorSamplingRenderTest : public ColorSamplingFixture {
protected:
  void SetUp() override {
    ColorSamplingFixture::SetUp();
    Platform::UI::Screen::SetSizeOverride(540, 1080);
    Edit::Blueprint& drawn = MakeBlueprint(
        std::vector<std::vector<std::pair<float, float>>>{{{0.5f, 0.8f}, {0.2f, 0.5f}}, {{0.3f, 0.2f}, {0.74f, 0.3f}}},
        false, PipelineTest::Paint(320, 240, Drawing));
    tamble->SetCropQuad(std::make_unique<DataType::Quad>(
        DataType::Creator::Vector2(0.08f, 0.1f), DataType::Creator::Vector2(0.06f, 0.9f),
        DataType::Creator::Vector2(0.93f, 0.92f), DataType::Creator::Vector2(0.95f, 0.08f)));
    Enter(drawn);
  }
  void ExpectMatches(const std::string& name) {
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/photo/reference");
  }
};

TEST_F(ColorSamplingRenderTest, TheGroundLayerAtTheHeightOfItsPulse) {
  Frames(20);
  page->SetHighlight(1, 1.0f);
  Frames(25);
  ExpectMatches("ColorSamplingNew_Highlight");
}

TEST_F(ColorSamplingRenderTest, TheSampleBoxOverThePage) {
  Press(CardPoint(0));
  Release(CardPoint(0));
  InitElements();
  Frames(20);
  ASSERT_TRUE(page->GetEditLayerBox().IsOpen());
  ExpectMatches("ColorSamplingNew_Box");
}

}  // namespace
