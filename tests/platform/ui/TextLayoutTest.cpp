/*
 * Lays out styled text in boxes with real fonts, draws some of the layouts to bitmaps and checks
 * the results. Since glyph sizes come from the font files, many expectations are relations between
 * two layouts, or between a layout and its box, rather than fixed pixel numbers. A test takes
 * settings from Box, changes what it studies and reads the lines, pieces and chosen font size from
 * the layout; the raster tests then look at the alpha and colour of the pixels. The fixture's
 * tests share one font library, while the FontLibrary tests build their own, two of them from
 * folders prepared to lack fonts.
 */
#include "platform/engine/Application.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Platform::UI;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
  // The library is created once for the suite and shared by its tests, so fonts_ is valid only
  // between these two calls.
  static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test measures text without
    // fonts. The first problem is read only if there is one.
    ASSERT_TRUE(fonts_->Available()) << (fonts_->Problems().empty() ? "" : fonts_->Problems().front());
  }

  // Size 20 is the base that later expectations count from; everything not set here keeps its
  // default, word wrap included.
  static TextSettings Box(int width, int height) {
    TextSettings settings;
    settings.width = width;
    settings.height = height;
    settings.fontSize = 20.0f;
    return settings;
  }

  TextLayout Layout(std::string_view markup, const TextSettings& settings) {
    return TextLayouter(*fonts_).Layout(markup, settings);
  }

  static inline FontLibrary* fonts_ = nullptr;
};

constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog again and again";

TEST_F(TextLayoutTest, NarrowerBoxWrapsIntoMoreLines) {
  const TextLayout wide = Layout(kSentence, Box(2000, 400));
  const TextLayout narrow = Layout(kSentence, Box(200, 400));
  EXPECT_EQ(wide.lines.size(), 1u);
  EXPECT_GT(narrow.lines.size(), 2u);
  for (const TextLine& line : narrow.lines) EXPECT_LE(line.width, 200);
  EXPECT_TRUE(narrow.fits);

  // In the same box without wrapping, the sentence stays on one line and runs past the 200 pixels,
  // so fits turns false through width alone.
  TextSettings unwrapped = Box(200, 400);
  unwrapped.wordWrap = false;
  const TextLayout single = Layout(kSentence, unwrapped);
  EXPECT_EQ(single.lines.size(), 1u);
  EXPECT_FALSE(single.fits);
}

TEST_F(TextLayoutTest, LineBreaksAndLongWords) {
  EXPECT_EQ(Layout("one<br>two\nthree", Box(500, 400)).lines.size(), 3u);
  // A word wider than the box is never broken between letters: the text
  // shrinks until the word fits, and keeps the other words on their lines.
  const TextLayout shrunk = Layout("Unpublish it", Box(70, 400));
  ASSERT_EQ(shrunk.lines.size(), 2u);
  EXPECT_EQ(shrunk.pieces.front().text, "Unpublish");
  EXPECT_LT(shrunk.fontSize, 20.0f);
  EXPECT_LE(shrunk.widestWord, 70);
  EXPECT_TRUE(shrunk.fits);
  // Raising minFontSize along with fontSize leaves no room to shrink. Otherwise the layouter would
  // go back to the size found above and the word would fit again.
  TextSettings oneLarger = Box(70, 400);
  oneLarger.fontSize = shrunk.fontSize + 1;
  oneLarger.minFontSize = oneLarger.fontSize;
  EXPECT_GT(Layout("Unpublish it", oneLarger).widestWord, 70) << "the largest size at which the word fits";
  // Below the smallest size the word stays whole and overflows the box.
  const TextLayout whole = Layout("Supercalifragilisticexpialidocious", Box(60, 400));
  ASSERT_EQ(whole.lines.size(), 1u);
  // Box sets no minimum, yet shrinking from 20 ends at 10, where the word is still too wide.
  EXPECT_EQ(whole.fontSize, 10.0f);
  EXPECT_FALSE(whole.fits);
  // Auto-size takes a word's width into the fit as well.
  TextSettings autoSized = Box(70, 400);
  autoSized.autoSize = true;
  autoSized.minFontSize = 6;
  autoSized.maxFontSize = 40;
  const TextLayout fitted = Layout("Report", autoSized);
  EXPECT_EQ(fitted.lines.size(), 1u);
  EXPECT_LE(fitted.contentWidth, 70);
  // A bold part inside a word does not open a break opportunity.
  const TextLayout styled = Layout("ab<b>cd</b>ef gh", Box(500, 400));
  EXPECT_EQ(styled.lines.size(), 1u);
}

