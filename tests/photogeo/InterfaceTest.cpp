// The pipeline entry: working size, label conversion, the sheet-space
// transform, the per-layer geometry, the alpha path end to end, colour
// classification, edge detection, and the display and highlight textures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_objects/Native/Mesh.h"
#include "engine_objects/support/Fakes.h"
#include "engine_objects/Native/PrimitiveLayerData.h"
#include "engine_objects/Native/RenderTexture.h"
#include "foundation/support/LogCapture.h"
#include "level/Behavior.h"
#include "level/Project.h"
#include "photogeo/PhotoGeo/Utl.h"
#include "photogeo/PhotoGeo/Interface.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Mesh.h"
#include "support/PipelineFixture.h"

namespace {

using namespace PipelineTest;
using Pipeline = TambleEngine::Edit::Modules::PhotoGeo::Interface;
using TambleEngine::Edit::Modules::PhotoGeo::Core::Utl;
using Platform::Physics::Vec2;
using Platform::Render::FilterMode;
using Platform::Render::WrapMode;

// Tolerance in sheet units. In the 40 pixel photos below one pixel is 1/40 = 0.025 of the sheet,
// so an outline that is off by a single pixel is far outside it.
constexpr float kEpsilon = 1e-5f;

// --- Working size and labels (no graphics needed) ---

TEST(InterfaceWorkingSize, LongerSideIsBroughtDownTo1280WithHalvesToEven) {
  struct Case {
    int width, height;
    Pipeline::WorkingSize expected;
  };
  // Sizes up to 1280 are kept and not enlarged. 4000 x 3000 is scaled by 0.32 to 1280 x 960. The
  // last two cases halve an odd height: 2.5 goes down to 2 and 3.5 goes up to 4, the even
  // neighbour each time.
  const Case cases[] = {
      {4000, 3000, {1280, 960}}, {1000, 800, {1000, 800}}, {3000, 4000, {960, 1280}},
      {1280, 1280, {1280, 1280}}, {2560, 5, {1280, 2}},    {2560, 7, {1280, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pipeline::GetWorkingSize(c.width, c.height), c.expected) << c.width << " x " << c.height;
  }
}

TEST(InterfaceLayerList, SamplePointsBecomeLabelsWithYFromTheTop) {
  const LayerList layers = List(SampleLayer(false, false, Points({{0.25f, 0.75f}, {0.5f, 0.0f}})),
                                PrimitiveLayer(LayerMode::Box), SampleLayer(true, true),
                                SampleLayer(true, true, Points({{1.0f, 1.0f}})));
  // Both counts start at -1, a value no conversion can give, so a count that was not written would
  // be noticed.
  int labelCount = -1, layerCount = -1;
  Pipeline::LabelsUVs uvs;
  Pipeline::ConvertLayerList(layers, labelCount, layerCount, uvs);
  EXPECT_EQ(layerCount, 4);
  // The label count adds up the sample points, 2 + 0 + 0 + 1 = 3, while the layer count takes in
  // entries without points. The list of positions keeps an empty entry for those, so its index
  // remains the layer index.
  EXPECT_EQ(labelCount, 3);
  ASSERT_EQ(uvs.size(), 4u);
  // Height is turned over as 1 - y: 0.75 becomes 0.25 and 0 becomes 1, while x is kept.
  EXPECT_EQ(uvs[0], (std::vector<Platform::Render::Vector2>{{0.25f, 0.25f}, {0.5f, 1.0f}}));
  EXPECT_TRUE(uvs[1].empty());
  EXPECT_TRUE(uvs[2].empty());
  EXPECT_EQ(uvs[3], (std::vector<Platform::Render::Vector2>{{1.0f, 0.0f}}));
}

// Levels are made as their edit-time class above this library; a bare one
// serves to hold a behaviour.
class BareProject : public Play::Project {
public:
  BareProject() : Play::Project(false) {}
};

class InterfaceLayerDictTest : public ::testing::Test {
protected:
  void TearDown() override { project.Destroy(false); }
  // Adds one layer for each key, in the order given, and derives the flags from the key so that a
  // test can tell which layer it got: even keys are opaque, key 1 has geometry and key 2 is a
  // trigger.
  Play::Behavior& AddLayers(std::initializer_list<int> keys) {
    auto& behavior = project.Create<Play::Behavior>();
    for (int key : keys) {
      behavior.GetLayerDict().emplace_back(
          key, std::make_unique<Play::Behavior::Layer>(behavior, key, "L", key % 2 == 0, key == 1, key == 2));
    }
    return behavior;
  }
  // Declared before the project because members are destroyed in reverse order, so the factories
  // are still there while the project goes away.
  TestSupport::FakeFactories factories;
  BareProject project;
};

TEST_F(InterfaceLayerDictTest, EveryKeyFromZeroBecomesASampleLayerAtItsIndex) {
  // The keys are out of order on purpose. Four entries give a list of three, since the entry with
  // key -1 is left out, and the others must land at the index equal to their key.
  auto& behavior = AddLayers({-1, 1, 0, 2});
  const auto layers = Pipeline::ConvertLayerDict(behavior.GetLayerDict(), LayerMode::Circle);
  ASSERT_TRUE(layers.has_value());
  ASSERT_EQ(layers->size(), 3u);
  for (int key = 0; key < 3; ++key) {
    const auto* layer = dynamic_cast<const Play::Tamble::SampleLayer*>((*layers)[key].get());
    ASSERT_NE(layer, nullptr) << key;
    EXPECT_EQ(layer->opaque, key % 2 == 0);
    EXPECT_EQ(layer->geometry, key == 1);
    EXPECT_EQ(layer->trigger, key == 2);
    EXPECT_EQ(layer->mode, LayerMode::Circle);
    EXPECT_TRUE(layer->samples.empty());
    EXPECT_EQ(layer->offset, nullptr);
  }
}

TEST_F(InterfaceLayerDictTest, FewerThanTwoEntriesGiveNoListAndKeysOutsideAreLeftOut) {
  TestSupport::LogCapture log;
  EXPECT_FALSE(Pipeline::ConvertLayerDict(AddLayers({-1}).GetLayerDict(), LayerMode::Polygon).has_value());
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Modules.PhotoGeo.Interface.ConvertLayerDict: No layers available.",
                           Debug::LogType::Error));
  // A stored behaviour may carry any key: one past the list must not write outside it.
  const auto layers = Pipeline::ConvertLayerDict(AddLayers({-1, 0, 7}).GetLayerDict(), LayerMode::Polygon);
  ASSERT_TRUE(layers.has_value());
  // The list gets one slot fewer than there are entries, here 3 - 1 = 2. Key 0 fills the first
  // slot, key 7 lies past the end and is dropped, and slot 1 stays null. Code that walks the list
  // has to expect such a null.
  ASSERT_EQ(layers->size(), 2u);
  EXPECT_NE((*layers)[0], nullptr);
  EXPECT_EQ((*layers)[1], nullptr);
}

