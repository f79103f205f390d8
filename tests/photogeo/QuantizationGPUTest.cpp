/*
 * Checks the sorting of photo pixels into layers by colour difference, on photos small enough to
 * work out by hand or with a reference formula. Sample rows become texels of a label texture, each
 * a layer number with a packed Lab colour; the classification pass then writes the nearest label's
 * layer into red and its scaled difference into green of the layer texture. Crop, mask, threshold
 * and morph passes edit that same texture. QuantizationGPU keeps a shared buffer that trades
 * places with the layer texture, so a layer pointer has to be read again after a pass. Labels must
 * be measured before the classification that uses them.
 */
#include "photogeo/PhotoGeo/QuantizationGPU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Quad.h"
#include "foundation/MeshRenderPass.h"
#include "foundation/support/LogCapture.h"
#include "photogeo/PhotoGeo/Utl.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "support/Ciede2000Reference.h"
#include "support/GraphicsFixture.h"

namespace {

using namespace PhotoPipelineTest;
using Platform::Render::Color;
using Platform::Render::Color32;
using Platform::Render::RenderTexture;
using Platform::Render::Vector2;
using TambleEngine::Edit::Modules::PhotoGeo::Core::QuantizationGPU;
using TambleEngine::Edit::Modules::PhotoGeo::Core::Utl;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
// The same value as white, but read as a layer texel: red 255 is no layer, and green 255 is a
// difference larger than a label can store, so a first pass can claim the pixel.
constexpr Color kNoLayer{1, 1, 1, 1};

// Red holds the layer number and is left out. Lightness spans 0 to 100, and the other two bytes
// span -127 to 127: byte 255 gives (1 - 0.5) * 254 = 127, and byte 128 gives about 0.5, since zero
// lies between two bytes.
Lab Unpack(Color32 texel) { return {texel.g / 255.0 * 100.0, (texel.b / 255.0 - 0.5) * 254.0, (texel.a / 255.0 - 0.5) * 254.0}; }

// Uses the same scaling as Unpack but on floats, so the pixel's colour is not rounded to label
// bytes before it is compared.
Lab LabOf(Color c) {
  const auto packed = Utl::RgbToLab(c);
  return {packed.x * 100.0, (packed.y - 0.5) * 254.0, (packed.z - 0.5) * 254.0};
}

// A row for a sample at photo position (x, y), y from the bottom.
std::vector<float> Row(int layer, float x, float y) { return {static_cast<float>(layer), x, 1.0f - y, 0.0f}; }

// Joins the rows into one flat list with four floats per label, which is why Classify divides the
// size by 4 to get the label count.
std::vector<float> Rows(std::initializer_list<std::vector<float>> rows) {
  std::vector<float> all;
  for (const auto& row : rows) all.insert(all.end(), row.begin(), row.end());
  return all;
}

class QuantizationGPUTest : public GraphicsFixture {
protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    QuantizationGPU::Init();
    // One texel per label in a single row, so the width is the largest number of labels a pass can
    // use.
    labels = std::make_shared<RenderTexture>(QuantizationGPU::kLabelTextureWidth, 1, 0);
    labels->SetName(QuantizationGPU::kLabelTextureName);
    // Point filtering keeps a label's layer and colour from blending with those of its neighbour.
    labels->SetFilterMode(Platform::Render::FilterMode::Point);
  }

  // Measures the labels from the photo and classifies the layer texture.
  void Classify(const std::shared_ptr<Platform::Render::Texture2D>& photo, std::shared_ptr<RenderTexture>& layer,
                const std::vector<float>& rows, bool weighted) {
    // The weights come from the differences of the previous pass, so they must be read before the
    // classification below replaces them. The layer pointer is taken by reference because that
    // call also changes which texture it points to.
    QuantizationGPU::GetLabelsLayerLabCPU(photo, weighted ? layer : nullptr, rows, labels, 3);
    QuantizationGPU::Ciede2000(photo, layer, static_cast<int>(rows.size() / 4), labels);
  }

  std::shared_ptr<RenderTexture> labels;
};

