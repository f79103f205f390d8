// The edge detector's shortcuts against the plain schedules they replace:
// every byte of the results must agree, on drawings with long chains, thin
// strokes and grain, and at the image border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "support/EdgeDetectionFixture.h"

namespace {

using namespace EdgeDetectionTest;

class EdgeDetectionGPUFastPathTest : public EdgeDetectionFixture {
protected:
  void TearDown() override {
    pair.Clear();
    EdgeDetectionFixture::TearDown();
  }

  // Grainy paper with a ring, a thin coloured ring, a slanted stroke, grey
  // bars of several contrasts and a filled box that touches the border.
  static Picture Drawing(int width, int height) {
    Picture picture(width, height, Color::White());
    unsigned noise = 5;
    const float cx = width * 0.4f;
    const float cy = height * 0.5f;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        noise = noise * 1103515245u + 12345u;
        const float grain = static_cast<float>((noise >> 16) & 31u) / 255.0f;
        Color c{0.85f + grain * 0.5f, 0.83f + grain * 0.4f, 0.8f + grain * 0.3f, 1};
        const float d = std::hypot(x - cx, y - cy);
        if (std::fabs(d - height * 0.3f) < 3.0f) c = {0.1f, 0.1f, 0.15f, 1};
        if (std::fabs(d - height * 0.15f) < 1.5f) c = {0.8f, 0.2f, 0.2f, 1};
        if (std::fabs((x - 0.3f * width) * 0.6f - (y - 0.2f * height)) < 2.0f) c = {0.2f, 0.6f, 0.3f, 1};
        if (x % 37 < 3 && y > height / 3) c = {0.3f + 0.02f * (x % 7), 0.3f + 0.02f * (x % 7), 0.3f, 1};
        if (x > width * 0.8f && y < height * 0.3f) c = {0.2f, 0.3f, 0.9f, 1};
        picture.At(x, y) = c;
      }
    }
    return picture;
  }

  // The thinned gradient image of the drawing, as a run makes it.
  Utility::RenderTexturePtr Thinned(const Utility::RenderTexturePtr& photo) {
    pair.Update(photo->Width(), photo->Height(), 2);
    const auto gradient = Utility::CreateRenderTexture(photo->Width(), photo->Height(), false);
    owned.push_back(gradient);
    Interface::GradientImage(photo, kPipelineFilters, 0, 2, false, pair, gradient);
    Utility::Blit(gradient, pair.Source());
    Interface::CannyThinning(pair);
    Utility::Blit(pair.Source(), gradient);
    return gradient;
  }

  // The high threshold above most strokes' gradient, so that most edges are
  // reached along chains from a few strong pixels.
  std::vector<Color> Traced(const Utility::RenderTexturePtr& thinned, int iterations, int jumpsPerPass, bool anchor,
                            float high = 0.45f, bool shortcuts = true) {
    pair.Update(thinned->Width(), thinned->Height(), 2);
    Utility::RenderTexturePtr anchorTex;
    if (anchor) {
      Utility::Blit(thinned, pair.Source());
      Interface::DirConverge(pair, 0.65f);
      anchorTex = Utility::CreateRenderTexture(thinned->Width(), thinned->Height(), false);
      owned.push_back(anchorTex);
      Utility::Blit(pair.Source(), anchorTex);
    }
    Interface::TraceChains(thinned, pair, iterations, 0.037f, high, anchorTex, anchor, jumpsPerPass, shortcuts);
    return Read(pair.Source());
  }

  static int Differing(const std::vector<Color>& a, const std::vector<Color>& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] == b[i] ? 0 : 1;
    return count;
  }

  static int EdgeCount(const std::vector<Color>& pixels) {
    int count = 0;
    for (const Color& c : pixels) count += c.r >= 0.5f ? 1 : 0;
    return count;
  }

  Utility::SwapTexture pair;
};

TEST_F(EdgeDetectionGPUFastPathTest, SeveralDoublingsToAPassTraceWhatOneToAPassTraces) {
  const auto thinned = Thinned(Upload(Drawing(160, 120)));
  for (const bool anchor : {false, true}) {
    for (const int iterations : {1, 2, 3, 6, 10}) {
      const auto plain = Traced(thinned, iterations, 1, anchor);
      for (const int jumps : {2, 3, Interface::kJumpsPerPass}) {
        const std::string label = "iterations " + std::to_string(iterations) + ", jumps " + std::to_string(jumps) +
                                  (anchor ? ", anchored" : "");
        EXPECT_EQ(Differing(plain, Traced(thinned, iterations, jumps, anchor)), 0) << label;
      }
    }
  }
  // The drawing has chains longer than one pass reaches.
  EXPECT_GT(EdgeCount(Traced(thinned, 10, 1, false)), EdgeCount(Traced(thinned, 1, 1, false)));
}