TEST_F(InterfaceLayerDictTest, ConvertedLayersCopyTheBehaviourLayersFlags) {
  // Key 2 gives an opaque trigger without geometry, a mix in which two swapped flags would show,
  // at least where geometry is involved.
  auto& behavior = AddLayers({2});
  const auto& source = *behavior.GetLayerDict().front().second;
  const auto primitive = Pipeline::ConvertPrimitiveLayer(source, LayerMode::Capsule, DataType::Creator::Vector2(1, 1));
  EXPECT_TRUE(primitive->opaque);
  EXPECT_FALSE(primitive->geometry);
  EXPECT_TRUE(primitive->trigger);
  EXPECT_EQ(primitive->mode, LayerMode::Capsule);
  ASSERT_NE(primitive->offset, nullptr);
  const auto sample = Pipeline::ConvertSampleLayer(source, LayerMode::Box, Points({{0.5f, 0.5f}}));
  EXPECT_EQ(sample->samples.size(), 1u);
  EXPECT_EQ(sample->scale, nullptr);
}

// --- The sheet-space transform ---

TEST(InterfaceSheetSpace, PixelPointsLandWhereTheTableSays) {
  struct Case {
    int width, height;
    float qx0, qy0, qx1, qy1;
    Vec2 pixel, expected;
  };
  // A pixel is measured from the middle of the crop and divided by the longer side. In the first
  // case (100 - 50) / 100 = 0.5 and (50 - 25) / 100 = 0.25, so the shorter side spans less than
  // the full unit and the aspect is kept.
  const Case cases[] = {
      {100, 50, 0, 0, 1, 1, {100, 50}, {0.5f, 0.25f}},
      {100, 50, 0, 0, 1, 1, {0, 0}, {-0.5f, -0.25f}},
      {50, 100, 0, 0, 1, 1, {50, 100}, {0.25f, 0.5f}},
      {50, 100, 0, 0, 1, 1, {25, 50}, {0.0f, 0.0f}},
      // Corners outside the photo are clamped into it first.
      {100, 100, -1, -1, 2, 2, {100, 0}, {0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    Outlines outlines{{c.pixel}};
    Pipeline::ToSheetSpace(outlines, c.width, c.height, *MakeQuad(c.qx0, c.qy0, c.qx1, c.qy1));
    EXPECT_NEAR(outlines[0][0].x, c.expected.x, kEpsilon) << c.width << " x " << c.height;
    EXPECT_NEAR(outlines[0][0].y, c.expected.y, kEpsilon) << c.width << " x " << c.height;
  }
}

TEST(InterfaceSheetSpace, TheCropCornersLandOnTheSheetsMeshVertices) {
  // The outlines must lie on the mesh the sheet is drawn on, whatever the crop.
  const int width = 80, height = 40;
  const auto quad = MakeQuad(0.2f, 0.1f, 0.7f, 0.9f);
  // The mesh gets the photo's aspect, 80 / 40 = 2, while ToSheetSpace gets the size in pixels. The
  // two must describe the same photo for the results to agree.
  const auto mesh = DataType::Native::Mesh::GenerateMesh(*quad, 2.0f, true);
  ASSERT_NE(mesh, nullptr);
  for (int i = 0; i < 4; ++i) {
    const auto* corner = quad->GetPoint(i);
    // Turns the relative corner into pixels first, for example 0.2 * 80 = 16 and 0.1 * 40 = 4,
    // because ToSheetSpace expects pixel positions and changes the outlines in place. Corner i of
    // the crop belongs to vertex i of the mesh.
    Outlines outlines{{{corner->X() * width, corner->Y() * height}}};
    Pipeline::ToSheetSpace(outlines, width, height, *quad);
    EXPECT_NEAR(outlines[0][0].x, mesh->Vertices()[i].x, kEpsilon) << i;
    EXPECT_NEAR(outlines[0][0].y, mesh->Vertices()[i].y, kEpsilon) << i;
  }
}

// --- Passes with graphics ---

class InterfaceTest : public PipelineFixture {
protected:
  // The base has to be set up before Init, which makes materials and a render target.
  void SetUp() override {
    PipelineFixture::SetUp();
    Pipeline::Init();
  }
};

TEST_F(InterfaceTest, InitMakesTheSharedMaterialsAndTheLabelTargetOnce) {
  auto* white = Pipeline::MaterialWhite();
  ASSERT_NE(white, nullptr);
  ASSERT_NE(Pipeline::MaterialCannyToLayer(), nullptr);
  EXPECT_TRUE(white->GetShader() && white->GetShader()->IsSupported());
  EXPECT_TRUE(Pipeline::MaterialCannyToLayer()->GetShader()->IsSupported());
  const auto& labels = Pipeline::RenderTextureLabelsLayerLab();
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->Width(), Pipeline::labelCountMax);
  EXPECT_EQ(labels->Height(), 1);
  EXPECT_EQ(labels->Name(), "LabelsLayerLab");
  // The target is a single row of labelCountMax texels. Point filtering keeps neighbouring texels
  // from being mixed when the row is sampled.
  EXPECT_EQ(labels->GetFilterMode(), FilterMode::Point);
  Pipeline::Init();
  // The second Init must keep the existing material, so a pointer fetched earlier stays good.
  EXPECT_EQ(Pipeline::MaterialWhite(), white);
}

TEST_F(InterfaceTest, TheDefaultLayerTextureIsOpaqueWhite) {
  Pipeline::EngineTarget target;
  Pipeline::GenerateDefaultLayerDeltaETexture(6, 3, target);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Name(), "DefaultLayerDeltaETexture");
  EXPECT_EQ(target->GetFilterMode(), FilterMode::Point);
  EXPECT_EQ(target->GetWrapMode(), WrapMode::Mirror);
  const auto read = Utl::ToTexture2D(target, true, Platform::Render::TextureFormat::RGBA32);
  // White matters because the layer is read from the red channel, and red 255 is the value that
  // the tests here read as no layer. A fresh texture thus starts with no pixel assigned.
  for (const auto& pixel : read->GetPixels32()) EXPECT_EQ(pixel, (Color32{255, 255, 255, 255}));
}