// The reference formula judges the graphics pass further down, so it is first held against known
// pairs; these carry four decimals, hence the tolerance.
TEST(PhotoGeoCiede2000Reference, MatchesPublishedPairs) {
  struct Pair {
    Lab p, q;
    double expected;
  };
  const Pair pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const auto& pair : pairs) EXPECT_NEAR(Ciede2000Reference(pair.p, pair.q), pair.expected, 1e-4);
}

TEST(PhotoGeoQuantizationGPU, LabelRowsComeLayerByLayerForTheChosenLayers) {
  // A row's first value is the layer's index in this list, not its place among the chosen ones:
  // layer 3 stays 3 although layer 1 is left out. Layer 2 is chosen but has no samples, so it adds
  // no row.
  const QuantizationGPU::LabelsUVs uvs = {{{0.1f, 0.2f}, {0.3f, 0.4f}}, {{0.5f, 0.6f}}, {}, {{0.7f, 0.8f}}};
  EXPECT_EQ(QuantizationGPU::GetLabelsLayerUV(uvs, {true, false, true, true}),
            (std::vector<float>{0, 0.1f, 0.2f, 0, 0, 0.3f, 0.4f, 0, 3, 0.7f, 0.8f, 0}));
  EXPECT_TRUE(QuantizationGPU::GetLabelsLayerUV(uvs, {false, false, false, false}).empty());
  // A state list shorter than the layers leaves the rest out.
  EXPECT_EQ(QuantizationGPU::GetLabelsLayerUV(uvs, {false, true}), (std::vector<float>{1, 0.5f, 0.6f, 0}));
}

TEST_F(QuantizationGPUTest, LabelWindowsStayInsideThePhotoAtBothCorners) {
  // 8 x 8: green in the bottom-left 3 x 3, red in [4, 6] x [4, 6], blue
  // elsewhere, so a window reaching the last row or column would pick blue.
  std::vector<Color> colors(64, kBlue);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (x < 3 && y < 3) colors[y * 8 + x] = kGreen;
      if (x >= 4 && x <= 6 && y >= 4 && y <= 6) colors[y * 8 + x] = kRed;
    }
  }
  auto photo = MakeTexture(8, 8, colors);
  // Row flips y, so the sample (0, 0) is passed as x = 0, y = 1. A window centred there would
  // leave the photo and is moved to columns and rows 0 to 2; the one for (1, 1) ends up at 4 to 6,
  // one short of the last index.
  QuantizationGPU::GetLabelsLayerLabCPU(photo, nullptr, Rows({Row(2, 0, 0), Row(7, 1, 1)}), labels, 3);
  const auto texels = ReadTarget(labels);
  const auto green = Utl::RgbToLab(kGreen), red = Utl::RgbToLab(kRed);
  // Each window holds a single colour, so its mean is that colour and the bytes can be compared
  // exactly.
  EXPECT_EQ(texels[0], Color32::FromColor({2 / 255.0f, green.x, green.y, green.z}));
  EXPECT_EQ(texels[1], Color32::FromColor({7 / 255.0f, red.x, red.y, red.z}));
}

TEST_F(QuantizationGPUTest, LabelsBeyondTheLabelTextureAreLeftOutAndNoRowsWriteNothing) {
  auto photo = MakeTexture(8, 8, kRed);
  std::vector<float> rows;
  for (int i = 0; i < 130; ++i) rows.insert(rows.end(), {static_cast<float>(i % 200), 0.5f, 0.5f, 0});
  TestSupport::LogCapture log;
  QuantizationGPU::GetLabelsLayerLabCPU(photo, nullptr, rows, labels, 3);
  EXPECT_TRUE(log.Contains(std::string(QuantizationGPU::kClassName) +
                               ".GetLabelsLayerLabCPU: 130 labels, only the first 128 are used.",
                           TambleEngine::Debug::LogType::Error));
  const auto written = ReadTarget(labels);
  // The last of the 128 texels carries label 127, so the cut drops the surplus at the end and not
  // a label before it.
  EXPECT_EQ(written[127].r, 127);

  // The photo is now blue, so had the empty list caused a write, the texels would differ from the
  // red ones read before.
  QuantizationGPU::GetLabelsLayerLabCPU(MakeTexture(8, 8, kBlue), nullptr, {}, labels, 3);
  EXPECT_EQ(ReadTarget(labels), written);
}

