// The edge detector end to end on drawn pictures, its thresholds, and the
// stages whose schedule the result depends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "support/EdgeDetectionFixture.h"

namespace {

using namespace EdgeDetectionTest;

class EdgeDetectionGPUTest : public EdgeDetectionFixture {};

TEST_F(EdgeDetectionGPUTest, DrawnLinesGiveEdgesAlongThemAndNoneOnFlatPaper) {
  const Picture photo = DrawnCross(96, 80, 4);
  const auto edges = DetectEdges(Upload(photo));
  ASSERT_TRUE(edges);
  ASSERT_EQ(edges->Width(), 96);
  ASSERT_EQ(edges->Height(), 80);
  const EdgeMask mask = Edges(edges);

  // Along the horizontal band (rows 38..41), away from the crossing: both
  // sides of the line are found and closed into one band.
  for (int x : {12, 20, 30, 66, 80}) {
    // The window is one column wide and takes in rows 34 to 45. The line is four pixels thick, so
    // more than four marked pixels mean that the band reaches past the ink on its sides. Row 39
    // lies inside the ink and would stay black if the two sides were left as separate outlines.
    EXPECT_GT(mask.CountIn(x, 34, x + 1, 46), 4) << "column " << x;
    EXPECT_TRUE(mask.At(x, 39)) << "column " << x;
  }
  for (int y : {12, 20, 60, 68}) EXPECT_GT(mask.CountIn(44, y, 52, y + 1), 4) << "row " << y;
  // Flat paper in the four quadrants has no edge.
  EXPECT_EQ(mask.CountIn(10, 10, 38, 30), 0);
  EXPECT_EQ(mask.CountIn(58, 10, 88, 30), 0);
  EXPECT_EQ(mask.CountIn(10, 50, 38, 72), 0);
  EXPECT_EQ(mask.CountIn(58, 50, 88, 72), 0);
  // Edge pixels are opaque white, the rest opaque black.
  for (const Color& c : Read(edges)) {
    // Exact comparison is possible because 0 and 1 survive storage in a texture without rounding;
    // a grey or half transparent pixel would fail here.
    EXPECT_TRUE((c == Color{1, 1, 1, 1}) || (c == Color{0, 0, 0, 1}));
  }
}

TEST_F(EdgeDetectionGPUTest, SlantedStrokeOnGrainyPaperIsFoundAlongItsLength) {
  // Off-white paper with grain, a soft-edged pencil stroke from (12, 16)
  // to (84, 60), five pixels wide.
  Picture photo(96, 80, Color::White());
  const float dx = 72, dy = 44, length = std::sqrt(dx * dx + dy * dy);
  unsigned noise = 7;
  auto distance = [&](int x, int y) {
    // Projects the pixel onto the stroke, with t running from 0 at (12, 16) to 1 at (84, 60). The
    // clamp makes pixels beyond an end measure to that end: (0, 16) gives a negative t, becomes 0
    // and is 12 away.
    const float t = std::clamp(((x - 12) * dx + (y - 16) * dy) / (length * length), 0.0f, 1.0f);
    return std::hypot(x - 12 - t * dx, y - 16 - t * dy);
  };
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      // A fixed seed and unsigned arithmetic, which wraps by definition, give the same grain on
      // each run. The higher bits are used because the low bits of such a generator repeat
      // quickly; the remainder 0 to 8 adds at most 8/255, about 0.03.
      noise = noise * 1103515245u + 12345u;
      const float grain = static_cast<float>((noise >> 16) % 9) / 255.0f;
      // Ink is full up to 2.5 pixels from the centre line and fades to nothing at 3.5, which makes
      // the five pixel width and the soft rim. Full ink brings the paper's 0.92 down to 0.22
      // before grain.
      const float ink = std::clamp(3.5f - distance(x, y), 0.0f, 1.0f);
      const float v = 0.92f + grain - ink * 0.7f;
      photo.At(x, y) = Color{v, v * 0.97f, v * 0.93f, 1};
    }
  }
  const EdgeMask mask = Edges(DetectEdges(Upload(photo)));
  int near = 0, far = 0, alongLength = 0;
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      if (!mask.At(x, y)) continue;
      const float d = distance(x, y);
      (d <= 8 ? near : far) += 1;
    }
  }
  for (int i = 1; i < 10; ++i) {
    // Looks in a five by five window around each inner tenth of the stroke, for example (48, 38)
    // at i = 5. All nine must hold an edge pixel, so a long gap fails even when the total count is
    // high.
    const int x = 12 + static_cast<int>(dx * i / 10), y = 16 + static_cast<int>(dy * i / 10);
    alongLength += mask.CountIn(x - 2, y - 2, x + 3, y + 3) > 0 ? 1 : 0;
  }
  EXPECT_EQ(far, 0);
  EXPECT_GT(near, 300);
  EXPECT_EQ(alongLength, 9);
}