TEST_F(InterfaceTest, TheAlphaLayerTextureGivesOpaquePixelsLayerOne) {
  const auto photo = PaintEngine(4, 2, [](int x, int) {
    return Color32{9, 9, 9, x < 2 ? std::uint8_t{200} : std::uint8_t{100}};
  });
  Pipeline::EngineTexture texture;
  Pipeline::EngineTarget target;
  Pipeline::GenerateAlphaLayerDeltaETexture(photo, texture, target);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(texture->Name(), "AlphaLayerDeltaETexture");
  EXPECT_EQ(target->Name(), "TextureLayerDeltaE");
  EXPECT_EQ(target->GetFilterMode(), FilterMode::Point);
  const auto read = Utl::ToTexture2D(target, true, Platform::Render::TextureFormat::RGBA32);
  // The values go row by row and come from red. Alpha 200 counts as opaque and gives layer 1,
  // alpha 100 gives layer 0, in both rows alike.
  EXPECT_EQ(LayerValues(read), (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 0}));
}

TEST_F(InterfaceTest, NoLabelsAndNoEdgeDetectionGiveNoLayerTexture) {
  const auto photo = Paint(8, 8, OpaqueSquare(0, 0, 8, 8));
  std::unique_ptr<DataType::RenderTexture> target;
  // With no sample points and edge detection off this step has nothing to classify and leaves the
  // target null. The alpha path is taken by the combined call that the run tests use.
  Pipeline::GenerateLayerDeltaETexture(*photo, List(SampleLayer(true, true)), *DataType::Creator::Quad(), target,
                                       false, nullptr);
  EXPECT_EQ(target, nullptr);
  photo->Destroy();
}

// --- Geometry per layer ---

