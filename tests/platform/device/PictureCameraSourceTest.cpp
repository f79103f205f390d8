// A picture file standing in for a camera: one device at the picture's
// size, one upright frame from the frame after the start, and files that
// are not a picture or declare too many pixels refused from their header.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/JpegCodec.h"
#include "platform/device/PermissionProvider.h"
#include "platform/device/PictureCameraSource.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Device::PictureCameraSource;

// A PNG of w x h whose bottom row is red and the rest blue.
std::vector<std::uint8_t> PngBytes(int w, int h) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, not by w * 3, because SDL may pad each row.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < w; ++x) {
      const bool bottom = y == h - 1;  // surfaces run from the top
      row[x * 3 + 0] = bottom ? 255 : 0;
      row[x * 3 + 1] = 0;
      row[x * 3 + 2] = bottom ? 0 : 255;
    }
  }
  // The memory stream cannot grow, so the buffer must hold the whole PNG from the start: the raw
  // pixels plus 4096 bytes for what the format adds. For 6 x 4 that is 72 + 4096 = 4168 bytes.
  std::vector<std::uint8_t> bytes(std::size_t(w) * h * 3 + 4096);
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The last argument 0 leaves the stream open, which the position query below depends on.
  EXPECT_EQ(IMG_SavePNG_RW(surface, out, 0), 0);
  // The write position is the length of the PNG; it must be read before the stream is closed.
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

// Writes picture files into the temporary folder and remembers them, so that TearDown can remove
// them even after a failed assertion.
class PictureCameraSourceTest : public EngineFixture {
protected:
  std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path =
        std::filesystem::temp_directory_path() / ("tamble-picture-camera-" + std::to_string(::getpid()) + "-" + name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    written.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const auto& path : written) std::filesystem::remove(path);
    EngineFixture::TearDown();
  }
  std::vector<std::filesystem::path> written;
};

TEST_F(PictureCameraSourceTest, APngIsOneDeviceAtItsSizeWhoseFrameComesTheFrameAfterTheStart) {
  std::string error;
  auto source = PictureCameraSource::Load(Write("drawing.png", PngBytes(6, 4)), error);
  ASSERT_TRUE(source) << error;
  const auto devices = source->Devices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].resolutions, (std::vector<Platform::Device::CameraResolution>{{6, 4}}));

  // The requested 1280 x 720 has no effect on the stream: it reports the picture's own 6 x 4.
  auto stream = source->Open(devices[0].name, 1280, 720);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Width(), 6);
  EXPECT_EQ(stream->Height(), 4);
  std::vector<std::uint8_t> rgb;
  EXPECT_FALSE(stream->PollFrame(rgb));  // not started
  ASSERT_TRUE(stream->Start());
  // Start alone gives no frame; the frame count has to move on first.
  EXPECT_FALSE(stream->PollFrame(rgb));  // the same frame
  Frames(1);
  ASSERT_TRUE(stream->PollFrame(rgb));
  // Three bytes for each pixel, with no padding between the rows: 6 * 4 * 3 = 72.
  ASSERT_EQ(rgb.size(), 6u * 4u * 3u);
  // The red row is the picture's bottom one and comes first in the buffer, so frames run from the
  // bottom row up, while the SDL surface they were made from runs from the top down.
  EXPECT_EQ((std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 3)), (std::vector<std::uint8_t>{255, 0, 0}));
  EXPECT_EQ((std::vector<std::uint8_t>(rgb.end() - 3, rgb.end())), (std::vector<std::uint8_t>{0, 0, 255}));
  EXPECT_FALSE(stream->PollFrame(rgb));  // one picture, one frame
  // Open accepts just the name that Devices reported, even when the size fits.
  EXPECT_FALSE(source->Open("other", 6, 4));
}

TEST_F(PictureCameraSourceTest, AJpegIsReadToo) {
  // All bytes 255 make an opaque white picture; this test looks at the size, not at the colours.
  std::vector<std::uint8_t> rgba(8 * 8 * 4, 255);
  const auto jpeg = Platform::Device::JpegCodec::Encode(rgba.data(), rgba.size(), 8, 8, 90);
  std::string error;
  auto source = PictureCameraSource::Load(Write("photo.jpg", jpeg), error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->Devices()[0].resolutions.front(), (Platform::Device::CameraResolution{8, 8}));
}

TEST_F(PictureCameraSourceTest, FilesThatAreNoPictureOrDeclareTooManyPixelsAreRefusedWithAReason) {
  // A PNG header declaring 100000 x 100000 pixels and nothing behind it.
  std::vector<std::uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores width and height with the highest byte first, hence the shifts from 24 down to 0:
  // 100000 is 0x000186A0 and becomes 00 01 86 A0.
  for (std::uint32_t side : {100000u, 100000u}) {
    for (int shift : {24, 16, 8, 0}) huge.push_back(static_cast<std::uint8_t>(side >> shift));
  }
  // The header's length field says 13 bytes: eight for the two sides and the first five here. The
  // last four stand in the place of the checksum.
  huge.insert(huge.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
  auto truncated = PngBytes(4, 4);
  // Half the file still begins with the PNG signature, so it is recognised as a PNG and fails
  // later, when it is read.
  truncated.resize(truncated.size() / 2);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Each case names a different reason, so a file refused at the wrong stage fails the test even
  // though Load returned nothing.
  const std::vector<Case> cases = {
      {"huge.png", huge, "too large"},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG picture"},
      {"cut.png", truncated, "not a readable PNG picture"},
      {"cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, "not a readable JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(PictureCameraSource::Load(Write(c.name, c.bytes), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  // A missing file gets its own message, distinct from those about the contents.
  EXPECT_FALSE(PictureCameraSource::Load("/nonexistent/drawing.png", error));
  EXPECT_EQ(error, "cannot read the file");
}

TEST(DesktopPermissionProviderTest, GrantsEverythingAndHasNoSettingsPage) {
  Platform::Device::DesktopPermissionProvider desktop;
  EXPECT_TRUE(desktop.IsCameraAuthorized());
  // The answer is the same for either value of the argument: true here, false in the request
  // below.
  EXPECT_EQ(desktop.CheckStoragePermission(true), Platform::Device::PermissionProvider::kPluginGranted);
  EXPECT_EQ(desktop.RequestStoragePermission(false), Platform::Device::PermissionProvider::kPluginGranted);
  EXPECT_FALSE(desktop.CanOpenSettings());
}

}  // namespace