TEST_F(TextLayoutTest, LineSpacingSpreadsLines) {
  TextSettings settings = Box(500, 800);
  const TextLayout normal = Layout("a<br>b<br>c", settings);
  settings.lineSpacing = 2.0f;
  const TextLayout spread = Layout("a<br>b<br>c", settings);
  ASSERT_EQ(normal.lines.size(), 3u);
  ASSERT_EQ(spread.lines.size(), 3u);
  // The distance from one top to the next is what the spacing scales, not the height of a line.
  const int normalStep = normal.lines[1].top - normal.lines[0].top;
  const int spreadStep = spread.lines[1].top - spread.lines[0].top;
  // Tops are whole pixels, so rounding can put the doubled step one off.
  EXPECT_NEAR(spreadStep, 2 * normalStep, 1);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
  TextSettings settings = Box(300, 60);
  settings.autoSize = true;
  settings.minFontSize = 8;
  settings.maxFontSize = 60;
  const TextLayout fitted = Layout(kSentence, settings);
  EXPECT_TRUE(fitted.fits);
  EXPECT_GE(fitted.fontSize, 8.0f);
  // Staying under the maximum shows that the box, not maxFontSize, decided the size.
  EXPECT_LT(fitted.fontSize, 60.0f);
  EXPECT_LE(fitted.contentHeight, 60);

  // With auto-size off, the next whole size must overflow, which proves that the fitted size was
  // the largest and not just one that fits.
  TextSettings oneLarger = settings;
  oneLarger.autoSize = false;
  oneLarger.fontSize = fitted.fontSize + 1;
  EXPECT_FALSE(Layout(kSentence, oneLarger).fits);

  // The settings still have auto-size on, with 8 as the minimum, so the range is now 8 to 12.
  settings.maxFontSize = 12;  // the maximum when everything fits
  EXPECT_EQ(Layout("short", settings).fontSize, 12.0f);
  settings.height = 2;  // the minimum when nothing fits
  const TextLayout tooSmall = Layout(kSentence, settings);
  EXPECT_EQ(tooSmall.fontSize, 8.0f);
  EXPECT_FALSE(tooSmall.fits);
}

TEST_F(TextLayoutTest, SizeTagsScaleWithAutoSize) {
  TextSettings settings = Box(400, 400);
  const TextLayout plain = Layout("<size=40>A</size>a", settings);
  ASSERT_EQ(plain.pieces.size(), 2u);
  EXPECT_EQ(plain.pieces[0].pixelSize, 40);
  EXPECT_EQ(plain.pieces[1].pixelSize, 20);
  // Equal limits pin the auto-size at 10, half the base of 20. The tagged 40 is halved with it to
  // 20, so the large letter stays twice the size of the small one.
  settings.autoSize = true;
  settings.minFontSize = 10;
  settings.maxFontSize = 10;
  const TextLayout scaled = Layout("<size=40>A</size>a", settings);
  ASSERT_EQ(scaled.pieces.size(), 2u);
  EXPECT_EQ(scaled.pieces[0].pixelSize, 20);
  EXPECT_EQ(scaled.pieces[1].pixelSize, 10);
}

TEST_F(TextLayoutTest, HugeSizeTagsAreHeldToTheLargestSize) {
  // The signed size is relative: 20 - 500 is -480, which is raised to 1. The first tag is absolute
  // and is cut to the maximum.
  const TextLayout layout = Layout("<size=100000>A</size><size=-500>b</size>", Box(100, 100));
  ASSERT_EQ(layout.pieces.size(), 2u);
  EXPECT_EQ(layout.pieces[0].pixelSize, static_cast<int>(TextLayouter::kMaxPixelSize));
  EXPECT_EQ(layout.pieces[1].pixelSize, 1);
  // Common number parsers accept "nan", so the tag has to be refused explicitly and stay as text.
  EXPECT_EQ(RichText::Parse("<size=nan>x").front().text, "<size=nan>x");
}

