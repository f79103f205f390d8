// The template drawings the classic map-object page offers, drawn here in
// the game's look (ink on squared paper) and shipped as
// assets/templates/<name>.jpg (and the editor tutorial's picture as
// editor_tutorial.jpg): each shipped file must decode to what is
// drawn here. TAMBLE_UPDATE_TEMPLATES=1 writes them again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "photo/pages/TemplateSelectionTab.h"
#include "photo/support/WizardFixture.h"
#include "platform/device/JpegCodec.h"

namespace {

using TambleEngine::GraphicalInterface::Editor::Classic::TemplateSelectionTab;

constexpr int kWidth = 800, kHeight = 600;
struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kPaper{246, 241, 228}, kGrid{205, 218, 236}, kInk{52, 56, 70}, kGround{122, 170, 96},
    kPlatform{92, 140, 200}, kSpike{220, 62, 72}, kPlayer{236, 120, 64};

// Rows from the top while drawing; flipped to the texture layout at the end.
class Sheet {
public:
  Sheet() : pixels(std::size_t(kWidth) * kHeight, kPaper) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (x % 40 == 0 || y % 40 == 0) At(x, y) = kGrid;
      }
    }
  }
  Rgb& At(int x, int y) { return pixels[std::size_t(y) * kWidth + x]; }
  // A filled box with an ink outline, as a felt pen draws it.
  void Block(int x0, int y0, int x1, int y1, Rgb fill) {
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
        const bool edge = x < x0 + 5 || x >= x1 - 5 || y < y0 + 5 || y >= y1 - 5;
        At(x, y) = edge ? kInk : fill;
      }
    }
  }
  void Disc(int cx, int cy, int radius, Rgb fill) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
      for (int x = cx - radius; x <= cx + radius; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const double d = std::hypot(x - cx, y - cy);
        if (d <= radius) At(x, y) = d > radius - 5 ? kInk : fill;
      }
    }
  }
  // Spikes: red triangles pointing up, standing on y.
  void Spikes(int x0, int x1, int y, int height) {
    for (int x = x0; x < x1; ++x) {
      const int phase = (x - x0) % (height);
      const int top = y - height + std::abs(2 * phase - height);
      for (int row = top; row < y; ++row) At(x, row) = row < top + 4 ? kInk : kSpike;
    }
  }
  std::vector<std::uint8_t> Rgba() const {
    std::vector<std::uint8_t> out(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb c = pixels[std::size_t(kHeight - 1 - y) * kWidth + x];
        std::uint8_t* o = &out[(std::size_t(y) * kWidth + x) * 4];
        o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = 255;
      }
    }
    return out;
  }

private:
  std::vector<Rgb> pixels;
};

Sheet Draw(const std::string& name) {
  Sheet sheet;
  if (name == "Hills") {
    sheet.Block(20, 470, 300, 580, kGround);
    sheet.Block(260, 400, 520, 580, kGround);
    sheet.Block(580, 330, 780, 580, kGround);
    sheet.Block(360, 250, 480, 290, kPlatform);
    sheet.Disc(100, 430, 32, kPlayer);
  } else if (name == "Islands") {
    sheet.Block(20, 480, 220, 560, kGround);
    sheet.Block(300, 380, 470, 440, kGround);
    sheet.Block(560, 280, 780, 340, kGround);
    sheet.Spikes(220, 560, 580, 40);
    sheet.Disc(90, 440, 32, kPlayer);
  } else if (name == "EditorTutorial") {
    // The editor tutorial's first map: a plain walk to a raised goal.
    sheet.Block(20, 500, 780, 580, kGround);
    sheet.Block(300, 420, 460, 500, kGround);
    sheet.Block(560, 320, 740, 360, kPlatform);
    sheet.Disc(90, 460, 32, kPlayer);
  } else {  // Tower
    sheet.Block(20, 520, 780, 580, kGround);
    sheet.Block(560, 120, 700, 520, kGround);
    sheet.Block(380, 420, 520, 460, kPlatform);
    sheet.Block(180, 300, 320, 340, kPlatform);
    sheet.Block(380, 180, 520, 220, kPlatform);
    sheet.Spikes(140, 360, 520, 30);
    sheet.Disc(70, 480, 32, kPlayer);
  }
  return sheet;
}

TEST(ShippedTemplatesTest, TheShippedTemplatesAreTheDrawingsMadeHere) {
  const bool update = std::getenv("TAMBLE_UPDATE_TEMPLATES") != nullptr;
  // The template drawings, and the editor tutorial's picture beside them.
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : TemplateSelectionTab::ShippedTemplateNames()) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    files.emplace_back(name, lower);
  }
  files.emplace_back("EditorTutorial", "editor_tutorial");
  for (const auto& [name, lower] : files) {
    SCOPED_TRACE(name);
    const auto path = RenderTest::SourceDir() / "assets/templates" / (lower + ".jpg");
    const auto drawn = Draw(name).Rgba();
    if (update) {
      const auto bytes = Platform::Device::JpegCodec::Encode(drawn.data(), drawn.size(), kWidth, kHeight, 92);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> shipped{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto decoded = Platform::Device::JpegCodec::Decode(shipped.data(), shipped.size());
    ASSERT_TRUE(decoded.has_value()) << path;
    ASSERT_EQ(decoded->width, kWidth);
    ASSERT_EQ(decoded->height, kHeight);
    double difference = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) difference += std::abs(int(drawn[i]) - int(decoded->rgba[i]));
    EXPECT_LT(difference / drawn.size(), 3.0);
  }
}

}  // namespace
