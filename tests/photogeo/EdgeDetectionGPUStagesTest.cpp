// Single stages of the edge detector on small hand-made inputs: channel
// blending, hysteresis tracing and its pass schedule, morphology, the count
// reduction and the anchor test.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/support/LogCapture.h"
#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "platform/render/Material.h"
#include "support/EdgeDetectionFixture.h"

namespace {

using namespace EdgeDetectionTest;

// The helpers and tests load a picture into the shared pair, run one stage on it and read the
// result from pair.Source(). A stage replaces what the pair holds, so each new input needs another
// Update.
class EdgeDetectionGPUStagesTest : public EdgeDetectionFixture {
protected:
  void TearDown() override {
    pair.Clear();
    EdgeDetectionFixture::TearDown();
  }

  // A gradient-image pixel: magnitude and direction in radians.
  static Color Gradient(float magnitude, float angle) {
    // The direction is stored as a fraction of a full turn, wrapped into 0 to 1. An angle of pi /
    // 2 gives 0.25, and -pi / 2 gives -0.25, which floor lifts to 0.75.
    const float turn = angle / (2 * std::numbers::pi_v<float>);
    return {magnitude, turn - std::floor(turn), 0, 1};
  }

  // A horizontal chain of thinned gradient pixels (gradient pointing up)
  // on row y from x0 to x1 - 1, of the given magnitude.
  static void Chain(Picture& picture, int x0, int x1, int y, float magnitude) {
    for (int x = x0; x < x1; ++x) picture.At(x, y) = Gradient(magnitude, std::numbers::pi_v<float> / 2);
  }

  // The thinned image is passed twice: as the gradient the tracing consults and as the starting
  // content of the pair. No anchor texture is given, so strong pixels alone act as seeds.
  EdgeMask Trace(const Picture& thinned, int iterations, float low, float high) {
    const auto cannyTex = Upload(thinned);
    pair.Update(cannyTex, 2);
    Interface::CannyTracing(cannyTex, pair, iterations, low, high, nullptr, nullptr, false);
    return Edges(pair.Source());
  }

  std::uint32_t Count(const Picture& edgeMap) {
    pair.Update(Upload(edgeMap), 2);
    return Interface::CountTex(pair);
  }