TEST_F(EdgeDetectionGPUFastPathTest, ShortcutsTraceWhatTracingThePlainWayTraces) {
  // Odd sizes put chains on the mirrored border; the thresholds range from
  // seeds on almost every stroke to seeds on hardly any.
  struct Case {
    int width, height;
    float high;
  };
  for (const Case& c : {Case{160, 120, 0.45f}, Case{160, 120, 0.098f}, Case{97, 61, 0.3f}, Case{33, 250, 0.6f}}) {
    const auto thinned = Thinned(Upload(Drawing(c.width, c.height)));
    for (const bool anchor : {false, true}) {
      for (const int iterations : {1, 2, 6, 10}) {
        const auto plain = Traced(thinned, iterations, 1, anchor, c.high, false);
        const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                                  std::to_string(c.high) + ", iterations " + std::to_string(iterations) +
                                  (anchor ? ", anchored" : "");
        EXPECT_EQ(Differing(plain, Traced(thinned, iterations, Interface::kJumpsPerPass, anchor, c.high)), 0) << label;
        EXPECT_EQ(Differing(plain, Traced(thinned, iterations, 1, anchor, c.high)), 0) << label;
      }
    }
  }
}

TEST_F(EdgeDetectionGPUFastPathTest, LongChainIsReachedAsFarAsItsDoublingsGo) {
  // One chain along the whole row with the strong pixel at its left end:
  // the seed travels 2 + 2 + ... pixels, as far as the doublings reach.
  Picture thinned(300, 3, Color{0, 0, 0, 1});
  for (int x = 0; x < 300; ++x) thinned.At(x, 1) = {x == 0 ? 0.5f : 0.06f, 0.25f, 0, 1};
  const auto texture = Upload(thinned);
  int reached = 1;
  for (const int iterations : {2, 4, 6, 8}) {
    const auto plain = Traced(texture, iterations, 1, false, 0.098f);
    EXPECT_EQ(Differing(plain, Traced(texture, iterations, Interface::kJumpsPerPass, false, 0.098f)), 0) << iterations;
    EXPECT_GT(EdgeCount(plain), reached) << iterations;
    reached = EdgeCount(plain);
  }
}

TEST_F(EdgeDetectionGPUFastPathTest, ThinnedEdgesCountedFromTheGradientAreTheMeasuringRunsEdges) {
  struct Case {
    int width, height;
    float threshold;
  };
  for (const Case& c :
       {Case{160, 120, 0.2f}, Case{160, 120, 0.05f}, Case{161, 37, 0.2f}, Case{3, 5, 0.1f}, Case{1, 1, 0.2f}}) {
    pair.Update(c.width, c.height, 2);
    const auto gradient = Utility::CreateRenderTexture(c.width, c.height, false);
    const auto thinned = Utility::CreateRenderTexture(c.width, c.height, false);
    owned.push_back(gradient);
    owned.push_back(thinned);
    Interface::GradientImage(Upload(Drawing(c.width, c.height)), kPipelineFilters, 0, 2, false, pair, gradient);
    Utility::Blit(gradient, thinned, Utility::LoadMaterial("CannyThinning"));

    // The measuring run as it stands: thinning, the tracing pass without
    // trace maps, the edge map and the count.
    Interface::CannyTracing(thinned, pair, 0, c.threshold, c.threshold, nullptr, nullptr, false);
    Interface::EdgeMap(pair);
    const std::uint32_t expected = Interface::CountTex(pair);
    const std::uint32_t counted = Interface::CountThinnedEdges(gradient, pair, c.threshold);
    EXPECT_EQ(counted, expected) << c.width << " x " << c.height << " at " << c.threshold;
    if (c.width > 100) {
      EXPECT_GT(expected, 100u);
    }
  }
}

// n steps of the 3 x 3 square, as the plain stage makes them: each pixel the
// extreme of its neighbours, mirrored at the border.
std::vector<bool> Morphology(const std::vector<bool>& image, int width, int height, bool dilate, int steps) {
  std::vector<bool> current = image;
  const auto mirror = [](int p, int size) {
    return std::clamp(std::min(std::max(p, -p - 1), 2 * size - 1 - p), 0, size - 1);
  };
  for (int step = 0; step < steps; ++step) {
    std::vector<bool> next(current.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        bool v = !dilate;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const bool other =
                current[static_cast<std::size_t>(mirror(y + dy, height) * width + mirror(x + dx, width))];
            v = dilate ? (v || other) : (v && other);
          }
        }
        next[static_cast<std::size_t>(y * width + x)] = v;
      }
    }
    current = std::move(next);
  }
  return current;
}

// An edge image with the pixels isEdge picks (asked row by row from the
// bottom), as a picture and as booleans.
struct EdgeImage {
  Picture picture;
  std::vector<bool> edge;
};

