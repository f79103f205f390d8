// Resource initialisation as step routines: what waits for what, across
// frames when a step waits, and at once when run to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "support/PlayFixture.h"
#include "support/EngineFixture.h"

namespace LevelTest {
namespace {

using Play::Instance;
using Platform::Engine::Routine;
using Platform::Engine::Routines;
using Journal = std::vector<std::string>;

// A resource whose own initialisation takes a number of frames.
class SlowResource : public Play::Resource {
public:
  SlowResource(Play::Project& initialProject, Journal* initialJournal, int initialFrames)
      : Resource(initialProject), journal(initialJournal), frames(initialFrames) {
    // Marks the new resource as pending, so that a project run has to wait for it.
    initialized = false;
  }
  std::string_view FullClassName() const override { return "TambleEngine.Play.SlowResource"; }
  // Blueprints hand it to their template objects.
  bool ApplyTo(DataType::GameObject&) override {
    journal->push_back(GetName() + " applied");
    return true;
  }

protected:
  // Writes the frame number before and after the wait. With two frames, started in frame 0, the
  // journal gets begin@0 and end@2; with none, the routine never suspends and both entries carry
  // the same frame.
  Routine OnInitializeIE() override {
    journal->push_back(GetName() + " begin@" + std::to_string(Platform::Engine::Clock::FrameCount()));
    for (int i = 0; i < frames; ++i) co_await Platform::Engine::NextFrame();
    journal->push_back(GetName() + " end@" + std::to_string(Platform::Engine::Clock::FrameCount()));
  }

private:
  Journal* journal;
  int frames;
};

class InitializationTest : public EngineFixture, public PlayFixture {
protected:
  SlowResource& Slow(const std::string& name, int frames) {
    SlowResource& made = project->Create<SlowResource>(&journal, frames);
    made.SetName(name);
    return made;
  }
  // The scene as a level file gives it: instances read, not initialised.
  std::vector<Instance*> ReadScene(std::initializer_list<std::uint32_t> guids) {
    Json instances = Json::array();
    for (const std::uint32_t guid : guids) {
      instances.push_back({{"blueprint", {{"index", project->GetIndexOfResource(*blueprint)}}},
                           {"gameObject", {{"guid", guid}, {"fakePosition", {1.5f, 0.0f}}}}});
    }
    scene->Deserialize(Json{{"instances", instances}}, collection, Flag::Edit);
    // The pointers are taken in the order read, before initialisation sorts the scene's list by
    // GUID. For {5, 3} the first one is the instance with GUID 5, although the scene's list later
    // starts with 3.
    std::vector<Instance*> read;
    for (const auto& instance : scene->GetInstanceList()) read.push_back(instance.get());
    return read;
  }

