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
#include "support/LevelBuilder.h"

namespace {

using namespace TambleEngine;
using Editor = GraphicalInterface::Utility::Editor;

class UtilityEditorTest : public ::testing::Test {
protected:
  void TearDown() override {
    project.Destroy();
    Play::MediaFactory::Register(Play::MediaFactory::Kind::Texture2D, {});
  }
  TestSupport::FakeFactories factories;
  Edit::Project project{false};
};

TEST_F(UtilityEditorTest, SpriteCoversTheWholePictureHeldAtItsCentre) {
  Play::MediaFactory::Register(Play::MediaFactory::Kind::Texture2D, [] {
    return std::make_unique<DataType::Native::Texture2D>(std::make_shared<Platform::Render::Texture2D>(8, 4), false,
                                                         DataType::Texture2D::Encode::NONE,
                                                         DataType::Texture2D::FilterMode::BILINEAR);
  });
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
  for (const char* name : {"banana", "Apple", "cherry", "apple", "Banana2"}) {
    auto& sheet = project.Create<Edit::Tamble>();
    sheet.SetName(name);
    resources.push_back(&sheet);
  }
  std::vector<std::string> names;
  for (const Play::Resource* resource : Editor::GetSortedResourceList(resources)) names.push_back(resource->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Apple", "apple", "banana", "Banana2", "cherry"}));
}

}  // namespace