TEST_F(InterfaceTest, EveryLayerGivesOneEntryOfItsKind) {
  const int width = 8, height = 8;
  // The whole map belongs to layer 0. Its sample layer has geometry switched off, so the test can
  // tell an outline left out on purpose from one that is missing for lack of pixels.
  const Pipeline::LayerMap map(static_cast<std::size_t>(width) * height, 0);
  const LayerList layers = List(SampleLayer(true, false, Points({{0.5f, 0.5f}}), true, LayerMode::Box),
                                PrimitiveLayer(LayerMode::Circle, true), SampleLayer(false, true));
  std::unique_ptr<DataType::Geometry> geometry;
  Pipeline::GenerateGeometry(width, height, 3, 1, layers, map, *DataType::Creator::Quad(), geometry, 0);
  ASSERT_NE(geometry, nullptr);
  ASSERT_EQ(geometry->GetLayerCount(), 3u);
  // A sample layer that makes no geometry has no outlines, even on its own pixels.
  const auto* first = dynamic_cast<const DataType::Native::OutlineLayerData*>(geometry->GetLayerDataList()[0].get());
  // The entry is there although it has no outlines, because the position in the list is the layer
  // index. Leaving it out would shift the layers after it.
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetOutlines().empty());
  EXPECT_TRUE(first->GetTrigger());
  EXPECT_EQ(first->GetMode(), DataType::LayerData::Mode::Box);
  const auto* second = dynamic_cast<const DataType::Native::PrimitiveLayerData*>(geometry->GetLayerDataList()[1].get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetMode(), DataType::LayerData::Mode::Circle);
  EXPECT_TRUE(second->GetTrigger());
  ASSERT_NE(second->GetOffset(), nullptr);
  EXPECT_EQ(second->GetOffset()->X(), 1);
  EXPECT_EQ(second->GetScale()->Y(), 4);
  // Layer 2 has no pixels: an outline entry without outlines.
  EXPECT_TRUE(OutlinesOf(*geometry, 2).empty());
}

TEST_F(InterfaceTest, AnEmptyEntryStopsTheRun) {
  LayerList layers = List(SampleLayer(true, true));
  layers.push_back(nullptr);
  const Pipeline::LayerMap map(16, 0);
  std::unique_ptr<DataType::Geometry> geometry;
  // The exception is caught by hand because its text is checked too. The output is still null
  // afterwards, so a caller is not left with a half filled geometry.
  try {
    Pipeline::GenerateGeometry(4, 4, 2, 1, layers, map, *DataType::Creator::Quad(), geometry, 0);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "TambleEngine.Edit.Modules.PhotoGeo.Interface.GenerateGeometry: Unsupported type.");
  }
  EXPECT_EQ(geometry, nullptr);
}

TEST_F(InterfaceTest, NoLayersGiveAnEmptyGeometry) {
  std::unique_ptr<DataType::Geometry> geometry;
  Pipeline::GenerateGeometry(4, 4, 0, 1, {}, Pipeline::LayerMap(16, 0), *DataType::Creator::Quad(), geometry, 0);
  // No layers is a valid request: the result is an object with zero entries, not null.
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->GetLayerCount(), 0u);
}

// --- The whole pipeline ---

class InterfaceRunTest : public InterfaceTest {
protected:
  // The textures of the test are destroyed before the base is torn down. Both may be null when a
  // run failed or was expected to throw.
  void TearDown() override {
    if (photo) photo->Destroy();
    if (layerTexture) layerTexture->Destroy();
    InterfaceTest::TearDown();
  }
  // Runs the combined call without a mask and checks that there is one geometry entry for each
  // layer. A failed ASSERT in here leaves just this helper, not the test that called it. Tests
  // that need a mask or expect an exception call the pipeline themselves.
  void Run(const LayerList& layers, const DataType::Quad& quad, bool edges = false, float reduction = 0.01f) {
    Pipeline::GenerateLayerDeltaETextureAndGeometry(*photo, layers, quad, reduction, layerTexture, geometry, edges,
                                                    nullptr);
    ASSERT_NE(layerTexture, nullptr);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetLayerCount(), layers.size());
  }
  std::unique_ptr<DataType::Native::Texture2D> photo;
  std::unique_ptr<DataType::Texture2D> layerTexture;
  std::unique_ptr<DataType::Geometry> geometry;
};