TEST_F(QuantizationGPUTest, ActiveLabelsWeighTheirWindowByTheStoredDifference) {
  // Left half red, right half blue; the sample window covers both. The
  // layer texture gives the red pixels no weight, so the label is blue.
  std::vector<Color> colors(64), layer(64);
  for (int i = 0; i < 64; ++i) {
    const bool left = i % 8 < 4;
    colors[i] = left ? kRed : kBlue;
    // The weight sits in green, where a classification pass stores its difference: zero for the
    // red half, 0.5 for the blue.
    layer[i] = {0, left ? 0.0f : 0.5f, 1, 1};
  }
  auto photo = MakeTexture(8, 8, colors);
  auto weights = MakeTarget(8, 8, layer);
  // Position 0.5 on eight pixels is pixel 4, so the window covers columns 3 to 5. With column 3
  // weighing nothing, the blue columns alone make the label.
  const auto rows = Rows({Row(1, 4 / 8.0f, 4 / 8.0f)});
  QuantizationGPU::GetLabelsLayerLabCPU(photo, weights, rows, labels, 3);
  const auto blue = Utl::RgbToLab(kBlue);
  EXPECT_EQ(ReadTarget(labels)[0], Color32::FromColor({1 / 255.0f, blue.x, blue.y, blue.z}));

  // Without any weight the window's plain mean is taken.
  auto noWeight = MakeTarget(8, 8, Color{0, 0, 1, 1});
  // With every weight at zero the weighted sum has no divisor, so this covers the fallback to
  // equal weights.
  QuantizationGPU::GetLabelsLayerLabCPU(photo, noWeight, rows, labels, 3);
  const auto red = Utl::RgbToLab(kRed);
  // Columns 3 (red) and 4, 5 (blue) of the window.
  const auto mean = (red + blue * 2.0f) * (1.0f / 3.0f);
  // The mean is taken over packed Lab values, not over RGB; one byte of tolerance allows for
  // rounding on storage.
  const auto texel = ReadTarget(labels)[0];
  EXPECT_NEAR(texel.g, mean.x * 255, 1);
  EXPECT_NEAR(texel.b, mean.y * 255, 1);
  EXPECT_NEAR(texel.a, mean.z * 255, 1);
}

TEST_F(QuantizationGPUTest, TheClassificationPassAgreesWithTheProcessorOnNearestLabels) {
  constexpr int size = 16;
  // A fixed seed gives the same photo on every run, so a failing pixel can be found again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> channel(0, 1);
  std::vector<Color> colors(size * size);
  for (auto& c : colors) c = {channel(random), channel(random), channel(random), 1};
  auto photo = MakeTexture(size, size, colors);
  // Eight labels at single pixels (kernel 1), each its own layer.
  std::vector<float> rows;
  for (int i = 0; i < 8; ++i) {
    // Spreads the samples over distinct pixels from 1 to 13, off the border: i = 5 gives x = 1 +
    // 25 % 13 = 13 and y = 1 + 15 % 13 = 3.
    const int x = 1 + (i * 5) % (size - 3), y = 1 + (i * 3) % (size - 3);
    // Half a pixel is added to aim at the pixel's centre, so rounding in the position cannot slip
    // to a neighbour.
    const auto row = Row(i, (x + 0.5f) / size, (y + 0.5f) / size);
    rows.insert(rows.end(), row.begin(), row.end());
  }
  QuantizationGPU::GetLabelsLayerLabCPU(photo, nullptr, rows, labels, 1);
  auto layer = MakeTarget(size, size, kNoLayer, "Layer");
  QuantizationGPU::Ciede2000(photo, layer, 8, labels);

  const auto labelTexels = ReadTarget(labels);
  const auto result = ReadTarget(layer);
  int compared = 0;
  for (int i = 0; i < size * size; ++i) {
    // Going to bytes and back gives the reference the colour as an 8-bit texture holds it, not the
    // finer random float.
    const auto pixel = Color32::FromColor(colors[i]).ToColor();
    const Lab lab = LabOf(pixel);
    std::vector<double> d;
    // The labels are read back from the texture, so the reference compares against the same
    // rounded colours that the pass sampled.
    for (int j = 0; j < 8; ++j) d.push_back(Ciede2000Reference(lab, Unpack(labelTexels[j])));
    const int nearest = static_cast<int>(std::min_element(d.begin(), d.end()) - d.begin());
    auto sorted = d;
    std::sort(sorted.begin(), sorted.end());
    // Differences are stored as d / 128 and capped at 254, which leaves 255 for no layer: d = 32
    // gives about 64, and anything above roughly 127.5 meets the cap. This is checked even for
    // near ties, where both labels give almost the same difference.
    EXPECT_NEAR(result[i].g, std::min(d[nearest] / 128.0, 254.0 / 255.0) * 255.0, 1.5) << "pixel " << i;
    if (sorted[1] - sorted[0] < 0.05) continue;  // too close to call in single precision
    ++compared;
    EXPECT_EQ(Layer(result[i]), nearest) << "pixel " << i;
  }
  // Keeps the skipping of ties from hollowing out the test: more than 230 of the 256 pixels must
  // have had their layer compared.
  EXPECT_GT(compared, size * size * 9 / 10);
}

