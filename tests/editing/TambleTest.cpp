// The drawing resource's SetImage and LoadImage: settings kept or replaced,
// which textures the sheet keeps or destroys, the geometry, display texture
// and mesh it rebuilds, the mask's stored form, and a failing pipeline.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_objects/Native/Mesh.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "foundation/support/TempFolder.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "support/SheetFixture.h"

namespace {

using namespace TambleEngine;
using namespace PipelineTest;
using EditingTest::SheetFixture;
using Flag = SerializeAttribute::Flag;
using Sheet = Edit::Tamble;

// Each test drives one sheet that lives in the fixture's project. The helpers fetch the sheet's
// current geometry and textures on each call, because SetImage may replace them.
class TambleSetImageTest : public SheetFixture {
protected:
  void SetUp() override {
    SheetFixture::SetUp();
    sheet = &project.Create<Sheet>();
    // Counts the sheet's change notices: a SetImage that succeeds adds one, a refused or failed
    // call adds none.
    sheet->AddSubscriber(Play::Resource::OnChangeDelegate(this, &changes, [this](Play::Resource::Key) { ++changes; }));
  }

  // The square covers the whole picture, so each pixel is opaque. The default of 8 by 4 gives an
  // aspect of 2.
  static std::unique_ptr<DataType::Texture2D> Photo(int width = 8, int height = 4) {
    return Paint(width, height, OpaqueSquare(0, 0, width, height));
  }
  // Casting to a reference throws std::bad_cast on a wrong type, so the test fails at that point
  // instead of going on with a null pointer.
  const DataType::Geometry& Geometry() const { return dynamic_cast<const DataType::Geometry&>(*sheet->GetGeometry()); }
  // The returned shared pointer keeps the engine texture object alive, so a test can still ask
  // IsDestroyed after the sheet has let go of it.
  std::shared_ptr<Platform::Render::Texture2D> EngineColor() const {
    return dynamic_cast<const DataType::Native::Texture2D&>(*sheet->GetColorTexture()).GetTexture();
  }
  // Without a display texture of its own the sheet hands out the color texture, so two different
  // pointers mean that one was made.
  bool HasDisplayTexture() const { return sheet->GetDisplayTexture() != sheet->GetColorTexture(); }