TEST_F(InterfaceRunTest, WithoutLabelsTheOpaqueSquareBecomesLayerOneAtFullSize) {
  photo = Paint(40, 40, OpaqueSquare(10, 10, 30, 30));
  // A small target stands in for whatever the caller was drawing to. The run draws to targets of
  // its own and has to make this one active again.
  const auto drawing = std::make_shared<Platform::Render::RenderTexture>(2, 2);
  Platform::Render::RenderTexture::SetActive(drawing);
  Run(List(SampleLayer(false, false), SampleLayer(true, true)), *DataType::Creator::Quad());
  EXPECT_EQ(Platform::Render::RenderTexture::Active(), drawing) << "the caller's target is active again";
  Platform::Render::RenderTexture::SetActive(nullptr);
  EXPECT_EQ(layerTexture->GetWidth(), 40);
  EXPECT_EQ(layerTexture->GetHeight(), 40);
  EXPECT_EQ(layerTexture->GetEncode(), DataType::Texture2D::Encode::NONE);
  EXPECT_TRUE(OutlinesOf(*geometry, 0).empty());
  const Outlines& square = OutlinesOf(*geometry, 1);
  ASSERT_EQ(square.size(), 1u);
  const Bounds bounds = BoundsOf(square);
  // The outline follows the outer borders of the pixels, from 10 to 30 and not 29. Around the
  // middle at 20 that gives (10 - 20) / 40 = -0.25 and (30 - 20) / 40 = 0.25.
  EXPECT_NEAR(bounds.minX, -0.25f, kEpsilon);
  EXPECT_NEAR(bounds.maxX, 0.25f, kEpsilon);
  EXPECT_NEAR(bounds.minY, -0.25f, kEpsilon);
  EXPECT_NEAR(bounds.maxY, 0.25f, kEpsilon);
}

TEST_F(InterfaceRunTest, WithoutLabelsOnlyThePartInsideTheCropIsTraced) {
  photo = Paint(40, 40, OpaqueSquare(10, 10, 30, 30));
  const auto quad = MakeQuad(0.5f, 0.0f, 1.0f, 1.0f);
  Run(List(SampleLayer(false, false), SampleLayer(true, true)), *quad);
  const std::vector<int> values = LayerValues(*layerTexture);
  // The crop starts at column 20. Column 15 is opaque but outside it and so has no layer, column
  // 25 is in both and gets layer 1, and (35, 35) is inside the crop but transparent and gets layer
  // 0.
  EXPECT_EQ(values[15 * 40 + 15], 255) << "inside the square, outside the crop";
  EXPECT_EQ(values[15 * 40 + 25], 1);
  EXPECT_EQ(values[35 * 40 + 35], 0);
  // The traced part is pixels x 20..30, y 10..30, moved into sheet space.
  Outlines expected{{{20, 10}, {30, 30}}};
  Pipeline::ToSheetSpace(expected, 40, 40, *quad);
  const Bounds bounds = BoundsOf(OutlinesOf(*geometry, 1));
  EXPECT_NEAR(bounds.minX, expected[0][0].x, kEpsilon);
  EXPECT_NEAR(bounds.minY, expected[0][0].y, kEpsilon);
  EXPECT_NEAR(bounds.maxX, expected[0][1].x, kEpsilon);
  EXPECT_NEAR(bounds.maxY, expected[0][1].y, kEpsilon);
}

TEST_F(InterfaceRunTest, AFailingRunSetsNoOutputs) {
  photo = Paint(8, 8, OpaqueSquare(0, 0, 8, 8));
  LayerList layers = List(SampleLayer(true, true));
  // The null entry is refused while the geometry is built, which needs the layer values first.
  // Both outputs still have to be null afterwards, so they may be handed over only when everything
  // has succeeded.
  layers.push_back(nullptr);
  EXPECT_THROW(Pipeline::GenerateLayerDeltaETextureAndGeometry(*photo, layers, *DataType::Creator::Quad(), 1,
                                                               layerTexture, geometry, false, nullptr),
               std::runtime_error);
  EXPECT_EQ(layerTexture, nullptr);
  EXPECT_EQ(geometry, nullptr);
}

TEST_F(InterfaceRunTest, APhotoWithoutPictureIsRefused) {
  // The wrapper object exists but holds no engine texture, which is a different case from a
  // missing wrapper and is refused with its own exception type.
  photo = std::make_unique<DataType::Native::Texture2D>(nullptr, false, DataType::Texture2D::Encode::NONE,
                                                        DataType::Texture2D::FilterMode::BILINEAR);
  EXPECT_THROW(Pipeline::GenerateLayerDeltaETextureAndGeometry(*photo, {}, *DataType::Creator::Quad(), 1,
                                                               layerTexture, geometry, false, nullptr),
               std::invalid_argument);
  EXPECT_EQ(geometry, nullptr);
}

// Left half red, right half blue.
Color32 RedBlue(int x, int, int width) { return x < width / 2 ? Color32{220, 30, 30, 255} : Color32{30, 30, 220, 255}; }