TEST_F(TextLayoutTest, AlignmentOffsets) {
  struct Case {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
  };
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top},
      {HorizontalAlignment::Center, VerticalAlignment::Middle},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom},
  };
  for (const Case& c : cases) {
    TextSettings settings = Box(400, 200);
    settings.horizontal = c.horizontal;
    settings.vertical = c.vertical;
    const TextLayout layout = Layout("Hello", settings);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    // The free space comes from the measured text, so the check holds for any font. Centring
    // halves it in whole pixels: 355 free gives an offset of 177.
    const int freeX = 400 - line.width;
    const int freeY = 200 - layout.contentHeight;
    const int expectedX = c.horizontal == HorizontalAlignment::Left ? 0
                          : c.horizontal == HorizontalAlignment::Center ? freeX / 2 : freeX;
    const int expectedY = c.vertical == VerticalAlignment::Top ? 0
                          : c.vertical == VerticalAlignment::Middle ? freeY / 2 : freeY;
    EXPECT_EQ(line.x, expectedX);
    EXPECT_EQ(line.top, expectedY);
    // A piece's x counts from the box, not from its line, so it equals the line's own offset for
    // the first piece.
    EXPECT_EQ(layout.pieces[0].x, expectedX);
  }
}

TEST_F(TextLayoutTest, BoldIsWiderThanRegular) {
  // The box is wide enough for one line in both cases, so contentWidth compares the letters and
  // not where the text wrapped.
  const TextLayout regular = Layout("Wide words", Box(1000, 100));
  const TextLayout bold = Layout("<b>Wide words</b>", Box(1000, 100));
  EXPECT_GT(bold.contentWidth, regular.contentWidth);
}

// Adds up the alpha over x0 to x1 and y0 to y1, with the end values left out. An empty or reversed
// range gives 0, and a full 200 x 100 bitmap at most 5,100,000, well within an int.
int AlphaSum(const TextBitmap& bitmap, int x0, int y0, int x1, int y1) {
  int sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += bitmap.Alpha(x, y);
  }
  return sum;
}

TEST_F(TextLayoutTest, RasterHasInkWhereTheTextIsAndNothingElsewhere) {
  TextSettings settings = Box(200, 100);
  // Centring leaves empty margins on all four sides for the transparency checks below, which allow
  // a pixel or two of slack next to the text.
  settings.horizontal = HorizontalAlignment::Center;
  settings.vertical = VerticalAlignment::Middle;
  settings.color = Color{1, 0, 0, 1};
  const TextLayout layout = Layout("Hi", settings);
  const TextBitmap bitmap = TextRasterizer(*fonts_).Rasterize(layout);
  ASSERT_EQ(bitmap.width, 200);
  ASSERT_EQ(bitmap.height, 100);
  const TextLine& line = layout.lines[0];
  EXPECT_GT(AlphaSum(bitmap, line.x, line.top, line.x + line.width, line.top + line.height), 0);
  // Outside the text's line box the bitmap stays fully transparent.
  EXPECT_EQ(AlphaSum(bitmap, 0, 0, 200, line.top - 1), 0);
  EXPECT_EQ(AlphaSum(bitmap, 0, line.top + line.height + 1, 200, 100), 0);
  EXPECT_EQ(AlphaSum(bitmap, 0, 0, line.x - 1, 100), 0);
  EXPECT_EQ(AlphaSum(bitmap, line.x + line.width + 2, 0, 200, 100), 0);
  // Ink takes the label's colour.
  bool sawRed = false;
  for (int y = line.top; y < line.top + line.height && !sawRed; ++y) {
    for (int x = line.x; x < line.x + line.width; ++x) {
      // A pixel is four bytes, with red first and alpha last. Only fully opaque ones are compared,
      // which leaves out the soft edges of the glyphs.
      const auto* p = bitmap.At(x, y);
      if (p[3] == 255) {
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        sawRed = true;
        break;
      }
    }
  }
  // Without an opaque pixel the colour checks above would never have run, and the test would pass
  // without testing them.
  EXPECT_TRUE(sawRed);
}