TEST_F(QuantizationGPUTest, TwoColourPhotoGoesToItsTwoLayers) {
  std::vector<Color> colors(64);
  for (int i = 0; i < 64; ++i) colors[i] = i % 8 < 4 ? kRed : kBlue;
  auto photo = MakeTexture(8, 8, colors);
  auto layer = MakeTarget(8, 8, kNoLayer, "Layer");
  // Both windows lie wholly inside one colour, so each label is pure. Layers 3 and 5 differ from
  // the label positions 0 and 1, which shows that the layer is taken from the label and not from
  // its index.
  Classify(photo, layer, Rows({Row(3, 1 / 8.0f, 0.5f), Row(5, 6 / 8.0f, 0.5f)}), false);
  const auto result = ReadTarget(layer);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(Layer(result[i]), i % 8 < 4 ? 3 : 5) << i;
    EXPECT_LE(result[i].g, 2) << i;  // a fit up to the label texture's 8 bits
  }
}

TEST_F(QuantizationGPUTest, TwoLabelsOfOneLayerTakeBothColours) {
  // Columns: red 0..3, blue 4..7 (both layer 0), white 8..11 (layer 1).
  std::vector<Color> colors(96);
  for (int i = 0; i < 96; ++i) colors[i] = i % 12 < 4 ? kRed : (i % 12 < 8 ? kBlue : kWhite);
  auto photo = MakeTexture(12, 8, colors);
  auto layer = MakeTarget(12, 8, kNoLayer, "Layer");
  // The two labels of layer 0 stand on either side of the one for layer 1, so labels of one layer
  // need not be adjacent. Each counts on its own; an average of red and blue would fit neither
  // colour.
  Classify(photo, layer, Rows({Row(0, 1.5f / 12, 0.5f), Row(1, 10.5f / 12, 0.5f), Row(0, 5.5f / 12, 0.5f)}), false);
  const auto result = ReadTarget(layer);
  for (int i = 0; i < 96; ++i) EXPECT_EQ(Layer(result[i]), i % 12 < 8 ? 0 : 1) << i;
}

TEST_F(QuantizationGPUTest, ActivePassMovesOnlyPixelsItFitsBetter) {
  // Columns: white paper (0..2), black ink (3..5), grey (6, 7) closer to
  // the paper than to the ink.
  std::vector<Color> colors(64);
  for (int i = 0; i < 64; ++i) {
    const int x = i % 8;
    colors[i] = x < 3 ? kWhite : (x < 6 ? kBlack : Color{0.8f, 0.8f, 0.8f, 1});
  }
  auto photo = MakeTexture(8, 8, colors);
  auto layer = MakeTarget(8, 8, kNoLayer, "Layer");
  // Passive: the paper (layer 0) alone; every pixel goes to it.
  Classify(photo, layer, Rows({Row(0, 0.5f / 8, 0.5f)}), false);
  // Keeps a copy of the texels, since the next pass needs the old differences as weights and then
  // replaces the layer texture.
  auto passive = ReadTarget(layer);
  for (const auto& texel : passive) EXPECT_EQ(Layer(texel), 0);
  // Active: the ink (layer 1) sampled across paper and ink; the weights
  // (the passive differences) ignore the paper, so the label is black.
  Classify(photo, layer, Rows({Row(1, 3.5f / 8, 0.5f)}), true);
  // The window covers columns 2 to 4: the white column fits the paper and weighs about nothing, so
  // the label is the black of columns 3 and 4. Grey is nearer to white than to black, so its
  // stored difference is already the smaller one and it stays.
  const auto active = ReadTarget(layer);
  for (int i = 0; i < 64; ++i) {
    const int x = i % 8;
    EXPECT_EQ(Layer(active[i]), x >= 3 && x < 6 ? 1 : 0) << i;
    if (x < 3 || x >= 6) {
      EXPECT_EQ(active[i], passive[i]) << i;  // kept as they were
    }
  }
  // Black against white differs by 100, stored as 100 / 128 * 255, about 199; after the active
  // pass the ink fits its own label almost exactly.
  EXPECT_GT(passive[3].g, 150);
  EXPECT_LE(active[3].g, 2);
}