TEST_F(InterfaceRunTest, TwoSampledColoursSplitThePhotoIntoTheirLayers) {
  photo = Paint(32, 16, [](int x, int y) { return RedBlue(x, y, 32); });
  // The points fall on columns 8 and 24, one well inside each colour. The layer whose sample is
  // closest in colour wins, so the change must come exactly at column 16, with no stray pixels on
  // either side.
  Run(List(SampleLayer(false, false, Points({{0.25f, 0.5f}})), SampleLayer(true, true, Points({{0.75f, 0.5f}}))),
      *DataType::Creator::Quad());
  EXPECT_EQ(layerTexture->GetWidth(), 32);
  const std::vector<int> values = LayerValues(*layerTexture);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(values[y * 32 + x], x < 16 ? 0 : 1) << x << ", " << y;
  }
  EXPECT_TRUE(OutlinesOf(*geometry, 0).empty());
  // Aspect 2: the right half spans x 0..0.5 and y -0.25..0.25 of the sheet.
  const Bounds bounds = BoundsOf(OutlinesOf(*geometry, 1));
  EXPECT_NEAR(bounds.minX, 0.0f, kEpsilon);
  EXPECT_NEAR(bounds.maxX, 0.5f, kEpsilon);
  EXPECT_NEAR(bounds.minY, -0.25f, kEpsilon);
  EXPECT_NEAR(bounds.maxY, 0.25f, kEpsilon);
}

TEST_F(InterfaceRunTest, ClassificationRunsAtTheWorkingSize) {
  photo = Paint(1600, 1200, [](int x, int y) { return RedBlue(x, y, 1600); });
  std::unique_ptr<DataType::RenderTexture> target;
  Pipeline::GenerateLayerDeltaETexture(*photo,
                                       List(SampleLayer(false, false, Points({{0.25f, 0.5f}})),
                                            SampleLayer(true, true, Points({{0.75f, 0.5f}}))),
                                       *DataType::Creator::Quad(), target, false, nullptr);
  ASSERT_NE(target, nullptr);
  // The cast to a reference throws when the target is of another kind, so the lines below can rely
  // on the engine texture.
  const auto& layers = dynamic_cast<DataType::Native::RenderTexture&>(*target).GetRenderTexture();
  EXPECT_EQ(layers->Width(), 1280);
  EXPECT_EQ(layers->Height(), 960);
  EXPECT_EQ(layers->Name(), "DefaultLayerDeltaETexture");
  EXPECT_EQ(layers->GetFilterMode(), FilterMode::Point);
  const auto read = Utl::ToTexture2D(layers, true, Platform::Render::TextureFormat::RGBA32);
  // Positions are in the reduced picture, where the colours meet at column 640. A layer index is
  // stored as index / 255, so it is multiplied by 255 and rounded to get it back.
  EXPECT_EQ(std::lround(read->GetPixel(100, 480).r * 255), 0);
  EXPECT_EQ(std::lround(read->GetPixel(1200, 480).r * 255), 1);
  target->Destroy();
}

TEST_F(InterfaceRunTest, TheMaskPaintsAndErasesAfterClassification) {
  photo = Paint(16, 8, [](int, int) { return Color32{220, 30, 30, 255}; });
  // Left quarter painted, right quarter erased, the middle untouched.
  const auto mask = Paint(16, 8, [](int x, int) {
    // In the mask red paints layer 1, green erases to no layer and black changes nothing.
    return x < 4 ? Color32{255, 0, 0, 255} : x >= 12 ? Color32{0, 255, 0, 255} : Color32{0, 0, 0, 255};
  });
  Pipeline::GenerateLayerDeltaETextureAndGeometry(
      *photo, List(SampleLayer(false, false, Points({{0.5f, 0.5f}})), SampleLayer(true, true)),
      *DataType::Creator::Quad(), 0.01f, layerTexture, geometry, false, mask.get());
  ASSERT_NE(layerTexture, nullptr);
  const std::vector<int> values = LayerValues(*layerTexture);
  EXPECT_EQ(values[4 * 16 + 1], 1);
  EXPECT_EQ(values[4 * 16 + 8], 0);
  // Erased pixels become 255 and not 0: they leave all layers and do not fall back to the first
  // one.
  EXPECT_EQ(values[4 * 16 + 14], 255);
  EXPECT_EQ(OutlinesOf(*geometry, 1).size(), 1u);
  mask->Destroy();
}

// Without labels and edge detection the layers come from the photo's alpha;
// the player's mask paints and erases there too.
TEST_F(InterfaceRunTest, TheMaskPaintsAndErasesTheAlphaLayers) {
  photo = Paint(16, 8, OpaqueSquare(10, 0, 16, 8));
  // Left quarter painted, right quarter erased, the middle untouched.
  const auto mask = Paint(16, 8, [](int x, int) {
    return x < 4 ? Color32{255, 0, 0, 255} : x >= 12 ? Color32{0, 255, 0, 255} : Color32{0, 0, 0, 255};
  });
  Pipeline::GenerateLayerDeltaETextureAndGeometry(*photo, List(SampleLayer(false, false), SampleLayer(true, true)),
                                                  *DataType::Creator::Quad(), 0.01f, layerTexture, geometry, false,
                                                  mask.get());
  ASSERT_NE(layerTexture, nullptr);
  const std::vector<int> values = LayerValues(*layerTexture);
  EXPECT_EQ(values[4 * 16 + 1], 1);     // painted
  EXPECT_EQ(values[4 * 16 + 8], 0);     // untouched, transparent
  EXPECT_EQ(values[4 * 16 + 10], 1);    // untouched, opaque
  EXPECT_EQ(values[4 * 16 + 14], 255);  // erased
  // Layer 1 ends up in two separate pieces: the painted columns 0 to 3, and columns 10 and 11,
  // which are what is left of the opaque part after columns 12 to 15 were erased.
  EXPECT_EQ(OutlinesOf(*geometry, 1).size(), 2u);
  mask->Destroy();
}