  Sheet* sheet = nullptr;
  int changes = 0;
};

TEST_F(TambleSetImageTest, OptionsNotGivenKeepTheSheetsSettings) {
  // After the textures and the layer list come reduction, edge detection, line renderer and
  // oneway. All four are set here to values that later calls must keep.
  sheet->SetImage(Photo(), std::nullopt, nullptr, 7.0f, true, true, true);
  EXPECT_EQ(sheet->Reduction(), 7.0f);
  EXPECT_TRUE(sheet->UseEdgeDetection());
  EXPECT_TRUE(Geometry().GetLineRenderer());
  EXPECT_TRUE(Geometry().GetOneway());

  sheet->SetImage(Sheet::TextureChoice::Keep(), std::nullopt, nullptr);
  EXPECT_EQ(sheet->Reduction(), 7.0f);
  EXPECT_TRUE(sheet->UseEdgeDetection());
  EXPECT_TRUE(Geometry().GetLineRenderer());
  EXPECT_TRUE(Geometry().GetOneway());

  // An explicit false is a given value and replaces the setting, while nullopt leaves it. The mix
  // shows that each option is handled on its own.
  sheet->SetImage(Sheet::TextureChoice::Keep(), std::nullopt, nullptr, std::nullopt, false, std::nullopt, false);
  EXPECT_EQ(sheet->Reduction(), 7.0f);
  EXPECT_FALSE(sheet->UseEdgeDetection());
  EXPECT_TRUE(Geometry().GetLineRenderer());
  EXPECT_FALSE(Geometry().GetOneway());
}

TEST_F(TambleSetImageTest, WithoutLayerListTheGeometryIsEmptyAndTheMeshIsStillRebuilt) {
  sheet->SetImage(Photo(8, 4), std::nullopt, nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(sheet->HasLayerList());
  EXPECT_EQ(sheet->GetLayerCount(), 0);
  EXPECT_EQ(sheet->GetLabelCount(), 0);
  EXPECT_EQ(Geometry().GetLayerCount(), 0u);
  EXPECT_FALSE(Geometry().GetLineRenderer());
  EXPECT_FALSE(HasDisplayTexture());
  // A pointer cast is used here because a missing or wrong mesh should give null for the assertion
  // below.
  const auto* mesh = dynamic_cast<const DataType::Native::Mesh*>(sheet->GetMesh());
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(mesh->GetMesh(), nullptr);
  // Aspect 2 over the unit crop: the sheet spans x -0.5..0.5, y -0.25..0.25.
  EXPECT_FLOAT_EQ(mesh->GetMesh()->Vertices()[2].x, 0.5f);
  EXPECT_FLOAT_EQ(mesh->GetMesh()->Vertices()[2].y, 0.25f);

  const auto* firstMesh = sheet->GetMesh();
  // The flags are stored while there are no layers. The next call leaves them out, so they have to
  // be carried over from one empty geometry to the next.
  sheet->SetImage(Sheet::TextureChoice::Keep(), std::nullopt, nullptr, std::nullopt, std::nullopt, true, true);
  sheet->SetImage(Sheet::TextureChoice::Keep(), std::nullopt, nullptr);
  // One notice for the first image and one for each of the two Keep calls, even though the
  // textures stayed the same.
  EXPECT_EQ(changes, 3);
  ASSERT_NE(sheet->GetMesh(), nullptr);
  EXPECT_NE(sheet->GetMesh(), firstMesh);
  EXPECT_EQ(Geometry().GetLayerCount(), 0u);
  EXPECT_TRUE(Geometry().GetLineRenderer()) << "the empty geometry carries the kept flags";
  EXPECT_TRUE(Geometry().GetOneway());
}

TEST_F(TambleSetImageTest, TheSheetsOwnTexturesAreKeptAndReplacedOnesDestroyed) {
  sheet->SetImage(Photo(), std::nullopt, Photo(2, 2));
  const auto* color = sheet->GetColorTexture();
  // Held apart from the wrapper, because the wrapper may be gone once the sheet has replaced its
  // color texture.
  const auto engineColor = EngineColor();
  const auto* mask = sheet->GetMaskTexture();
  const auto engineMask = dynamic_cast<const DataType::Native::Texture2D&>(*mask).GetTexture();

  // Keep hands the sheet its own textures back. They must not be treated as replaced, or the sheet
  // would destroy what it goes on using.
  sheet->SetImage(Sheet::TextureChoice::Keep(), std::nullopt, Sheet::TextureChoice::Keep());
  EXPECT_EQ(sheet->GetColorTexture(), color);
  EXPECT_EQ(sheet->GetMaskTexture(), mask);
  EXPECT_FALSE(engineColor->IsDestroyed());
  EXPECT_FALSE(engineMask->IsDestroyed());

  // For the mask, nullptr means no mask and is not the same as Keep, so the old mask is removed
  // and destroyed along with the old color texture.
  sheet->SetImage(Photo(), std::nullopt, nullptr);
  EXPECT_NE(EngineColor(), engineColor);
  EXPECT_TRUE(engineColor->IsDestroyed());
  EXPECT_EQ(sheet->GetMaskTexture(), nullptr);
  EXPECT_TRUE(engineMask->IsDestroyed());
}

TEST_F(TambleSetImageTest, AColorTextureIsRequired) {
  sheet->SetImage(Photo(), std::nullopt, nullptr, 3.0f);
  const auto* color = sheet->GetColorTexture();
  TestSupport::LogCapture log;
  // A null mask is allowed but a null color is not. The call is refused as a whole, so its layer
  // list and its reduction of 9 are dropped too.
  EXPECT_FALSE(sheet->SetImage(nullptr, List(SampleLayer(true, true)), nullptr, 9.0f));
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Tamble.SetImage: A color texture is required.", Debug::LogType::Error));
  EXPECT_EQ(sheet->GetColorTexture(), color);
  EXPECT_EQ(sheet->Reduction(), 3.0f);
  EXPECT_FALSE(sheet->HasLayerList());
  // The one notice comes from the first, successful call.
  EXPECT_EQ(changes, 1);
}

TEST_F(TambleSetImageTest, TheAlphaPathTracesTheOpaquePartsIntoLayerOne) {
  sheet->SetImage(Paint(40, 40, OpaqueSquare(10, 10, 30, 30)),
                  List(SampleLayer(false, false), SampleLayer(true, true)), nullptr, 0.01f);
  EXPECT_EQ(sheet->GetLayerCount(), 2);
  EXPECT_EQ(sheet->GetLabelCount(), 0);
  ASSERT_EQ(Geometry().GetLayerCount(), 2u);
  // A layer with geometry switched off still counts and keeps its index, but it has no outlines.
  EXPECT_TRUE(OutlinesOf(Geometry(), 0).empty());
  ASSERT_EQ(OutlinesOf(Geometry(), 1).size(), 1u);
  const Bounds bounds = BoundsOf(OutlinesOf(Geometry(), 1));
  // The picture is one unit wide with its centre at 0, so pixel 10 of 40 lies at 10 / 40 - 0.5 =
  // -0.25 and pixel 30 at 0.25. The small reduction keeps the corners in place, which allows the
  // tight tolerance.
  EXPECT_NEAR(bounds.minX, -0.25f, 1e-5f);
  EXPECT_NEAR(bounds.maxY, 0.25f, 1e-5f);
  // No sample layer has samples: no display texture.
  EXPECT_FALSE(HasDisplayTexture());
}

// A resource is stored partly as JSON and partly as bytes in the collection, so two states are
// equal only when both parts match.
struct Saved {
  std::string json;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Saved&) const = default;
};

// Each call starts with an empty collection, so the bytes of two saves can be compared directly.
// Serialize has to run before GetBytes because it fills the collection.
Saved SaveSheet(Play::Resource& sheet) {
  BinaryCollectionArray collection;
  Saved saved;
  saved.json = sheet.Serialize(collection, Flag::Edit).dump();
  saved.bytes = collection.GetBytes();
  return saved;
}

TEST_F(TambleSetImageTest, AFailingPipelineKeepsTheSheetAsItWasAndTheTexturesWithTheCaller) {
  const Painter redBlue = [](int x, int) { return x < 16 ? Color32{220, 30, 30, 255} : Color32{30, 30, 220, 255}; };
  // Gives the sheet layers, samples, a mask, a display texture and settings of its own, so the
  // failing call below has something to damage in each of these.
  ASSERT_TRUE(sheet->SetImage(
      Paint(32, 16, redBlue),
      List(SampleLayer(false, false, Points({{0.25f, 0.5f}})), SampleLayer(true, true, Points({{0.75f, 0.5f}}))),
      Photo(2, 2), 0.5f, false, true, true));
  ASSERT_TRUE(HasDisplayTexture());
  const Saved before = SaveSheet(*sheet);
  const auto* geometry = sheet->GetGeometry();
  const auto* mesh = sheet->GetMesh();
  const auto* display = sheet->GetDisplayTexture();

  // A layer entry the pipeline cannot take.
  LayerList layers = List(SampleLayer(false, true));
  layers.push_back(nullptr);
  // Photo and mask stay in local variables and are passed without std::move, which lends them to
  // the sheet.
  auto photo = Photo(6, 6);
  auto mask = Photo(3, 3);
  const auto enginePhoto = dynamic_cast<const DataType::Native::Texture2D&>(*photo).GetTexture();
  TestSupport::LogCapture log;
  // The four settings all differ from those stored above (3 against 0.5, and each flag reversed),
  // so one applied before the failure can show in the saved state.
  EXPECT_FALSE(sheet->SetImage(photo, std::move(layers), mask, 3.0f, true, false, false));
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
  ASSERT_NE(photo, nullptr) << "the texture stays with the caller";
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(enginePhoto->IsDestroyed());
  // After the failure the caller still owns both textures, so it has to destroy them itself.
  photo->Destroy();
  mask->Destroy();

  EXPECT_EQ(SaveSheet(*sheet), before);
  // Equal saved data would also fit a rebuilt copy. The same pointers show that geometry, mesh and
  // display texture were not replaced at all.
  EXPECT_EQ(sheet->GetGeometry(), geometry);
  EXPECT_EQ(sheet->GetMesh(), mesh);
  EXPECT_EQ(sheet->GetDisplayTexture(), display);
  EXPECT_EQ(changes, 1);
  // The failure is reported through the return value and one log entry and is not raised to a
  // fatal exception.
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(TambleSetImageTest, ATextureGivenAwayToAFailingSetImageIsReleased) {
  ASSERT_TRUE(sheet->SetImage(Photo(), std::nullopt, nullptr));
  auto photo = Photo(6, 6);
  // Fetched before the move, because photo is empty afterwards.
  const auto enginePhoto = dynamic_cast<const DataType::Native::Texture2D&>(*photo).GetTexture();
  LayerList layers;
  layers.push_back(nullptr);
  TestSupport::LogCapture log;
  // With std::move the caller gives up ownership, so nobody else could release the texture when
  // the call fails. Compare the lent textures above, which survive.
  EXPECT_FALSE(sheet->SetImage(std::move(photo), std::move(layers), nullptr));
  EXPECT_TRUE(enginePhoto->IsDestroyed());
  EXPECT_NE(EngineColor(), enginePhoto);
}

TEST_F(TambleSetImageTest, ALentTextureIsTakenWhenSetImageSucceeds) {
  auto photo = Photo(6, 6);
  const auto* lent = photo.get();
  ASSERT_TRUE(sheet->SetImage(photo, std::nullopt, nullptr));
  // Success empties the caller's pointer, so a lent texture has one owner after the call: the
  // sheet on success, the caller on failure.
  EXPECT_EQ(photo, nullptr);
  EXPECT_EQ(sheet->GetColorTexture(), lent);
}

TEST_F(TambleSetImageTest, ADisplayTextureIsMadeOnlyForASampledLayerThatIsNotOpaque) {
  const Painter redBlue = [](int x, int) { return x < 16 ? Color32{220, 30, 30, 255} : Color32{30, 30, 220, 255}; };
  // Only the first layer's opaque flag changes between the calls; sample points and colors stay
  // the same.
  const auto layers = [](bool firstOpaque) {
    return List(SampleLayer(firstOpaque, false, Points({{0.25f, 0.5f}, {0.2f, 0.2f}})),
                SampleLayer(true, true, Points({{0.75f, 0.5f}})));
  };
  sheet->SetImage(Paint(32, 16, redBlue), layers(true), nullptr, 0.01f);
  // Labels count sample points over all layers: two in the first and one in the second.
  EXPECT_EQ(sheet->GetLabelCount(), 3);
  EXPECT_FALSE(HasDisplayTexture());

  sheet->SetImage(Sheet::TextureChoice::Keep(), layers(false), nullptr);
  ASSERT_TRUE(HasDisplayTexture());
  const auto& display = dynamic_cast<const DataType::Native::Texture2D&>(*sheet->GetDisplayTexture());
  EXPECT_EQ(display.GetName(), "Display_Photo");
  const auto pixels = display.GetTexture()->ReadBackPixels();
  // Pixels are stored row by row, so row 8, column 4 is at 8 * 32 + 4. Column 4 is below 16 and
  // therefore red; column 28 is in the blue half and stays opaque.
  EXPECT_EQ(pixels[8 * 32 + 4].a, 0) << "the red layer is cut out";
  EXPECT_EQ(pixels[8 * 32 + 28].a, 255);
  ASSERT_EQ(Geometry().GetLayerCount(), 2u);
  EXPECT_EQ(OutlinesOf(Geometry(), 1).size(), 1u);

  // A non-opaque layer without sample points asks for no display texture.
  sheet->SetImage(Sheet::TextureChoice::Keep(),
                  List(SampleLayer(false, false), SampleLayer(true, true, Points({{0.75f, 0.5f}}))), nullptr);
  // The display texture from the call before has to go as well, or the sheet would still show the
  // picture with the red part cut out.
  EXPECT_FALSE(HasDisplayTexture());
}

TEST_F(TambleSetImageTest, EdgeDetectionIsUsedWhenTheSheetAsksForIt) {
  // Draws a dark line four pixels thick around the square from 16 to 47 on a light ground. Each
  // pixel has alpha 255, so the frame can be told apart by color only, not by transparency.
  const Painter frame = [](int x, int y) {
    const bool line = (x >= 16 && x < 48 && y >= 16 && y < 48) && !(x >= 20 && x < 44 && y >= 20 && y < 44);
    return line ? Color32{20, 20, 20, 255} : Color32{240, 240, 240, 255};
  };
  sheet->SetImage(Paint(64, 64, frame), List(SampleLayer(true, false), SampleLayer(true, true)), nullptr, 1.0f, true);
  EXPECT_TRUE(sheet->UseEdgeDetection());
  ASSERT_EQ(Geometry().GetLayerCount(), 2u);
  EXPECT_FALSE(OutlinesOf(Geometry(), 1).empty());
}

// --- The mask's stored form ---

TEST_F(TambleSetImageTest, AMaskIsStoredWhateverTheFlagsAndReadBack) {
  sheet->SetImage(Photo(), std::nullopt, Photo(2, 2));
  for (Flag flag : {Flag::Play, Flag::Edit, static_cast<Flag>(11)}) {
    BinaryCollectionArray collection;
    const Json stored = sheet->Serialize(collection, flag);
    ASSERT_TRUE(stored.contains("maskTexture"));
    auto& read = project.Create<Sheet>();
    // Reading needs the same collection that Serialize filled, since the JSON alone does not hold
    // the binary part. It reads with Play whichever flag was used for writing.
    read.Deserialize(stored, collection, Flag::Play);
    ASSERT_NE(read.GetMaskTexture(), nullptr);
    // The photo is 8 wide and the mask 2, so a width of 2 shows that the two were not mixed up.
    EXPECT_EQ(dynamic_cast<const DataType::Texture2D&>(*read.GetMaskTexture()).GetWidth(), 2);
  }
}

TEST_F(TambleSetImageTest, ASheetWithoutMaskStoresNoneAndReadsNone) {
  sheet->SetImage(Photo(), std::nullopt, nullptr);
  BinaryCollectionArray collection;
  const Json stored = sheet->Serialize(collection, Flag::Edit);
  // The key is left out entirely, not written as null, and reading has to accept that it is
  // absent.
  EXPECT_FALSE(stored.contains("maskTexture"));
  auto& read = project.Create<Sheet>();
  read.Deserialize(stored, collection, Flag::Edit);
  EXPECT_EQ(read.GetMaskTexture(), nullptr);
}

TEST_F(TambleSetImageTest, ClearReleasesTheMaskWithTheRest) {
  sheet->SetImage(Photo(), std::nullopt, Photo(2, 2));
  // Clear leaves no mask to ask, so the engine texture is fetched first.
  const auto engineMask = dynamic_cast<const DataType::Native::Texture2D&>(*sheet->GetMaskTexture()).GetTexture();
  TestSupport::LogCapture log;
  sheet->Clear();
  EXPECT_EQ(sheet->GetMaskTexture(), nullptr);
  EXPECT_TRUE(engineMask->IsDestroyed());
  EXPECT_EQ(log.Count(Debug::LogType::Error), 0u);
}

// --- LoadImage ---

TEST_F(TambleSetImageTest, LoadImageNamesTheSheetAfterTheFileAndTracesItsOpaqueParts) {
  TestSupport::TempFolder folder;
  // Large enough for the sheet's default reduction of 20 pixels to keep it.
  constexpr int size = 128;
  std::vector<Color32> pixels(size * size);
  const Painter square = OpaqueSquare(16, 16, 112, 112);
  for (int y = 0; y < size; ++y) {
    // Pixels go in row by row. The cast makes the index std::size_t before the multiplication,
    // matching the vector's index type.
    for (int x = 0; x < size; ++x) pixels[static_cast<std::size_t>(y) * size + x] = square(x, y);
  }
  const auto png = Platform::Render::ImageCodec::EncodePng({size, size, pixels});
  const std::string path = folder.Path("logo.png");
  TestSupport::TempFolder::WriteAll(path, std::string(png.begin(), png.end()));

  // An empty name means the file name without its extension is used, so logo.png gives
  // logo_Tamble.
  ASSERT_TRUE(sheet->LoadImage(path, ""));
  EXPECT_EQ(sheet->GetName(), "logo_Tamble");
  // LoadImage takes no layer list and makes two layers itself: one for the transparent part
  // without geometry and one for the opaque part that gets the outlines.
  const auto& layers = sheet->GetLayerList();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_FALSE(layers[0]->opaque);
  EXPECT_FALSE(layers[0]->geometry);
  EXPECT_TRUE(layers[1]->opaque);
  EXPECT_TRUE(layers[1]->geometry);
  EXPECT_EQ(dynamic_cast<const DataType::Texture2D&>(*sheet->GetColorTexture()).GetEncode(),
            DataType::Texture2D::Encode::PNG);
  ASSERT_EQ(Geometry().GetLayerCount(), 2u);
  EXPECT_EQ(OutlinesOf(Geometry(), 1).size(), 1u);

  // A given name wins over the file name, and loading again renames a sheet that already has a
  // name.
  ASSERT_TRUE(sheet->LoadImage(path, "Named"));
  EXPECT_EQ(sheet->GetName(), "Named_Tamble");
}

TEST_F(TambleSetImageTest, LoadImageOfAMissingOrBrokenFileChangesNothing) {
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  const std::string missing = folder.Path("missing.png");
  EXPECT_FALSE(sheet->LoadImage(missing, ""));
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Tamble.LoadImage: Could not read the file " + missing + ".",
                           Debug::LogType::Error));
  const std::string broken = folder.Path("broken.png");
  // This file exists and can be read but cannot be decoded, so it fails at a later step than the
  // missing one.
  TestSupport::TempFolder::WriteAll(broken, "not a picture");
  EXPECT_FALSE(sheet->LoadImage(broken, ""));
  // Neither attempt may send a notice, and the name may only change once a picture has been
  // loaded.
  EXPECT_EQ(changes, 0);
  EXPECT_NE(sheet->GetName(), "broken_Tamble");
}

}  // namespace
