/*
 * Tests scene loading through SceneManager: the progress of an asynchronous load, held activation,
 * queued loads, roots that outlive a load, and refused build indexes. SetUp registers four scenes,
 * each building a root with one child, and the builders, the child's component and the load
 * listeners write to one shared journal. A test loads scenes, steps frames through the fixture,
 * then compares the journal or the world with what it expects. Because the journal is compared
 * whole and in order, an extra, missing or misplaced event fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace Platform::Engine;

namespace {

// Journals its object's name on waking and on destruction, which places the life of a scene's
// objects among the build and load events. It holds a reference, so the journal must outlive the
// object.
class Named : public Component {
public:
  explicit Named(std::vector<std::string>& journal) : journal_(journal) {}

protected:
  void Awake() override { journal_.push_back("awake " + GetSceneObject().Name()); }
  void OnDestroy() override { journal_.push_back("destroy " + GetSceneObject().Name()); }

private:
  std::vector<std::string>& journal_;
};

class SceneManagerTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    for (int index = 0; index < 4; ++index) {
      const std::string name = "Scene" + std::to_string(index);
      // The builder runs later, when the scene loads, so it captures the name by value: the loop's
      // local is gone by then.
      SceneManager::RegisterScene(index, name, [this, name] {
        SceneObject* root = SceneObject::Create(name + " root");
        SceneObject::Create(name + " child", root)->AddComponent<Named>(journal);
        // Written after the child has its component, so an "awake" entry ahead of "built" would
        // reveal a component woken in a half-built scene.
        journal.push_back("built " + name);
      });
    }
    SceneManager::AddSceneUnloadedListener([this](const SceneInfo& s) { journal.push_back("unloaded " + s.name); });
    SceneManager::AddSceneLoadedListener([this](const SceneInfo& s) { journal.push_back("loaded " + s.name); });
  }
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(SceneManagerTest, AsyncLoadShowsProgressUpToPointNineThenSwapsTheSceneIn) {
  // Gives the asynchronous load an old scene to replace; clearing the journal then leaves only the
  // swap to compare.
  ASSERT_TRUE(SceneManager::LoadScene(0));
  journal.clear();
  const auto load = SceneManager::LoadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  // Sampled once before the first frame and once after each, so the four expected values stand for
  // three frames, the last of which does the swap.
  std::vector<float> progress{load->Progress()};
  bool completed = false;
  load->OnCompleted([&] { completed = true; });
  while (!load->IsDone()) {
    Frames(1);
    progress.push_back(load->Progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.45f, 0.9f, 1.0f}));
  EXPECT_TRUE(completed);
  EXPECT_EQ(SceneManager::ActiveScene().buildIndex, 1);
  EXPECT_EQ(SceneManager::ActiveScene().name, "Scene1");
  // The old scene goes first; the new one wakes only once wholly built.
  EXPECT_EQ(journal, (std::vector<std::string>{"destroy Scene0 child", "unloaded Scene0", "built Scene1",
                                               "awake Scene1 child", "loaded Scene1"}));
  EXPECT_EQ(World::FindRoot("Scene0 root"), nullptr);
  EXPECT_EQ(World::FindRoot("Scene1 root")->SceneBuildIndex(), 1);
}

TEST_F(SceneManagerTest, HeldActivationStopsAtPointNineAndQueuedLoadsWaitTheirTurn) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  const auto first = SceneManager::LoadSceneAsync(2);
  const auto second = SceneManager::LoadSceneAsync(3);
  first->SetAllowSceneActivation(false);
  // More frames than the three a free load takes, so 0.9 here means held, not merely slow. The
  // second load stays at 0 because it does not start while the first is waiting.
  Frames(5);
  EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
  EXPECT_FALSE(first->IsDone());
  EXPECT_FLOAT_EQ(second->Progress(), 0.0f);
  first->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(first->IsDone());
  EXPECT_EQ(SceneManager::ActiveScene().buildIndex, 2);
  while (!second->IsDone()) Frames(1);
  EXPECT_EQ(SceneManager::ActiveScene().buildIndex, 3);
}

TEST_F(SceneManagerTest, KeptRootsSurviveLoadsWithTheirWholeSubtree) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  SceneObject* host = SceneObject::Create("host");
  SceneObject* manager = SceneObject::Create("manager", host);
  manager->KeepAcrossSceneLoads();  // keeps the root above it
  EXPECT_TRUE(host->IsKeptAcrossSceneLoads());
  // Registered scenes count from 0, so -1 says that the object belongs to none of them.
  EXPECT_EQ(manager->SceneBuildIndex(), -1);
  ASSERT_TRUE(SceneManager::LoadScene(2));
  ASSERT_EQ(World::FindRoot("host"), host);
  EXPECT_EQ(host->FindChild("manager"), manager);
  EXPECT_EQ(World::RootCount(), 2u);  // host and the new scene's root
}

TEST_F(SceneManagerTest, UnknownBuildIndexIsRefusedWithAnError) {
  std::vector<std::string> errors;
  // The callback writes to a local by reference, so it must be removed before the test returns.
  const int id = Log::AddCallback([&](std::string_view message, std::string_view, Log::Type type) {
    if (type == Log::Type::Error) errors.emplace_back(message);
  });
  // Keeps the expected errors off the console; the callback still receives them.
  Log::SetConsoleEcho(false);
  EXPECT_EQ(SceneManager::LoadSceneAsync(9), nullptr);
  EXPECT_FALSE(SceneManager::LoadScene(-1));
  Log::SetConsoleEcho(true);
  Log::RemoveCallback(id);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Platform.Engine.SceneManager.LoadSceneAsync: No scene has build index 9.",
                        "Platform.Engine.SceneManager.LoadScene: No scene has build index -1."}));
}