  Utility::SwapTexture pair;
};

TEST_F(EdgeDetectionGPUStagesTest, MaxBlendKeepsTheStrongerGradientWithItsDirection) {
  Picture current(4, 1, Color{0, 0, 0, 1});
  Picture accumulated(4, 1, Color{0, 0, 0, 1});
  // Each row holds the current magnitude, then the accumulated one: accumulated wins, current
  // wins, a tie, and both empty.
  const float magnitudes[4][2] = {{0.2f, 0.6f}, {0.8f, 0.4f}, {0.5f, 0.5f}, {0, 0}};
  for (int x = 0; x < 4; ++x) {
    current.At(x, 0) = Gradient(magnitudes[x][0], 1.0f);
    accumulated.At(x, 0) = Gradient(magnitudes[x][1], 2.0f);
  }
  const auto output = Upload(accumulated);
  pair.Update(Upload(current), 2);
  // The output is both the accumulated operand and the destination. The directions, 1 and 2
  // radians, are stored as about 0.16 and 0.32, far enough apart for the tolerance of 0.01 to tell
  // which one was kept.
  Interface::BlendOperation(Interface::BlendOp::MAX_R, pair, output);
  const auto result = Read(output);
  const float fromCurrent = current.At(0, 0).g;
  const float fromAccumulated = accumulated.At(0, 0).g;
  EXPECT_NEAR(result[0].r, 0.6f, 0.01f);
  EXPECT_NEAR(result[0].g, fromAccumulated, 0.01f);
  EXPECT_NEAR(result[1].r, 0.8f, 0.01f);
  EXPECT_NEAR(result[1].g, fromCurrent, 0.01f);
  // On a tie the accumulated pixel stays, so the order in which channels are blended decides the
  // direction.
  EXPECT_NEAR(result[2].g, fromAccumulated, 0.01f);

  // The maximum has overwritten the first output, so the sum starts from a fresh upload. The pair
  // is not reloaded and must still hold the current gradient.
  const auto sum = Upload(accumulated);
  Interface::BlendOperation(Interface::BlendOp::ADD, pair, sum);
  EXPECT_NEAR(Read(sum)[0].r, 0.8f, 0.01f);
  // 0.8 + 0.4 would be 1.2, but the result saturates at 1.
  EXPECT_NEAR(Read(sum)[1].r, 1.0f, 0.01f);
}

TEST_F(EdgeDetectionGPUStagesTest, TracingCarriesTheStrongPixelAlongItsWholeChain) {
  Picture thinned(64, 16, Color{0, 0, 0, 1});
  Chain(thinned, 10, 50, 8, 0.06f);  // weak: between the thresholds
  // Replaces one weak pixel of the chain with one above the high threshold. The far end, x = 10,
  // is 20 pixels away, well within the reach of ten iterations.
  thinned.At(30, 8) = Gradient(0.5f, std::numbers::pi_v<float> / 2);
  Chain(thinned, 10, 50, 4, 0.06f);  // a weak chain without a strong pixel
  Chain(thinned, 10, 50, 12, 0.02f);  // below the low threshold

  const EdgeMask traced = Trace(thinned, 10, 0.037f, 0.098f);
  EXPECT_EQ(traced.CountIn(10, 8, 50, 9), 40);
  EXPECT_EQ(traced.CountIn(0, 4, 64, 5), 0);
  EXPECT_EQ(traced.CountIn(0, 12, 64, 13), 0);
  // The total equals the count on the chain's own row, so nothing was marked elsewhere.
  EXPECT_EQ(traced.Count(), 40);
}

TEST_F(EdgeDetectionGPUStagesTest, WithoutTracingPassesOnlyNeighboursOfStrongPixelsJoin) {
  Picture thinned(64, 16, Color{0, 0, 0, 1});
  Chain(thinned, 10, 50, 8, 0.06f);
  thinned.At(30, 8) = Gradient(0.5f, std::numbers::pi_v<float> / 2);
  const EdgeMask traced = Trace(thinned, 0, 0.037f, 0.098f);
  EXPECT_EQ(traced.Count(), 3);
  EXPECT_TRUE(traced.At(29, 8) && traced.At(30, 8) && traced.At(31, 8));

  // One pass that both starts and finishes, without trace map.
  const auto material = Utility::LoadMaterial("CannyTracing");
  // The keywords stay as the last pass left them, so they must be read before another trace runs.
  EXPECT_TRUE(material->IsKeywordEnabled("INIT_UV_MAG"));
  EXPECT_TRUE(material->IsKeywordEnabled("FINAL"));
  EXPECT_FALSE(material->IsKeywordEnabled("TRACE"));
  EXPECT_FALSE(material->IsKeywordEnabled("INIT_UV"));
}

TEST_F(EdgeDetectionGPUStagesTest, TracingReachDoublesWithEveryPass) {
  // 2 iterations reach 4 pixels ahead in each direction: a chain of 21
  // with the strong pixel in the middle is covered only in part.
  Picture thinned(40, 8, Color{0, 0, 0, 1});
  Chain(thinned, 5, 26, 4, 0.06f);
  thinned.At(15, 4) = Gradient(0.5f, std::numbers::pi_v<float> / 2);
  // The chain extends 10 pixels to each side of the strong one, more than the reach of 4. The
  // bounds only ask for more than the untraced 3 and less than the full 21.
  const int partly = Trace(thinned, 2, 0.037f, 0.098f).Count();
  EXPECT_GT(partly, 3);
  EXPECT_LT(partly, 21);
  // Two more iterations raise the reach from 4 to 16, which covers the 10 pixels on each side.
  EXPECT_EQ(Trace(thinned, 4, 0.037f, 0.098f).Count(), 21);
  const auto material = Utility::LoadMaterial("CannyTracing");
  EXPECT_TRUE(material->IsKeywordEnabled("TRACE"));
  EXPECT_TRUE(material->IsKeywordEnabled("FINAL"));
  EXPECT_FALSE(material->IsKeywordEnabled("INIT_UV_MAG"));
  EXPECT_FALSE(material->IsKeywordEnabled("INIT_UV"));
}

TEST_F(EdgeDetectionGPUStagesTest, ImagesBeyondTheTracingStateGetTheSinglePass) {
  // One pixel wider than the limit, and only three rows high to keep the picture small.
  Picture thinned(Interface::kMaxTraceSize + 1, 3, Color{0, 0, 0, 1});
  Chain(thinned, 10, 50, 1, 0.06f);
  thinned.At(30, 1) = Gradient(0.5f, std::numbers::pi_v<float> / 2);
  // Has to exist before Trace runs, or the warning would go uncounted.
  TestSupport::LogCapture log;
  // Ten iterations are asked for, yet the count is that of zero iterations: the strong pixel and
  // its two neighbours.
  EXPECT_EQ(Trace(thinned, 10, 0.037f, 0.098f).Count(), 3);
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Warning), 1u);
}