TEST_F(QuantizationGPUTest, APassWithoutLabelsChangesNothing) {
  auto photo = MakeTexture(4, 4, kRed);
  auto layer = MakeTarget(4, 4, Color{2 / 255.0f, 0.5f, 1, 1}, "Layer");
  const auto before = ReadTarget(layer);
  // The count decides, not what the label texture happens to hold; both the layer and its stored
  // difference must come through unchanged.
  QuantizationGPU::Ciede2000(photo, layer, 0, labels);
  EXPECT_EQ(ReadTarget(layer), before);
}

TEST_F(QuantizationGPUTest, AfterAPassTheLayerTextureIsTheFormerBufferKeepingItsName) {
  auto layer = MakeTarget(8, 4, kNoLayer, "DefaultLayerDeltaETexture");
  layer->SetWrapMode(Platform::Render::WrapMode::Mirror);
  // Creates the buffer ahead of the pass, so that its pointer can be held and recognised after the
  // exchange.
  QuantizationGPU::UpdateBuffer(layer);
  auto buffer = QuantizationGPU::BufferLayerDeltaE();
  ASSERT_TRUE(buffer);
  auto original = layer;
  // No labels are measured here, because the test looks at which texture ends up in which role and
  // not at the classified texels.
  QuantizationGPU::Ciede2000(MakeTexture(8, 4, kRed), layer, 1, labels);
  // The pass draws into the buffer and then the two trade places, so an older copy of the layer
  // pointer now refers to the buffer. Name, filter and wrap mode belong to the role, not to the
  // texture object.
  EXPECT_EQ(layer, buffer);
  EXPECT_EQ(QuantizationGPU::BufferLayerDeltaE(), original);
  EXPECT_EQ(layer->Name(), "DefaultLayerDeltaETexture");
  EXPECT_EQ(QuantizationGPU::BufferLayerDeltaE()->Name(), QuantizationGPU::kBufferName);
  EXPECT_EQ(layer->GetFilterMode(), Platform::Render::FilterMode::Point);
  EXPECT_EQ(layer->GetWrapMode(), Platform::Render::WrapMode::Mirror);
}

TEST_F(QuantizationGPUTest, UpdateBufferReusesAFittingBufferAndReplacesOneOfAnotherSize) {
  auto first = MakeTarget(8, 4, kNoLayer, "A");
  QuantizationGPU::UpdateBuffer(first);
  const auto buffer = QuantizationGPU::BufferLayerDeltaE();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->Name(), QuantizationGPU::kBufferName);
  EXPECT_EQ(buffer->Width(), 8);
  EXPECT_EQ(buffer->Height(), 4);
  EXPECT_EQ(buffer->Depth(), 0);

  auto same = MakeTarget(8, 4, kNoLayer, "B");
  same->SetFilterMode(Platform::Render::FilterMode::Bilinear);
  same->SetWrapMode(Platform::Render::WrapMode::Repeat);
  QuantizationGPU::UpdateBuffer(same);
  // A buffer of the right size is kept, but it takes over the filter and wrap mode of the new
  // texture, so the exchange does not change how the layer is sampled.
  EXPECT_EQ(QuantizationGPU::BufferLayerDeltaE(), buffer);
  EXPECT_EQ(buffer->GetFilterMode(), Platform::Render::FilterMode::Bilinear);
  EXPECT_EQ(buffer->GetWrapMode(), Platform::Render::WrapMode::Repeat);

  // 4 x 8 has as many pixels as 8 x 4, so the two sides have to be compared one by one to see that
  // the buffer does not fit.
  auto other = MakeTarget(4, 8, kNoLayer, "C");
  QuantizationGPU::UpdateBuffer(other);
  EXPECT_NE(QuantizationGPU::BufferLayerDeltaE(), buffer);
  EXPECT_EQ(QuantizationGPU::BufferLayerDeltaE()->Width(), 4);
  EXPECT_EQ(QuantizationGPU::BufferLayerDeltaE()->Name(), QuantizationGPU::kBufferName);
  // The replaced buffer is released at once, even though this test still holds a pointer to it.
  EXPECT_FALSE(buffer->IsCreated());
}

