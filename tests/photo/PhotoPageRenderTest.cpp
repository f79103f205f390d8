// The photo pages drawn headless on a phone-shaped screen and compared with
// the reference frames under tests/photo/reference: the origin choice, and
// the take-photo page's live preview of a drawing (the placeholder picture
// on a device without a camera, and a camera that delivers its picture
// turned half round, shown upright).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "photo/support/PhotoPageFixture.h"
#include "platform/device/PictureCameraSource.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PhotoPageRenderTest : public PhotoTest::PhotoPageFixture {
protected:
  void SetUp() override {
    PhotoPageFixture::SetUp();
    Platform::UI::Screen::SetSizeOverride(540, 1080);
  }
  void ExpectMatches(const std::string& name) {
    Frames(40);  // past the entry effects
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/photo/reference");
  }
};

TEST_F(PhotoPageRenderTest, TheOriginChoice) {
  pages.photo->GoTo();
  ExpectMatches("SelectionPhotoOrigin");
}

TEST_F(PhotoPageRenderTest, ThePreviewOfThePlaceholderWithoutACamera) {
  InstallNoCamera();
  EnterTakePhoto();
  ExpectMatches("TakePhotoTab_NoCamera");
}

TEST_F(PhotoPageRenderTest, APreviewOfAFeedTurnedHalfRoundIsUpright) {
  // The placeholder's picture as the camera's, delivered upside down.
  std::string error;
  const auto picture = Platform::Device::PictureCameraSource::Decode(
      ReadFile(RenderTest::SourceDir() / "assets/textures/defaultcamera.png"), error);
  ASSERT_TRUE(picture) << error;
  feed.width = picture->width;
  feed.height = picture->height;
  feed.rotation = 180;
  const auto* rgb = &picture->rgb;
  feed.pixel = [rgb, this](int x, int y) {
    const std::size_t at = (std::size_t(feed.height - 1 - y) * feed.width + (feed.width - 1 - x)) * 3;
    return PhotoTest::Rgb{(*rgb)[at], (*rgb)[at + 1], (*rgb)[at + 2]};
  };
  EnterTakePhoto();
  ExpectMatches("TakePhotoTab_Camera");
}

}  // namespace