TEST_F(EdgeDetectionGPUStagesTest, DilationsThenErosionsUnlessSwapped) {
  struct Case {
    int squareSide;
    bool swap;
    std::uint32_t pixels;
  };
  // One pixel: four dilations make 9 x 9, two erosions 5 x 5; swapped, it
  // is eroded away. A 12 x 12 square swapped: 4 x 4, then 8 x 8.
  for (const Case& c : {Case{1, false, 25}, Case{1, true, 0}, Case{12, true, 64}, Case{12, false, 144 + 4 * 12 * 2 + 4 * 4}}) {
    // The unswapped 12 x 12 square grows to 20 x 20 and shrinks to 16 x 16, which is 256 pixels:
    // 144 inside, four sides of 12 x 2 and four corners of 2 x 2. The margin of 14 keeps the
    // growth away from the border.
    Picture edges(40, 40, Color{0, 0, 0, 1});
    edges.FillRect(14, 14, 14 + c.squareSide, 14 + c.squareSide, Color::White());
    pair.Update(Upload(edges), 2);
    Interface::DilateErode(pair, 4, 2, c.swap);
    Interface::EdgeMap(pair);
    EXPECT_EQ(Interface::CountTex(pair), c.pixels) << c.squareSide << (c.swap ? " swapped" : "");
  }
}

TEST_F(EdgeDetectionGPUStagesTest, CountingSumsEdgePixelsOfEverySize) {
  struct Size {
    int width, height;
  };
  // Mixes a single pixel, odd sides and sides that are no power of two, where a reduction could
  // lose or repeat a last row or column.
  for (const Size& size : {Size{1, 1}, Size{2, 2}, Size{3, 5}, Size{17, 4}, Size{64, 48}, Size{1280, 960}}) {
    Picture edges(size.width, size.height, Color{0, 0, 0, 1});
    std::uint32_t expected = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // Holds exactly where x and y leave the same remainder by 5, giving diagonal lines. A 2 x
        // 2 picture has 2 such pixels, and 1280 x 960 has 245760, more than 16 bits can count.
        if ((x * 7 + y * 13) % 5 == 0) {
          edges.At(x, y) = Color::White();
          ++expected;
        }
      }
    }
    EXPECT_EQ(Count(edges), expected) << size.width << " x " << size.height;
  }
  Picture full(33, 9, Color::White());
  EXPECT_EQ(Count(full), 33u * 9u);
}

TEST_F(EdgeDetectionGPUStagesTest, AnchorsAreWhereNeighboursPointTheSameWay) {
  Picture gradient(16, 8, Color{0, 0, 0, 1});
  Chain(gradient, 2, 8, 4, 0.5f);
  // A ragged run whose directions turn by a right angle at every pixel.
  for (int x = 9; x < 15; ++x) gradient.At(x, 4) = Gradient(0.5f, (x % 2) * std::numbers::pi_v<float> / 2);
  pair.Update(Upload(gradient), 2);
  Interface::DirConverge(pair, 0.65f);
  const EdgeMask anchors = Edges(pair.Source());
  // All six pixels count, the two ends included, although each end has a neighbour on one side
  // only.
  EXPECT_EQ(anchors.CountIn(2, 4, 8, 5), 6);
  // Leaves out the ends of the ragged run, x = 9 and x = 14, whose outcome is not fixed here.
  EXPECT_EQ(anchors.CountIn(10, 4, 14, 5), 0);
  EXPECT_EQ(anchors.CountIn(0, 0, 16, 4), 0);
}