TEST_F(TextLayoutTest, ColourTagsAndUnderline) {
  TextSettings settings = Box(300, 60);
  const TextRasterizer rasterizer(*fonts_);
  const TextLayout layout = Layout("<color=#00FF00>g</color><u>____</u>", settings);
  const TextBitmap bitmap = rasterizer.Rasterize(layout);
  // The change of style splits the text in two although no space parts it; the indexing below
  // relies on this count.
  ASSERT_EQ(layout.pieces.size(), 2u);
  const PlacedText& green = layout.pieces[0];
  int greenInk = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = green.x; x < green.x + green.width; ++x) {
      const auto* p = bitmap.At(x, y);
      if (p[3] == 255) {
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], 255);
        ++greenInk;
      }
    }
  }
  EXPECT_GT(greenInk, 0);
  // An underline covers the whole width of its piece below the baseline.
  const PlacedText& under = layout.pieces[1];
  // The same underscores without the tag serve as the measure: both sums start at the same
  // baseline and span the same width, so the extra ink is the underline. The x differs because no
  // g comes before them here.
  const TextLayout plainLayout = Layout("____", settings);
  const TextBitmap plain = rasterizer.Rasterize(plainLayout);
  EXPECT_GT(AlphaSum(bitmap, under.x, under.baseline, under.x + under.width, 60),
            AlphaSum(plain, plainLayout.pieces[0].x, under.baseline, plainLayout.pieces[0].x + under.width, 60));
}

TEST(FontLibrary, MissingFontsAreReportedAndDrawNothing) {
  // The folder exists but is empty, so what gets reported is the missing font file and not a
  // missing folder.
  const auto empty = Platform::Engine::Application::PersistentDataPath() / "no-fonts";
  std::filesystem::create_directories(empty);
  FontLibrary fonts({empty});
  EXPECT_FALSE(fonts.Available());
  ASSERT_FALSE(fonts.Problems().empty());
  EXPECT_NE(fonts.Problems().front().find("DejaVuSans.ttf"), std::string::npos);
  TextSettings settings;
  settings.width = 50;
  settings.height = 20;
  // Even without fonts the bitmap must have the size of the box, with every pixel transparent, so
  // a caller still gets an image it can use.
  const TextBitmap bitmap = TextRasterizer(fonts).Render("text", settings);
  EXPECT_EQ(bitmap.width, 50);
  EXPECT_EQ(AlphaSum(bitmap, 0, 0, 50, 20), 0);
}

TEST(FontLibrary, MissingStyleFacesFallBackToTheRegularFont) {
  const auto folder = Platform::Engine::Application::PersistentDataPath() / "regular-only";
  std::filesystem::create_directories(folder);
  // The test needs this font installed on the machine and stops at the next line if it isn't
  // there.
  const std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(std::filesystem::exists(regular));
  // A run that stops early leaves the folder behind, since it is removed only at the end;
  // overwriting lets the next run copy over the old file.
  std::filesystem::copy_file(regular, folder / "DejaVuSans.ttf", std::filesystem::copy_options::overwrite_existing);
  FontLibrary fonts({folder});
  // The regular font alone is enough to be available; what is missing is still reported, as four
  // problems.
  EXPECT_TRUE(fonts.Available());
  EXPECT_EQ(fonts.Problems().size(), 4u);
  // Synthetic bold still widens the text.
  EXPECT_GT(fonts.MeasureWidth(FontFace::Bold, 20, "Wide words"), fonts.MeasureWidth(FontFace::Regular, 20, "Wide words"));
  // Without its own file the monospace face is the regular one.
  EXPECT_EQ(fonts.MeasureWidth(FontFace::Monospace, 20, "Wide words"),
            fonts.MeasureWidth(FontFace::Regular, 20, "Wide words"));
  std::filesystem::remove_all(folder);
}

// Code lines up: every character of the monospace face is as wide as any other.
TEST(FontLibrary, TheMonospaceFaceGivesEveryCharacterOneWidth) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Available());
  EXPECT_EQ(fonts.MeasureWidth(FontFace::Monospace, 20, "iiii"), fonts.MeasureWidth(FontFace::Monospace, 20, "MMMM"));
  // The regular face shows that the comparison can tell widths apart: there, four narrow letters
  // and four wide ones must differ.
  EXPECT_NE(fonts.MeasureWidth(FontFace::Regular, 20, "iiii"), fonts.MeasureWidth(FontFace::Regular, 20, "MMMM"));
}

}  // namespace