TEST_F(InterfaceRunTest, EdgeDetectionIgnoresTheSamplePoints) {
  // A dark frame drawn on white paper.
  photo = Paint(64, 64, [](int x, int y) {
    // The frame is the square from 16 to 47 without the inner square from 20 to 43, which leaves
    // lines four pixels thick.
    const bool line = (x >= 16 && x < 48 && y >= 16 && y < 48) && !(x >= 20 && x < 44 && y >= 20 && y < 44);
    return line ? Color32{20, 20, 20, 255} : Color32{240, 240, 240, 255};
  });
  Run(List(SampleLayer(false, false, Points({{0.1f, 0.1f}})), SampleLayer(true, true, Points({{0.5f, 0.5f}})),
           SampleLayer(true, true, Points({{0.3f, 0.3f}, {0.9f, 0.9f}}))),
      *DataType::Creator::Quad(), true);
  const std::vector<int> values = LayerValues(*layerTexture);
  int edges = 0;
  for (int value : values) {
    // With edge detection on, a pixel is either an edge or background. The sample points of the
    // three layers would otherwise have brought in other indices.
    ASSERT_TRUE(value == 0 || value == Pipeline::edgeLayerValue) << value;
    edges += value == Pipeline::edgeLayerValue ? 1 : 0;
  }
  EXPECT_GT(edges, 0);
  // Bounds the other way: a result that marks most of the picture would pass the check above,
  // although the frame covers just 32 * 32 - 24 * 24 = 448 of 4096 pixels.
  EXPECT_LT(edges, 64 * 64 / 2);
  EXPECT_FALSE(OutlinesOf(*geometry, 1).empty());
  // Layer 2 has geometry and two sample points but gets no outlines, since the edges are traced as
  // layer 1.
  EXPECT_TRUE(OutlinesOf(*geometry, 2).empty());
}

// --- Display and highlight ---

class InterfaceDisplayTest : public InterfaceTest {
protected:
  void TearDown() override {
    for (auto* texture : {photo.get(), layers.get()}) {
      if (texture) texture->Destroy();
    }
    InterfaceTest::TearDown();
  }
  // Photo 4 x 2; layer texture: column 0 layer 0, column 1 layer 1, column
  // 2 layer 2, column 3 no layer.
  void Make() {
    // Red tells the column and green the row, so a picture that was flipped or shifted on the way
    // would show in the colours.
    photo = Paint(4, 2, [](int x, int y) {
      return Color32{static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(100 * y), 7, 255};
    });
    // The red channel carries the layer index, and 255 in the last column means no layer.
    layers = Paint(4, 2, [](int x, int) { return Color32{static_cast<std::uint8_t>(x == 3 ? 255 : x), 0, 0, 255}; });
  }
  std::unique_ptr<DataType::Native::Texture2D> photo;
  std::unique_ptr<DataType::Native::Texture2D> layers;
};

TEST_F(InterfaceDisplayTest, NonOpaqueLayersAreCutOutOfThePhoto) {
  Make();
  // The flags are indexed by layer, and layer 1 is the one that is not opaque. Column 3 belongs to
  // no layer and stays visible, unlike in the cutout below.
  auto display = Pipeline::GenerateDisplayTexture({1, 0, 1}, *photo, layers.get());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetName(), "Display_Photo");
  // The picture now depends on its alpha channel, which PNG keeps.
  EXPECT_EQ(display->GetEncode(), DataType::Texture2D::Encode::PNG);
  EXPECT_EQ(display->GetWidth(), 4);
  const auto pixels = dynamic_cast<DataType::Native::Texture2D&>(*display).GetTexture()->ReadBackPixels();
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const Color32 p = pixels[static_cast<std::size_t>(y) * 4 + x];
      EXPECT_EQ(p.a, x == 1 ? 0 : 255) << x << ", " << y;
      // The colour of a cut pixel is left unchecked, as it cannot be seen at alpha 0.
      if (x != 1) {
        EXPECT_EQ(p.r, 50 * x);
        EXPECT_EQ(p.g, 100 * y);
      }
    }
  }
  display->Destroy();
}