TEST_F(EdgeDetectionGPUStagesTest, AnchoredTracingNeedsACoherentSeed) {
  Picture thinned(40, 8, Color{0, 0, 0, 1});
  Chain(thinned, 5, 25, 4, 0.06f);
  thinned.At(15, 4) = Gradient(0.5f, std::numbers::pi_v<float> / 2);
  const auto cannyTex = Upload(thinned);
  Picture noAnchors(40, 8, Color{0, 0, 0, 1});
  Picture anchors = noAnchors;
  anchors.At(15, 4) = Color::White();
  // The strong pixel is present both times, so only the anchor at its position decides between
  // nothing and the whole chain of 20.
  for (const auto& [anchorPicture, expected] : {std::pair{noAnchors, 0}, std::pair{anchors, 20}}) {
    pair.Update(cannyTex, 2);
    Interface::CannyTracing(cannyTex, pair, 5, 0.037f, 0.098f, nullptr, Upload(anchorPicture), false);
    EXPECT_EQ(Edges(pair.Source()).Count(), expected);
  }
}

TEST_F(EdgeDetectionGPUStagesTest, ClosedTraceMapBridgesAOnePixelGap) {
  Picture thinned(40, 8, Color{0, 0, 0, 1});
  Chain(thinned, 5, 15, 4, 0.06f);
  Chain(thinned, 16, 26, 4, 0.06f);
  // Only the left part has a strong pixel, so the right part can be reached only across the empty
  // pixel at x = 15.
  thinned.At(8, 4) = Gradient(0.5f, std::numbers::pi_v<float> / 2);
  const auto cannyTex = Upload(thinned);
  // Anchors everywhere, so the anchor condition holds back no seed and the gap alone decides.
  Picture anchors(40, 8, Color::White());
  const auto anchorTex = Upload(anchors);
  // Closed, the count is 10 + 10 and not 21: the trace crosses the gap, but the gap pixel itself
  // does not become an edge.
  for (const auto& [close, expected] : {std::pair{false, 10}, std::pair{true, 20}}) {
    pair.Update(cannyTex, 2);
    Interface::CannyTracing(cannyTex, pair, 5, 0.037f, 0.098f, nullptr, anchorTex, close);
    EXPECT_EQ(Edges(pair.Source()).Count(), expected) << (close ? "closed" : "open");
  }
}

}  // namespace