// Takes four corners as x, y pairs in the order bottom-left, top-left, top-right, bottom-right.
std::unique_ptr<TambleEngine::DataType::Quad> MakeQuad(std::array<float, 8> c) {
  using TambleEngine::DataType::Creator;
  return std::make_unique<TambleEngine::DataType::Quad>(Creator::Vector2(c[0], c[1]), Creator::Vector2(c[2], c[3]),
                                                        Creator::Vector2(c[4], c[5]), Creator::Vector2(c[6], c[7]));
}

// Within a hair of one of the quad's edges, where either answer is right.
bool NearEdge(const TambleEngine::DataType::Quad& quad, float x, float y) {
  const auto c = quad.GetRawPolyline();
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const float ax = c[2 * i], ay = c[2 * i + 1], bx = c[2 * j], by = c[2 * j + 1];
    const float dx = bx - ax, dy = by - ay;
    // Projects the point onto the edge's line and clamps to its ends, so beyond a corner the
    // distance is measured to the corner itself. Edges need a length above zero, as its square is
    // the divisor.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    if (std::hypot(ax + t * dx - x, ay + t * dy - y) < 1e-3f) return true;
  }
  return false;
}

TEST_F(QuantizationGPUTest, CropRemovesEverythingOutsideTheQuad) {
  auto layer = MakeTarget(8, 8, Color{0, 0.25f, 1, 1}, "Layer");
  // A tilted quad: bottom-left, top-left, top-right, bottom-right.
  const auto quad = MakeQuad({0.25f, 0.0f, 0.0f, 0.75f, 0.75f, 1.0f, 1.0f, 0.25f});
  // The photo is twice the size of the layer texture, so the quad's corners have to work as
  // fractions of the image and not as pixels.
  QuantizationGPU::CropLayerDeltaETexture(*quad, MakeTexture(16, 16, kRed), layer);
  const auto result = ReadTarget(layer);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const float px = (x + 0.5f) / 8, py = (y + 0.5f) / 8;
      if (NearEdge(*quad, px, py)) continue;
      // The quad's own test on the processor supplies the expected answer for the pixel's centre.
      // Inside, the stored 0.25 stays at 64; outside, layer and difference both become 255.
      const bool inside = quad->PointInside(*TambleEngine::DataType::Creator::Vector2(px, py));
      const Color32 texel = result[y * 8 + x];
      if (inside) {
        EXPECT_EQ(Layer(texel), 0) << x << ", " << y;
        EXPECT_EQ(texel.g, 64) << x << ", " << y;
      } else {
        EXPECT_EQ(Layer(texel), 255) << x << ", " << y;
        EXPECT_EQ(texel.g, 255) << x << ", " << y;
      }
    }
  }
  // These two are fixed by hand, so the test does not rest on PointInside alone.
  EXPECT_EQ(Layer(result[0]), 255);       // bottom-left corner is outside
  EXPECT_EQ(Layer(result[4 * 8 + 4]), 0);  // the centre inside
}

