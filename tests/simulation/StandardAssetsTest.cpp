/*
 * Places two players at known spots in the shipped standard project and checks the frame laid
 * around them, with expected numbers worked out from those two positions. Content fills the active
 * scene that SetUp leaves, GetProjectBounds measures it, and UpdateFrameBounds fits the frame to
 * the result, so the frame's pieces are looked up by name after that call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine_objects/Native/GameObject.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scene.h"
#include "level/Systems/Creator.h"
#include "level/support/TestProject.h"
#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "simulation/SheetMedia.h"
#include "simulation/SimulationInstall.h"
#include "support/EngineFixture.h"
#include "support/ShippedAssetsFixture.h"

namespace StandardAssetsTest {
namespace {

using namespace TambleEngine;
using TAG = Play::TagItem::TAG;

class StandardAssetsTest : public ShippedAssetsFixture {
protected:
  void SetUp() override {
    ShippedAssetsFixture::SetUp();
    project = std::make_unique<LevelTest::TestProject>(Read(Levels() / "StandardAssets_json.txt"),
                                                       ReadBinary("StandardAssets"));
    project->InitializeResources();
    scene = &project->Create<Play::Scene>();
    scene->SetActive(true);
  }
  void TearDown() override {
    // Must go before the base fixture's teardown; the scene pointer is dead from here on.
    project.reset();
    ShippedAssetsFixture::TearDown();
  }

  void Content(float x, float y) {
    Play::Instance* instance = scene->AddToInstanceList(std::make_unique<Play::Instance>(*scene));
    const int player = project->GetIndexOfResource(*project->FindResourceByName<Play::Blueprint>("Standard_PlatformPlayer"));
    const Json stored = {{"tag", static_cast<std::int32_t>(TAG::ContentObject)},
                         {"blueprint", {{"index", player}}},
                         {"gameObject", {{"guid", scene->GenerateGameObjectID()}, {"position", {{"x", x}, {"y", y}}}}}};
    instance->Deserialize(stored, collection, SerializeAttribute::Flag::Edit);
    instance->Initialize();
  }

  std::array<float, 3> Scale(const std::string& name) const {
    const Play::Instance* instance = project->FindInstance(name);
    // Non-fatal, because a fatal assertion cannot stand in a function that returns a value. A
    // missing instance gives zeros.
    EXPECT_NE(instance, nullptr) << name;
    std::array<float, 3> scale{};
    if (instance != nullptr) instance->GetGameObject()->GetScale(scale[0], scale[1], scale[2]);
    return scale;
  }

  // The sheets' pictures and meshes live in it.
  BinaryCollectionArray collection;
  std::unique_ptr<LevelTest::TestProject> project;
  Play::Scene* scene = nullptr;
};

TEST_F(StandardAssetsTest, TheShippedFrameSurroundsAnAdvancedLevel) {
  Content(0, 0);
  Content(100, 40);
  const auto [center, extents] = project->GetProjectBounds(Play::ProjectType::ADVANCED);
  // The centre is the midpoint of (0, 0) and (100, 40). The extents are half sizes: 50 and 20,
  // each widened by 50.
  EXPECT_EQ((std::array<float, 4>{center->X(), center->Y(), extents->X(), extents->Y()}),
            (std::array<float, 4>{50, 20, 100, 70}));
  project->UpdateFrameBounds(*center, *extents, Play::ProjectType::ADVANCED);

  float x = 0, y = 0, z = 0;
  project->FindInstance("Standard_Frame_Corner_0")->GetGameObject()->GetPosition(x, y, z);
  // The lower left edge is 50 - 100 = -50 and 20 - 70 = -50; the corner sits 2.5 further out, half
  // the border's thickness of 5.
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{-52.5f, -52.5f, 1}));
  // The border picture is 256 x 64: the left border is 2 * 70 / 4 long.
  EXPECT_EQ(Scale("Standard_Frame_Border_0_0"), (std::array<float, 3>{35, 5, 1}));
  EXPECT_EQ(Scale("Standard_Frame_Border_1_1"), (std::array<float, 3>{50, 5, 1}));
  EXPECT_EQ(Scale("Standard_Frame_Corner_3"), (std::array<float, 3>{6, -6, 1}));
  // The right edge, 50 + 100, plus the border's thickness of 5.
  EXPECT_EQ(project->GetCameraSystem()->GetMapXMax(), 155);
  // The two placed players and eight frame pieces.
  EXPECT_EQ(scene->GetInstanceList().size(), 10u);
}

}  // namespace
}  // namespace StandardAssetsTest
