// The crop page drawn headless on a phone-shaped screen and compared with
// its reference frame under tests/photo/reference: the placeholder drawing
// picked from the gallery, its top-left handle moved in, the photo shaded
// outside the quad and the bars joining the handles.
#include <gtest/gtest.h>

#include <filesystem>

#include "photo/support/WizardFixture.h"

namespace {

class CropPageRenderTest : public PhotoTest::WizardFixture {};

TEST_F(CropPageRenderTest, TheCropPageShadesThePhotoOutsideTheQuad) {
  const auto drawing = pictures / "drawing.png";
  std::filesystem::copy_file(RenderTest::SourceDir() / "assets/textures/defaultcamera.png", drawing);
  Platform::UI::Screen::SetSizeOverride(540, 1080);
  ToCrop(drawing.string());
  ASSERT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), built.crop);
  Frames(40);  // past the entry effects
  auto& topLeft = *built.crop->CornerAt(CropTab::Corner::ID::TOP_LEFT)->rect;
  const auto c = built.crop->DisplayRect()->GetWorldCorners();
  topLeft.SetPosition({c[0].x + 0.18f * (c[2].x - c[0].x), c[0].y + 0.85f * (c[2].y - c[0].y), 0.0f});
  built.crop->UpdateEdges();
  Frames(2);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "CropTab", RenderTest::SourceDir() / "tests/photo/reference");
}

}  // namespace