TEST_F(QuantizationGPUTest, MaskPaintsToLayerOneAndErasesToNoLayer) {
  // Mask columns: untouched black, painted red, erased green, faint red.
  std::vector<Color> mask(16);
  for (int i = 0; i < 16; ++i) {
    const int x = i % 4;
    mask[i] = x == 0 ? kBlack : (x == 1 ? kRed : (x == 2 ? kGreen : Color{0.3f, 0, 0, 1}));
  }
  auto layer = MakeTarget(4, 4, Color{3 / 255.0f, 0.5f, 1, 1}, "Layer");
  QuantizationGPU::MaskLayerDeltaETexture(MakeTexture(4, 4, mask), layer);
  const auto result = ReadTarget(layer);
  for (int i = 0; i < 16; ++i) {
    const int x = i % 4;
    // Faint red at 0.3 is too weak to count as paint, so that column keeps layer 3 just like the
    // untouched one.
    const int expected = x == 1 ? QuantizationGPU::kPaintedLayer : (x == 2 ? 255 : 3);
    EXPECT_EQ(Layer(result[i]), expected) << i;
  }
  // Painted pixels get a difference of 0, a perfect fit that a later label cannot better; erased
  // ones get the full 255, and the untouched 0.5 still reads 128.
  EXPECT_EQ(result[1].g, 0);
  EXPECT_EQ(result[2].g, 255);
  EXPECT_EQ(result[0].g, 128);
}

TEST_F(QuantizationGPUTest, ThresholdDropsPoorFitsOfOneLayerWithoutFlipping) {
  // Bottom row: layer 2 with a poor fit; others layer 2 and a good fit, or
  // layer 4 with a poor one.
  std::vector<Color> colors(16, Color{2 / 255.0f, 0.1f, 1, 1});
  for (int x = 0; x < 4; ++x) colors[x] = {2 / 255.0f, 0.9f, 1, 1};
  colors[15] = {4 / 255.0f, 0.9f, 1, 1};
  auto layer = MakeTarget(4, 4, colors, "Layer");
  // The limit is compared with the stored difference: 0.9 is dropped and 0.1 stays, while pixel 15
  // keeps its 0.9 because it belongs to layer 4.
  QuantizationGPU::Ciede2000Threshold(layer, 2, 0.5f);
  const auto result = ReadTarget(layer);
  // The poor fits fill one outer row, so a pass that turned the image over would show up with the
  // gap at pixels 12 to 15.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Layer(result[i]), i < 4 ? 255 : (i == 15 ? 4 : 2)) << i;
  EXPECT_EQ(layer->Name(), "Layer");
}

TEST_F(QuantizationGPUTest, MorphClosesOnePixelHolesOfEachLayer) {
  // Layer 0 everywhere but one hole (no layer) and one pixel of layer 1
  // with only two layer-0 neighbours in the corner.
  std::vector<Color> colors(25, Color{0, 0.2f, 1, 1});
  colors[12] = kNoLayer;
  colors[0] = {1 / 255.0f, 0.2f, 1, 1};
  auto layer = MakeTarget(5, 5, colors, "Layer");
  QuantizationGPU::MorphLayerDeltaETexture(2, layer);
  const auto result = ReadTarget(layer);
  EXPECT_EQ(Layer(result[12]), 0);
  // The filled hole takes over its neighbours' difference along with their layer: 0.2 * 255 = 51.
  // Left at 255, it would still look like the worst possible fit.
  EXPECT_NEAR(result[12].g, 51, 1);
  EXPECT_EQ(Layer(result[0]), 1);
  EXPECT_EQ(layer->Name(), "Layer");
}