TEST_F(EdgeDetectionGPUTest, ResultBelongsToTheCallerAndEveryWorkingTextureGoesBack) {
  const auto photo = Upload(DrawnCross(48, 40, 4));
  const auto edges = DetectEdges(photo);
  ASSERT_TRUE(edges);
  EXPECT_FALSE(RenderTexturePool::Shared().IsTaken(edges));
  EXPECT_EQ(RenderTexturePool::Shared().TakenCount(), 0u);
  EXPECT_EQ(edges->GetFilterMode(), Platform::Render::FilterMode::Point);
  EXPECT_EQ(edges->GetWrapMode(), Platform::Render::WrapMode::Mirror);

  Utility::RenderTexturePtr temporary;
  // Called directly, this stage hands out a texture that still counts as taken from the shared
  // pool, unlike the result of DetectEdges above. The caller has to give it back, or the taken
  // count stays above zero.
  Interface::AdaptiveCanny(photo, kPipelineFilters, 0, 10, 4, 2, false, temporary, 10, 0.65f, false, true, false,
                           false);
  EXPECT_TRUE(RenderTexturePool::Shared().IsTaken(temporary));
  Utility::ReleaseTemporary(temporary);
  EXPECT_EQ(RenderTexturePool::Shared().TakenCount(), 0u);
}

TEST_F(EdgeDetectionGPUTest, PhotoFilteringKeepsLinesAndDropsSpeckles) {
  Picture photo = DrawnCross(64, 64, 4);
  // Isolated dark specks on the paper, as sensor noise.
  for (int i = 0; i < 40; ++i) photo.At(6 + (i * 7) % 22, 6 + (i * 11) % 22) = Color{0.3f, 0.3f, 0.3f, 1};
  // The forty steps fall on 22 different pixels: even offsets in row 6 (x = 6, 8, up to 26) and
  // odd ones in row 17 (x = 7, 9, up to 27). No two specks touch, so each stays a single pixel for
  // the filter.
  const EdgeMask mask = Edges(DetectEdges(Upload(photo)));
  EXPECT_EQ(mask.CountIn(4, 4, 26, 26), 0);
  EXPECT_GT(mask.CountIn(40, 28, 60, 36), 40);
}

TEST_F(EdgeDetectionGPUTest, MeasuringRunGivesTheFixedThresholdsUnlessAllIsEdge) {
  // Both thresholds go in with the measuring value and are overwritten by Canny with the ones it
  // settles on, so they must be variables and be set again before another measuring run.
  float lTh = Interface::kMeasuringThreshold;
  float hTh = Interface::kMeasuringThreshold;
  Utility::RenderTexturePtr measured;
  Interface::Canny(Upload(DrawnCross(48, 40, 4)), kPipelineFilters, 0, 0, lTh, hTh, 0, 0, false, measured, true, 10,
                   0.65f, false, true, false, false);
  Utility::ReleaseTemporary(measured);
  EXPECT_FLOAT_EQ(lTh, 0.03727169f);
  EXPECT_FLOAT_EQ(hTh, 0.09785528f);

  // The share is a whole-number quotient: only an image of edges alone
  // moves the thresholds.
  struct Case {
    std::uint64_t edges;
    float low, high;
  };
  for (const Case& c : {Case{0, 0.03727169f, 0.09785528f}, Case{1199, 0.03727169f, 0.09785528f},
                        Case{1200, 10.159936f, 2.4819899f}}) {
    // The image has 40 * 30 = 1200 pixels. In whole numbers 1199 / 1200 is 0 and 1200 / 1200 is 1,
    // which is why one pixel separates the last two cases.
    Interface::ThresholdsFromCount(c.edges, 40, 30, lTh, hTh);
    EXPECT_FLOAT_EQ(lTh, c.low) << c.edges;
    EXPECT_FLOAT_EQ(hTh, c.high) << c.edges;
  }
}