TEST_F(InterfaceDisplayTest, MissingTexturesAreLoggedAndGiveNothing) {
  Make();
  // Each refusal has its own message, so the log tells which of the inputs was missing. The result
  // is null in all three cases and has to be checked by the caller.
  TestSupport::LogCapture log;
  EXPECT_EQ(Pipeline::GenerateDisplayTexture({1}, *photo, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Modules.PhotoGeo.Interface.GenerateDisplayTexture: Layer Texture is null",
                           Debug::LogType::Error));
  const auto empty = DataType::Creator::Texture2D("");
  EXPECT_EQ(Pipeline::GenerateDisplayTexture({1}, *empty, layers.get()), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Modules.PhotoGeo.Interface.GenerateDisplayTexture: Color Texture is null",
                           Debug::LogType::Error));
  EXPECT_EQ(Pipeline::GenerateHighlightTexture({1}, nullptr), nullptr);
  EXPECT_TRUE(
      log.Contains("TambleEngine.Edit.Modules.PhotoGeo.Interface.GenerateHighlightTexture: Layer Texture is null",
                   Debug::LogType::Error));
}

TEST_F(InterfaceDisplayTest, HighlightMarksOnlyTheChosenLayers) {
  Make();
  auto source = std::make_shared<Platform::Render::RenderTexture>(4, 2);
  // The highlight pass reads a render target, so the layer picture is copied into one of the same
  // size, texel for texel.
  Platform::Render::Graphics::Blit(layers->GetTexture(), source);
  const auto highlight = Pipeline::GenerateHighlightTexture({0, 1, 1}, source);
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->Width(), 4);
  EXPECT_EQ(highlight->Height(), 2);
  const auto read = Utl::ToTexture2D(highlight, true, Platform::Render::TextureFormat::RGBA32);
  for (int x = 0; x < 4; ++x) {
    // Layers 1 and 2 are flagged. Column 3 holds 255, far past the three flags, and must count as
    // not chosen. Unmarked pixels are fully transparent, so the highlight can lie over a picture
    // without darkening it.
    const bool marked = x == 1 || x == 2;
    EXPECT_EQ(read->GetPixel32(x, 0), marked ? (Color32{255, 255, 255, 255}) : (Color32{0, 0, 0, 0})) << x;
  }
}

// --- Passes without callers in the game ---

TEST_F(InterfaceDisplayTest, TheRedChannelStandsAlone) {
  Make();
  std::unique_ptr<DataType::Texture2D> red;
  Pipeline::SeparateColorChannelR(*photo, DataType::Texture2D::Encode::NONE, red);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetFilterMode(), DataType::Texture2D::FilterMode::POINT);
  const auto pixels = dynamic_cast<DataType::Native::Texture2D&>(*red).GetTexture()->ReadBackPixels();
  ASSERT_EQ(pixels.size(), 8u);
  // Pixel 3 is column 3 of row 0 with red 150, green 0 and blue 7. Its red value is repeated in
  // the other channels, and the result is opaque.
  EXPECT_EQ(pixels[3], (Color32{150, 150, 150, 255}));
  red->Destroy();
}

TEST_F(InterfaceDisplayTest, TheCutoutKeepsOnlyTheFlaggedLayers) {
  Make();
  std::unique_ptr<DataType::Texture2D> cutout;
  // The first argument is the number of flags that follow, one for each layer.
  Pipeline::GenerateCutoutTexture(3, {true, false, true}, *photo, *layers, cutout);
  ASSERT_NE(cutout, nullptr);
  EXPECT_EQ(cutout->GetEncode(), DataType::Texture2D::Encode::NONE);
  const auto pixels = dynamic_cast<DataType::Native::Texture2D&>(*cutout).GetTexture()->ReadBackPixels();
  ASSERT_EQ(pixels.size(), 8u);
  EXPECT_EQ(pixels[0].a, 255);
  EXPECT_EQ(pixels[1].a, 0);
  EXPECT_EQ(pixels[2].a, 255);
  // A pixel without a layer is removed here, whereas the display texture keeps it. The two passes
  // are therefore not interchangeable for pictures with erased or unassigned parts.
  EXPECT_EQ(pixels[3].a, 0) << "no layer";
  cutout->Destroy();
}

TEST_F(InterfaceTest, MorphingClosesAOnePixelHole) {
  const auto source = PaintEngine(5, 5, [](int x, int y) {
    // The middle pixel has red 255, no layer, and is surrounded by layer 0. Other channels differ
    // as well, but the check below looks at red, where the layer is kept.
    return x == 2 && y == 2 ? Color32{255, 255, 0, 255} : Color32{0, 10, 0, 255};
  });
  source->SetFilterMode(FilterMode::Point);
  Pipeline::EngineTarget layers = std::make_shared<Platform::Render::RenderTexture>(5, 5);
  layers->SetFilterMode(FilterMode::Point);
  Platform::Render::Graphics::Blit(source, layers);
  // The target is both input and result. A reach of one pixel is enough for the hole to take the
  // layer of its neighbours, so the middle must read 0 afterwards.
  Pipeline::MorphLayerDeltaETexture(1, layers);
  const auto read = Utl::ToTexture2D(layers, true, Platform::Render::TextureFormat::RGBA32);
  EXPECT_EQ(read->GetPixel32(2, 2).r, 0);
}

}  // namespace
