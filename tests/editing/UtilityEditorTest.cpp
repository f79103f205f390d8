// The editor's conversions: a drawing resource's picture as a UI sprite, and
// resource lists in the order players read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/Project.h"
#include "editing/Tamble.h"
#include "editing/UtilityEditor.h"
#include "engine_objects/Native/Texture2D.h"
#include "level/media/MediaFactory.h"
#include "platform/render/Texture2D.h"
#include "foundation/support/LogCapture.h"
#include "support/LevelBuilder.h"
#include "support/SheetFixture.h"

namespace {

using namespace TambleEngine;
using Editor = GraphicalInterface::Utility::Editor;

// Checks two conversions between drawing sheets and pictures, and the ordering of a resource list.
// The first fixture runs on fake factories and lets a test register its own texture factory, which
// a sheet created afterwards takes its colour texture from. The second, built on `SheetFixture`,
// needs a graphics context because its pictures are real textures that end up inside a new sheet.
// In both, the sheets live in the fixture's `project`, so a test holds plain pointers or
// references to them that must not be used after `TearDown`.
class UtilityEditorTest : public ::testing::Test {
protected:
  void TearDown() override {
    project.Destroy();
    // The registration is shared by the whole process, so an empty factory replaces the test's own
    // one; otherwise later tests would still get 8 by 4 textures.
    Play::MediaFactory::Register(Play::MediaFactory::Kind::Texture2D, {});
  }
  TestSupport::FakeFactories factories;
  Edit::Project project{false};
};

TEST_F(UtilityEditorTest, SpriteCoversTheWholePictureHeldAtItsCentre) {
  Play::MediaFactory::Register(Play::MediaFactory::Kind::Texture2D, [] {
    // The sides differ on purpose: with 8 by 4, a conversion that swapped width and height would
    // fail the checks on the rectangle.
    return std::make_unique<DataType::Native::Texture2D>(std::make_shared<Platform::Render::Texture2D>(8, 4), false,
                                                         DataType::Texture2D::Encode::NONE,
                                                         DataType::Texture2D::FilterMode::BILINEAR);
  });
  // The factory has to be registered before this line, because the sheet gets its texture when it
  // is created.
  auto& sheet = project.Create<Edit::Tamble>();
  const auto sprite = Editor::TambleToSprite(sheet);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect.width, 8.0f);
  EXPECT_EQ(sprite->rect.height, 4.0f);
  EXPECT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_EQ(sprite->pivot.y, 0.5f);
  EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
}

TEST_F(UtilityEditorTest, ASheetWithoutAPictureGivesNoSprite) {
  auto& sheet = project.Create<Edit::Tamble>();
  EXPECT_EQ(Editor::TambleToSprite(sheet), nullptr);
}

TEST_F(UtilityEditorTest, ResourcesSortByNameWithLetterCaseOnlyBreakingTies) {
  std::vector<Play::Resource*> resources;
  // A plain byte comparison would put "Banana2" ahead of "apple", since capitals come first in
  // ASCII. Ignoring case, "banana" is a prefix of "Banana2" and so precedes it, and "Apple" and
  // "apple" tie until their case decides.
  for (const char* name : {"banana", "Apple", "cherry", "apple", "Banana2"}) {
    auto& sheet = project.Create<Edit::Tamble>();
    sheet.SetName(name);
    resources.push_back(&sheet);
  }
  std::vector<std::string> names;
  for (const Play::Resource* resource : Editor::GetSortedResourceList(resources)) names.push_back(resource->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Apple", "apple", "banana", "Banana2", "cherry"}));
}

class TextureToTambleTest : public EditingTest::SheetFixture {};

TEST_F(TextureToTambleTest, APictureBecomesASheetWithEmptyLayersAndGeometry) {
  const auto picture = PipelineTest::PaintEngine(8, 4, PipelineTest::OpaqueSquare(0, 0, 8, 4));
  Edit::Tamble* sheet = Editor::Texture2DToTamble(picture, project);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetProject(), &project);
  EXPECT_EQ(project.FindResourceByName<Edit::Tamble>(sheet->GetName()), sheet);
  const auto& color = dynamic_cast<const DataType::Native::Texture2D&>(*sheet->GetColorTexture());
  // Already RGBA32: the picture itself, not a copy.
  EXPECT_EQ(color.GetTexture(), picture);
  EXPECT_EQ(color.GetEncode(), DataType::Texture2D::Encode::NONE);
  EXPECT_EQ(color.GetFilterMode(), DataType::Texture2D::FilterMode::BILINEAR);
  EXPECT_EQ(color.GetMipCount(), 1);
  EXPECT_TRUE(sheet->HasLayerList());
  EXPECT_TRUE(sheet->GetLayerList().empty());
  const auto& geometry = dynamic_cast<const DataType::Geometry&>(*sheet->GetGeometry());
  EXPECT_EQ(geometry.GetLayerCount(), 0u);
  EXPECT_FALSE(geometry.GetLineRenderer());
  EXPECT_FALSE(geometry.GetOneway());
  EXPECT_EQ(sheet->GetMaskTexture(), nullptr);
  EXPECT_EQ(sheet->Reduction(), 20.0f);
  EXPECT_FALSE(sheet->UseEdgeDetection());
  EXPECT_NE(sheet->GetMesh(), nullptr);
}

TEST_F(TextureToTambleTest, APictureInAnotherFormatIsConvertedAndNoneIsRefused) {
  // RGB24 has no alpha channel, so this picture cannot be used as it is: the sheet must hold a
  // different texture object, in RGBA32.
  auto picture = std::make_shared<Platform::Render::Texture2D>(4, 4, Platform::Render::TextureFormat::RGB24);
  picture->Apply(false, false);
  Edit::Tamble* sheet = Editor::Texture2DToTamble(picture, project);
  ASSERT_NE(sheet, nullptr);
  const auto& color = dynamic_cast<const DataType::Native::Texture2D&>(*sheet->GetColorTexture());
  EXPECT_NE(color.GetTexture(), picture);
  EXPECT_EQ(color.GetTexture()->Format(), Platform::Render::TextureFormat::RGBA32);

  // Capturing starts after the successful conversion, so the error found below can only come from
  // the call with null.
  TestSupport::LogCapture log;
  EXPECT_EQ(Editor::Texture2DToTamble(nullptr, project), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.Utility.Editor.Texture2DToTamble: The picture is null.",
                           Debug::LogType::Error));
}

}  // namespace