TEST_F(EdgeDetectionGPUTest, EveryChosenChannelContributesItsGradient) {
  // Two halves differing only in blue.
  Picture photo(32, 32, Color{1, 1, 1, 1});
  photo.FillRect(16, 0, 32, 32, Color{1, 1, 0, 1});
  const auto texture = Upload(photo);
  auto edgesWith = [&](Filters filters) {
    Utility::RenderTexturePtr edges;
    Interface::AdaptiveCanny(texture, filters, 0, 10, 0, 0, false, edges, 0, 0.65f, true, false, false, false);
    owned.push_back(edges);
    // The colour step lies between columns 15 and 16, so columns 14 to 17 hold it. Rows 4 to 27
    // are 24 rows, and the expected 24 pixels amount to one for each row on average.
    return Edges(edges).CountIn(14, 4, 18, 28);
  };
  EXPECT_EQ(edgesWith(Filters::RED), 0);
  EXPECT_EQ(edgesWith(Filters::RED | Filters::GREEN), 0);
  EXPECT_GE(edgesWith(Filters::BLUE), 24);
  EXPECT_GE(edgesWith(kPipelineFilters), 24);
}

TEST_F(EdgeDetectionGPUTest, NoChannelChosenFindsNoEdges) {
  Utility::RenderTexturePtr edges;
  Interface::AdaptiveCanny(Upload(DrawnCross(32, 32, 4)), static_cast<Filters>(0), 0, 10, 4, 2, false, edges, 0,
                           0.65f, false, false, false, false);
  owned.push_back(edges);
  EXPECT_EQ(Edges(edges).Count(), 0);
}

TEST_F(EdgeDetectionGPUTest, NullPhotoIsReportedAndGivesNoEdgeMap) {
  // Starts with a real texture so that the null afterwards shows the call cleared the output and
  // did not just leave it alone.
  Utility::RenderTexturePtr edges = std::make_shared<Platform::Render::RenderTexture>(4, 4);
  Interface::AdaptiveCanny(nullptr, kPipelineFilters, 0, 10, 4, 2, false, edges, 10, 0.65f, false, false, false,
                           false);
  EXPECT_EQ(edges, nullptr);
  EXPECT_EQ(RenderTexturePool::Shared().TakenCount(), 0u);
}

TEST_F(EdgeDetectionGPUTest, InitializeMakesTheStateOnce) {
  Interface::Initialize();
  ASSERT_TRUE(Interface::IsInitialized());
  const auto mesh = Interface::CountingMesh();
  EXPECT_EQ(Interface::AllFilterFlags(),
            (std::vector<Filters>{Filters::RED, Filters::GREEN, Filters::BLUE, Filters::GRAY, Filters::CIEDE}));
  EXPECT_EQ(Interface::AllBlendOps(), (std::vector<Interface::BlendOp>{Interface::BlendOp::ADD, Interface::BlendOp::MAX_R}));
  EXPECT_EQ(mesh->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
  Interface::Initialize();
  EXPECT_EQ(Interface::CountingMesh(), mesh);

  // Puts at least one material in the cache, so that the count of zero after UnInitialize means it
  // was emptied.
  Utility::LoadMaterial("Gray");
  Interface::UnInitialize();
  EXPECT_FALSE(Interface::IsInitialized());
  EXPECT_EQ(Utility::CachedMaterialCount(), 0u);
  EXPECT_TRUE(Interface::AllFilterFlags().empty());
  // A later run brings everything back.
  const auto edges = DetectEdges(Upload(DrawnCross(32, 32, 4)));
  // No Initialize call came between UnInitialize and this run, so the run itself had to set the
  // state up again.
  EXPECT_TRUE(Interface::IsInitialized());
  EXPECT_GT(Edges(edges).Count(), 0);
}

TEST_F(EdgeDetectionGPUTest, RunsReuseThePairObjectAndTheirSizeOfTextures) {
  DetectEdges(Upload(DrawnCross(32, 32, 4)));
  Utility::SwapTexture* pair = Interface::GetSwapTexture();
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Count(), 0);
  // A width of -1 and a count of 0 mark a cleared pair. The object outlives the run while its
  // textures do not, so a pointer to the pair may be compared later but its textures must not be
  // expected.
  EXPECT_EQ(pair->Width(), -1);
  // The working targets are not kept between photos.
  EXPECT_EQ(RenderTexturePool::Shared().FreeCount(), 0u);

  DetectEdges(Upload(DrawnCross(32, 32, 4)));
  EXPECT_EQ(Interface::GetSwapTexture(), pair);

  const auto edges = DetectEdges(Upload(DrawnCross(40, 24, 4)));
  EXPECT_EQ(Interface::GetSwapTexture(), pair);
  EXPECT_EQ(edges->Width(), 40);
  EXPECT_EQ(edges->Height(), 24);
}

}  // namespace