  Journal journal;
};

TEST_F(InitializationTest, AReadInstanceWaitsForItsBlueprintsHeldResourceOverFrames) {
  SlowResource& sheet = Slow("sheet", 2);
  blueprint->AddResource(&sheet);
  blueprint->MarkUninitialized();
  // Drops whatever the set-up above may have written, so the journal compared below holds this run
  // alone.
  journal.clear();
  Instance& instance = *ReadScene({5, 3}).front();
  scene->SetActive(true);

  // Start runs the routine up to its first wait at once, which is why the sheet begins in frame 0
  // before any frame has been stepped.
  Routines::Start(project->InitializeResourcesIE([](float) {}));
  EXPECT_FALSE(instance.IsInitialized());
  EXPECT_FALSE(project->LoadedAndPlayable());
  Frames(1);
  EXPECT_FALSE(blueprint->IsInitialized()) << "the blueprint waits for its sheet";
  Frames(2);
  EXPECT_TRUE(project->LoadedAndPlayable());
  EXPECT_EQ(journal, (Journal{"sheet begin@0", "sheet end@2", "sheet applied"}));
  EXPECT_TRUE(instance.IsInitialized());
  EXPECT_FLOAT_EQ(Fake(instance).x, 1.5f) << "the engine part is read, then kept through the rebuild";
  EXPECT_TRUE(instance.IsRegistered());
  EXPECT_EQ(scene->GetInstanceList().front()->GetGUID(), 3u) << "sorted once every instance is done";
}

TEST_F(InitializationTest, InitializeResourcesRunsEveryWaitingStepToItsEndAtOnce) {
  SlowResource& sheet = Slow("sheet", 3);
  blueprint->AddResource(&sheet);
  blueprint->MarkUninitialized();
  Instance& instance = *ReadScene({1}).front();
  int loaded = 0;
  project->RegisterOnLoadedAndPlayable([&] { ++loaded; });
  // No frame is stepped in this test: the sheet's three waits are run through inside this call,
  // and the callback registered above has been called by the time it returns.
  project->InitializeResources();
  // Loaded and playable means every resource is initialised, not merely
  // started.
  EXPECT_TRUE(project->LoadedAndPlayable());
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(sheet.IsInitialized());
  EXPECT_TRUE(instance.IsInitialized());
  EXPECT_EQ(journal.back(), "sheet applied");
  project->RegisterOnLoadedAndPlayable([&] { ++loaded; });
  EXPECT_EQ(loaded, 2) << "registered afterwards, run at once";
}

TEST_F(InitializationTest, TheProgressRunInterleavesByTwentyAndWaitsForEach) {
  std::vector<SlowResource*> made;
  for (int i = 0; i < 45; ++i) made.push_back(&Slow("r" + std::to_string(i), i == 20 ? 1 : 0));
  std::vector<float> progress;
  // The run takes every twentieth index, then starts again one further on: 0, 20, 40, 1, 21, 41,
  // 2, 22 and so on. With r0 at index 2, index 20 is r18, 40 is r38 and 21 is r19; the blueprint
  // and the scene at 0 and 1 write nothing. Index 22 is r20, the one that takes a frame, so the
  // run pauses there.
  Routines::Start(project->InitializeResourcesIE([&](float share) { progress.push_back(share); }));
  // The fixture's blueprint and scene come first in the table; r0 is index 2.
  const std::vector<std::string> firstFrame = {"r18 begin@0", "r18 end@0", "r38 begin@0", "r38 end@0", "r19 begin@0"};
  ASSERT_GE(journal.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 5), firstFrame);
  EXPECT_EQ(journal.back(), "r20 begin@0") << "the next one waits until r20 has finished";
  EXPECT_FALSE(project->LoadedAndPlayable());
  Frames(1);
  EXPECT_TRUE(project->LoadedAndPlayable());
  // One report for each resource: 45 slow ones, the blueprint and the scene.
  ASSERT_EQ(progress.size(), 47u);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  for (SlowResource* resource : made) EXPECT_TRUE(resource->IsInitialized());
}

TEST_F(InitializationTest, TheProgressRunLeavesTheRestForTheNextFrameOnceTheFrameBudgetIsUsed) {
  Slow("r0", 0);
  Slow("r1", 0);
  Slow("r2", 0);
  std::vector<float> progress;
  // r0 takes longer than the frame's budget.
  journal.clear();
  auto report = [&](float share) {
    progress.push_back(share);
    // With five resources the steps of twenty leave plain table order, so the third report is
    // r0's. Moving the manual clock half a second there uses up the frame's budget, and r1 and r2
    // are left for the next frame.
    if (progress.size() == 3) Platform::Engine::Clock::AdvanceManual(0.5);
  };
  Routines::Start(project->InitializeResourcesIE(report));
  EXPECT_EQ(progress.size(), 3u) << "the blueprint, the scene and r0 in the first frame";
  EXPECT_FALSE(project->LoadedAndPlayable());
  Frames(1);
  EXPECT_EQ(progress.size(), 5u);
  EXPECT_TRUE(project->LoadedAndPlayable());
}

TEST_F(InitializationTest, TheFinishingRoutineReadsTheKeysFirstAndInitialisesWhenAsked) {
  Slow("sheet", 1);
  const Json document = {{"referenceName", "B7"}, {"themeType", 2}};
  // The keys are read before the first wait, so the name and the theme are in place while the
  // sheet still needs its one frame.
  Routines::Start(project->FinalizeDeserializationIE(document, collection, true, [](float) {}));
  EXPECT_EQ(project->GetReferenceName(), "B7");
  EXPECT_EQ(project->GetThemeType(), 2);
  EXPECT_FALSE(project->LoadedAndPlayable());
  Frames(1);
  EXPECT_TRUE(project->LoadedAndPlayable());
}

TEST_F(InitializationTest, ARoutineStoppedHalfWayLeavesTheResourceToBeInitialisedAgain) {
  SlowResource& sheet = Slow("sheet", 2);
  const auto handle = Routines::Start(sheet.InitializeIE());
  // Stops the routine at its first wait. The three frames that follow are more than the two it
  // needed, so the sheet staying uninitialised shows that nothing resumed it. Initialize then
  // starts over and runs to the end without a frame being stepped.
  handle.Stop();
  Frames(3);
  EXPECT_FALSE(sheet.IsInitialized());
  sheet.Initialize();
  EXPECT_TRUE(sheet.IsInitialized());
}

}  // namespace
}  // namespace LevelTest
