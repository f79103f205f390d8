// Placed instances over the engine-backed game objects: restarts rebuild
// them from pooled engine objects that answer for the right instance.
#include <gtest/gtest.h>

#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/support/NativeFixture.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scene.h"
#include "level/Systems/PoolingSystem.h"
#include "support/TestProject.h"

namespace LevelTest {
namespace {

using Play::Instance;

class NativeInstanceTest : public TestSupport::NativeFixture {
protected:
  // The engine side is set up first and torn down last, since the project's game objects are
  // backed by engine objects and must be gone before the engine side goes.
  void SetUp() override {
    NativeFixture::SetUp();
    project = std::make_unique<TestProject>();
    blueprint = &project->Create<Play::Blueprint>(false, std::vector<Play::Resource::Key>{});
    blueprint->SetName("Crate");
    scene = &project->Create<Play::Scene>();
  }
  void TearDown() override {
    project->Destroy();
    project.reset();
    NativeFixture::TearDown();
  }

  // The game object the engine object of the instance links back to.
  static DataType::GameObject* Linked(const Instance& instance) {
    // The cast holds because the objects in this fixture are the native ones. An engine object
    // without the link component gives null, which then fails the comparison in the test.
    auto& native = static_cast<DataType::Native::GameObject&>(*instance.GetGameObject());
    auto* link = native.GetGameObject()->GetComponent<DataType::Native::Utility::GameObjectLink>();
    return link != nullptr ? link->link : nullptr;
  }
  static float X(const Instance& instance) {
    float x = 0, y = 0, z = 0;
    instance.GetGameObject()->GetPosition(x, y, z);
    return x;
  }

  std::unique_ptr<TestProject> project;
  // Both pointers lead into the project, which owns the blueprint and the scene; they are invalid
  // once TearDown has reset it.
  Play::Blueprint* blueprint = nullptr;
  Play::Scene* scene = nullptr;
};

// The positions follow a fixed course: a starts at 1, is saved at 2 and ends at 3, while b stays
// at 10. The restart to the checkpoint must give 2 and 10, the full one 1 for a again.
TEST_F(NativeInstanceTest, ARestartRebuildsEachInstanceUnderItsGuidFromPooledEngineObjects) {
  Instance* a = Instance::Place(*scene, *blueprint);
  Instance* b = Instance::Place(*scene, *blueprint);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const std::uint32_t guidA = a->GetGUID();
  const std::uint32_t guidB = b->GetGUID();
  EXPECT_EQ(a->GetGameObject()->GetName(), "Crate_Instance_" + std::to_string(guidA));
  a->GetGameObject()->SetPosition(1, 0, 0);
  b->GetGameObject()->SetPosition(10, 0, 0);
  scene->SetActive(true);
  project->StartGame(true);
  project->FindInstance(guidA)->GetGameObject()->SetPosition(2, 0, 0);
  project->SaveStateOfActiveScenes();
  project->FindInstance(guidA)->GetGameObject()->SetPosition(3, 0, 0);

  project->RestartGame(false);
  // Runs before the position checks, because the ASSERT_NE here stops the test if a guid is
  // missing; the later lines dereference the lookup directly.
  for (const std::uint32_t guid : {guidA, guidB}) {
    Instance* restored = project->FindInstance(guid);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetGUID(), guid);
    EXPECT_EQ(Linked(*restored), restored->GetGameObject()) << "the reused engine object answers for this instance";
    EXPECT_TRUE(restored->GetGameObject()->IsActive());
  }
  EXPECT_FLOAT_EQ(X(*project->FindInstance(guidA)), 2);
  EXPECT_FLOAT_EQ(X(*project->FindInstance(guidB)), 10);

  project->RestartGame(true);
  EXPECT_FLOAT_EQ(X(*project->FindInstance(guidA)), 1);
  EXPECT_EQ(scene->GetInstanceList().size(), 2u);
  // Nothing is left in the pool after the second restart: the objects it pooled were taken up
  // again by the two rebuilt instances.
  EXPECT_EQ(project->GetPoolingSystem()->PooledCount(blueprint->GetResourceNumber()), 0u);
}

}  // namespace
}  // namespace LevelTest