TEST_F(QuantizationGPUTest, GraphicsCardLabelsMatchTheProcessorOnes) {
  std::vector<Color> colors(64);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> channel(0, 1);
  for (auto& c : colors) c = {channel(random), channel(random), channel(random), 1};
  std::vector<Color> layerColors(64);
  for (auto& c : layerColors) c = {0, channel(random), 1, 1};
  auto photo = MakeTexture(8, 8, colors);
  auto weights = MakeTarget(8, 8, layerColors, "Layer");
  // Two samples sit in opposite corners, where the window has to be moved inward, and one lies
  // inside. Layer 9 at position 2 shows that the layer number is copied and not counted.
  const auto rows = Rows({Row(0, 0, 0), Row(1, 1, 1), Row(9, 0.4f, 0.6f)});
  for (const bool weighted : {false, true}) {
    SCOPED_TRACE(weighted);
    QuantizationGPU::GetLabelsLayerLabCPU(photo, weighted ? weights : nullptr, rows, labels, 3);
    const auto cpu = ReadTarget(labels);
    auto gpuLabels = std::make_shared<RenderTexture>(QuantizationGPU::kLabelTextureWidth, 1, 0);
    QuantizationGPU::GetLabelsLayerLabGPU(photo, weighted ? weights : nullptr, rows, gpuLabels, 3, false);
    const auto gpu = ReadTarget(gpuLabels);
    for (int i = 0; i < 3; ++i) {
      // The layer number must match exactly, while the colour may differ by one byte because the
      // two sides round their means separately.
      EXPECT_EQ(gpu[i].r, cpu[i].r) << i;
      EXPECT_NEAR(gpu[i].g, cpu[i].g, 1) << i;
      EXPECT_NEAR(gpu[i].b, cpu[i].b, 1) << i;
      EXPECT_NEAR(gpu[i].a, cpu[i].a, 1) << i;
    }
    // The material outlives the call, so a kernel keyword left on would still be set when the next
    // call picks another size.
    EXPECT_FALSE(QuantizationGPU::MaterialLabelsLayer()->IsKeywordEnabled("k3"));
    // Bilinear sampling at texel centres reads the same colours; the
    // photo's own filtering comes back.
    auto bilinearLabels = std::make_shared<RenderTexture>(QuantizationGPU::kLabelTextureWidth, 1, 0);
    QuantizationGPU::GetLabelsLayerLabGPU(photo, weighted ? weights : nullptr, rows, bilinearLabels, 3, true);
    EXPECT_EQ(photo->GetFilterMode(), Platform::Render::FilterMode::Point);
    const auto bilinear = ReadTarget(bilinearLabels);
    // Only the first three texels are compared, as there are three labels and the rest of the
    // texture is not part of the result.
    EXPECT_TRUE(std::equal(bilinear.begin(), bilinear.begin() + 3, gpu.begin()));
  }
}

TEST(PhotoGeoQuantizationGPUMesh, OneTexelWideQuadPerLabel) {
  // This test has no fixture, so it asks for the graphics context itself before it builds a mesh.
  PhotoPipelineTest::Context();
  const auto mesh = QuantizationGPU::GenerateLabelsLayerUVMesh(2, Rows({{3, 0.25f, 0.1f, 0}, {4, 0.5f, 0.75f, 0}}));
  EXPECT_FALSE(mesh->IsReadable());
  const auto bounds = mesh->GetBounds();
  // Half of texel 0 and of texel 1 of 128, around their centres.
  EXPECT_NEAR(bounds.center.x - bounds.size.x / 2, -1.0f + 1.0f / 256.0f, 1e-6f);
  // The texture spans -1 to 1, so one of 128 texels is 4/256 wide. Label 1 is centred at 6/256 and
  // reaches 1/256 to each side, from 5/256 to 7/256; the gaps keep a quad from touching the next
  // label's texel.
  EXPECT_NEAR(bounds.center.x + bounds.size.x / 2, -1.0f + 7.0f / 256.0f, 1e-6f);
  EXPECT_NEAR(bounds.size.y, 2.0f, 1e-6f);
}

TEST(PhotoGeoQuantizationGPULayerMap, RowsFlipAndFullRedMeansNoLayer) {
  std::vector<std::uint32_t> map;
  // One wide, two high: bottom red 0, top red 1.
  QuantizationGPU::GetLayerMap({Color{0, 0, 0, 1}, Color{1, 0, 0, 1}}, 1, 2, map);
  EXPECT_EQ(map, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0u}));
  // The values straddle the edge of the range: 253.6 is rounded to 254 rather than cut to 253, and
  // 1.2 counts as full red instead of running past a byte.
  QuantizationGPU::GetLayerMap({Color{254 / 255.0f, 0, 0, 1}, Color{255 / 255.0f, 0, 0, 1}, Color{1.2f, 0, 0, 1},
                                Color{253.6f / 255.0f, 0, 0, 1}},
                               2, 2, map);
  // The top row first: (1.2: none, 253.6: 254), then 254, 255 (none).
  EXPECT_EQ(map, (std::vector<std::uint32_t>{0xFFFFFFFFu, 254u, 254u, 0xFFFFFFFFu}));
  // A single colour for a 2 x 2 map is refused with an exception, so rows are not read past the
  // end of the array.
  EXPECT_THROW(QuantizationGPU::GetLayerMap({Color{}}, 2, 2, map), std::invalid_argument);
}

}  // namespace