EdgeImage MakeEdgeImage(int width, int height, const std::function<bool(int, int)>& isEdge) {
  EdgeImage image{Picture(width, height, Color{0, 0, 0, 1}),
                  std::vector<bool>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = isEdge(x, y);
      image.edge[static_cast<std::size_t>(y * width + x)] = edge;
      if (edge) image.picture.At(x, y) = Color::White();
    }
  }
  return image;
}

TEST_F(EdgeDetectionGPUFastPathTest, DilationsAndErosionsAreThoseOfTheSquareStepByStep) {
  struct Case {
    int width, height, dilations, erosions;
    bool swap;
  };
  const Case cases[] = {{40, 30, 4, 2, false}, {40, 30, 4, 2, true}, {33, 17, 1, 0, false}, {33, 17, 0, 3, false},
                        {5, 4, 4, 2, false},   {2, 3, 3, 1, true},   {1, 1, 2, 2, false},   {40, 30, 0, 0, false}};
  for (const Case& c : cases) {
    unsigned noise = 17;
    const auto [edges, image] = MakeEdgeImage(c.width, c.height, [&](int x, int y) {
      noise = noise * 1103515245u + 12345u;
      return ((noise >> 16) % 7u) == 0 || (x == 0 && y % 5 == 0) || (y == c.height - 1 && x % 4 == 1);
    });
    std::vector<bool> expected = Morphology(image, c.width, c.height, !c.swap, c.dilations);
    expected = Morphology(expected, c.width, c.height, c.swap, c.erosions);

    const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                              std::to_string(c.dilations) + " then " + std::to_string(c.erosions) +
                              (c.swap ? ", swapped" : "");
    const auto input = Upload(edges);
    pair.Update(input, 2);
    Interface::DilateErode(pair, c.dilations, c.erosions, c.swap);
    const EdgeMask inPair = Edges(pair.Source());
    EXPECT_EQ(inPair.edge, expected) << label;

    pair.Update(input, 2);
    const auto output = Utility::CreateRenderTexture(c.width, c.height, false);
    owned.push_back(output);
    Interface::DilateErodeInto(pair, c.dilations, c.erosions, c.swap, output);
    EXPECT_EQ(Edges(output).edge, expected) << label;
  }
}

TEST_F(EdgeDetectionGPUFastPathTest, ColumnPassesOfBothKindsSharingADrawNearTheLimitOfTheirRadii) {
  // The column pass of the first kind and the first one of the second kind
  // are drawn as one where their radii together fit the height: at the
  // limit, one below it and above it. Besides grain, a lone middle row
  // (or a lone gap in it, erosions first) is what a draw reaching past the
  // mirrored border would get wrong.
  enum class Pattern { Grain, MiddleRow, GapInMiddleRow };
  struct Case {
    int width, height, dilations, erosions;
    bool swap;
    Pattern pattern;
  };
  const Case cases[] = {{6, 6, 4, 2, false, Pattern::Grain},         {6, 6, 4, 2, true, Pattern::Grain},
                        {9, 5, 4, 2, false, Pattern::Grain},         {9, 7, 4, 3, false, Pattern::Grain},
                        {12, 6, 2, 4, true, Pattern::Grain},         {5, 3, 1, 2, false, Pattern::MiddleRow},
                        {5, 3, 1, 4, false, Pattern::MiddleRow},     {5, 4, 1, 3, false, Pattern::MiddleRow},
                        {5, 3, 1, 2, true, Pattern::GapInMiddleRow}, {5, 3, 1, 4, true, Pattern::GapInMiddleRow}};
  for (const Case& c : cases) {
    unsigned noise = 29;
    const auto [edges, image] = MakeEdgeImage(c.width, c.height, [&](int x, int y) {
      noise = noise * 1103515245u + 12345u;
      if (c.pattern != Pattern::Grain) return (c.pattern == Pattern::MiddleRow) == (y == c.height / 2);
      return ((noise >> 16) % 5u) == 0 || (y == 0 && x % 3 == 0) || (y == c.height - 1 && x % 4 == 2);
    });
    std::vector<bool> expected = Morphology(image, c.width, c.height, !c.swap, c.dilations);
    expected = Morphology(expected, c.width, c.height, c.swap, c.erosions);
    pair.Update(Upload(edges), 2);
    const auto output = Utility::CreateRenderTexture(c.width, c.height, false);
    owned.push_back(output);
    Interface::DilateErodeInto(pair, c.dilations, c.erosions, c.swap, output);
    EXPECT_EQ(Edges(output).edge, expected)
        << c.width << " x " << c.height << ", " << c.dilations << " then " << c.erosions << (c.swap ? ", swapped" : "");
  }
}
}  // namespace