namespace {

using namespace EdgeDetectionTest;

class EdgeDetectionGPUFilterTest : public EdgeDetectionFixture {
protected:
  void TearDown() override {
    pair.Clear();
    EdgeDetectionFixture::TearDown();
  }
  Utility::SwapTexture pair;
};

TEST_F(EdgeDetectionGPUFilterTest, GrayTakesTheChosenChannel) {
  struct Case {
    Filters filter;
    float paperValue, inkValue;
  };
  const Color ink{0.2f, 0.6f, 1.0f, 1};
  // The weights add up to 1, so white stays 1. The ink gives about 0.544, which is more than the
  // tolerance away from each of its channels.
  const float luma = 0.2126f * 0.2f + 0.7152f * 0.6f + 0.0722f * 1.0f;
  Picture photo(2, 1, Color::White());
  photo.At(1, 0) = ink;
  const auto texture = Upload(photo);
  for (const Case& c : {Case{Filters::RED, 1, 0.2f}, Case{Filters::GREEN, 1, 0.6f}, Case{Filters::BLUE, 1, 1},
                        Case{Filters::GRAY, 1, luma}}) {
    pair.Update(texture, 2);
    Interface::Gray(pair, c.filter);
    const auto values = Read(pair.Source());
    EXPECT_NEAR(values[0].r, c.paperValue, 0.01f) << Interface::KeywordName(c.filter);
    EXPECT_NEAR(values[1].r, c.inkValue, 0.01f) << Interface::KeywordName(c.filter);
    // Blue is checked as well as red, since the grey value must be copied across the channels.
    EXPECT_NEAR(values[1].b, c.inkValue, 0.01f) << Interface::KeywordName(c.filter);
  }
  // The colour difference from white paper: none on the paper, some on
  // the ink, more on black.
  photo.At(0, 0) = Color::Black();
  pair.Update(Upload(photo), 2);
  Interface::Gray(pair, Filters::CIEDE);
  const auto difference = Read(pair.Source());
  EXPECT_GT(difference[1].r, 0.3f);
  EXPECT_NEAR(difference[0].r, 1.0f, 0.01f);
  // This texture was uploaded before the first pixel was painted black, so it still has white
  // paper there.
  pair.Update(texture, 2);
  Interface::Gray(pair, Filters::CIEDE);
  EXPECT_NEAR(Read(pair.Source())[0].r, 0.0f, 0.01f);
}

TEST_F(EdgeDetectionGPUFilterTest, BlursKeepTheTotalAndMedianDropsSpecks) {
  Picture impulse(9, 9, Color{0, 0, 0, 1});
  impulse.At(4, 4) = Color{1, 1, 1, 1};
  auto sumOfRed = [](const std::vector<Color>& pixels) {
    float sum = 0;
    for (const Color& c : pixels) sum += c.r;
    return sum;
  };
  pair.Update(Upload(impulse), 2);
  Interface::MeanBlur(pair);
  auto blurred = Read(pair.Source());
  // A 3 x 3 mean spreads the single bright pixel evenly over nine.
  EXPECT_NEAR(blurred[4 * 9 + 4].r, 1 / 9.0f, 0.01f);
  // The impulse sits in the centre, so no weight is lost at the border. The tolerance is wider
  // because the rounding of many pixels adds up.
  EXPECT_NEAR(sumOfRed(blurred), 1.0f, 0.05f);

  pair.Update(Upload(impulse), 2);
  Interface::GaussianBlur(pair);
  blurred = Read(pair.Source());
  // The centre weight of the 5 x 5 binomial kernel 1 4 6 4 1 is 6 * 6 of 256.
  EXPECT_NEAR(blurred[4 * 9 + 4].r, 36 / 256.0f, 0.01f);
  EXPECT_GT(blurred[4 * 9 + 4].r, blurred[4 * 9 + 5].r);
  EXPECT_NEAR(sumOfRed(blurred), 1.0f, 0.05f);

  Picture specks(9, 9, Color::White());
  specks.At(2, 2) = Color::Black();
  specks.FillRect(5, 0, 7, 9, Color::Black());  // a line two pixels wide stays
  pair.Update(Upload(specks), 2);
  Interface::Median(pair);
  const auto filtered = Read(pair.Source());
  EXPECT_EQ(filtered[2 * 9 + 2].r, 1.0f);
  EXPECT_EQ(filtered[4 * 9 + 5].r, 0.0f);
  EXPECT_EQ(filtered[4 * 9 + 6].r, 0.0f);
  EXPECT_EQ(filtered[4 * 9 + 4].r, 1.0f);
}

TEST_F(EdgeDetectionGPUFilterTest, SobelGivesAFullStepMagnitudeOneAcrossTheStep) {
  Picture step(16, 8, Color{0, 0, 0, 1});
  step.FillRect(8, 0, 16, 8, Color::White());
  for (const bool small : {true, false}) {
    pair.Update(Upload(step), 2);
    Interface::Sobel(pair, small);
    Interface::CannyThinning(pair);
    const auto thinned = Read(pair.Source());
    int kept = 0;
    for (int x = 0; x < 16; ++x) {
      const Color& c = thinned[4 * 16 + x];
      if (c.r > 0) {
        ++kept;
        EXPECT_NEAR(c.r, 1.0f, 0.01f) << x;
        EXPECT_NEAR(c.g, 0.0f, 0.01f) << x;  // pointing to +x, towards the light side
        // The step lies between columns 7 and 8, which see it symmetrically, so either may survive
        // the thinning.
        EXPECT_TRUE(x == 7 || x == 8) << x;
      }
    }
    // Thinning has to break that tie: keeping both columns would give a double line, and dropping
    // both would lose the edge.
    EXPECT_EQ(kept, 1) << (small ? "3 x 3" : "5 x 5");
  }
}

}  // namespace
