// The persistent host: adoption, one Init per frame in invoke order, early
// initialisation at the first lookup, frame forwarding from adoption on and
// after a fatal error, copies brought by later scenes, and resuming.
#include <gtest/gtest.h>

#include "foundation/Diagnostics.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/World.h"
#include "shell/support/JournalQueries.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Clock;
using Platform::Engine::SceneObject;
using TambleEngine::Debug;

// A second kind of manager, so that one can be looked up by type.
class LookedUpManager final : public ScenePersistentObject {
public:
  explicit LookedUpManager(Journal& initialJournal) : journal(initialJournal) {}
  // Calls the base class first and then records the frame, in the same form as the other managers'
  // entries.
  void Init() override {
    ScenePersistentObject::Init();
    journal.push_back("looked-up Init@" + std::to_string(Clock::FrameCount()));
  }

private:
  // Refers to the fixture's journal, so these entries fall in sequence with those of the other
  // managers. The journal must outlive this object.
  Journal& journal;
};

// MakeHost just creates a host. Nothing is initialised until the test calls Adopt, which lets it
// choose what happens before that.
class ScenePersistentTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
  }
  static Platform::Engine::RoutineHandle Adopt() {
    return Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true, false);
  }
  static std::vector<RecordingManager*> Managers(const SceneObject& host) {
    return host.GetComponentsInChildren<RecordingManager>(true);
  }
  // Builds an entry as the journal holds it: At("m1 Init", 7) gives "m1 Init@7".
  static std::string At(const char* what, std::int64_t frame) { return std::string(what) + "@" + std::to_string(frame); }
};

TEST_F(ScenePersistentTest, ManagersAreInitialisedOnePerFrameInAscendingInvokeOrder) {
  // Created out of order, so that the order of creation cannot pass for the invoke order.
  MakeHost({5, 1, 3});
  Frames(1);
  const auto start = Clock::FrameCount();
  const auto adoption = Adopt();
  Frames(3);
  EXPECT_FALSE(adoption.IsRunning());
  // The first Init falls in the frame in which Adopt was called, and the others follow one frame
  // apart.
  EXPECT_EQ(journal, (Journal{At("m1 Init", start), At("m3 Init", start + 1), At("m5 Init", start + 2)}));
  EXPECT_TRUE(ScenePersistent::Exists());
  EXPECT_TRUE(ScenePersistent::Instance()->GetSceneObject().IsKeptAcrossSceneLoads());
}

TEST_F(ScenePersistentTest, AManagerLookedUpEarlyIsInitialisedThenAndPassedOverWithoutAFrame) {
  SceneObject& host = MakeHost({1, 3});
  // Order 2 puts it between the two managers of the host.
  SceneObject::Create("looked-up", &host)->AddComponent<LookedUpManager>(journal).invokeOrder = 2;
  Frames(1);
  const auto start = Clock::FrameCount();
  Adopt();
  ASSERT_NE(ScenePersistent::GetSingletonComponent<LookedUpManager>(), nullptr);
  Frames(2);
  // The lookup brings its Init forward to the starting frame. Being done already, it costs no
  // frame of its own, so m3 follows at start + 1 and not start + 2.
  EXPECT_EQ(journal, (Journal{At("m1 Init", start), At("looked-up Init", start), At("m3 Init", start + 1)}));
}

TEST_F(ScenePersistentTest, FrameCallsBeginAtAdoptionBeforeEveryInitAndGoOnAfterAFatalError) {
  SceneObject& host = MakeHost({1, 2});
  Frames(2);
  const auto managers = Managers(host);
  EXPECT_EQ(managers[0]->updates + managers[1]->updates, 0);
  managers[1]->recordUpdates = true;
  Adopt();
  Frames(1);
  // m2 receives an update before its own Init, so a manager's OnUpdate must cope with not being
  // initialised yet.
  EXPECT_TRUE(InOrder(journal, {"m1 Init", "m2 OnUpdate", "m2 Init"})) << ::testing::PrintToString(journal);

  const std::runtime_error failure("broken");
  TambleEngine::ErrorHandler::ErrorExceptionInterface::DoException(failure, true);
  Frames(3);
  // One frame after adoption and three after the error make 4 updates.
  EXPECT_EQ(managers[0]->updates, 4);
  EXPECT_EQ(managers[1]->updates, 4);
}

TEST_F(ScenePersistentTest, ACopyBroughtByALaterSceneDestroysItselfAndItsManagersHearNothing) {
  MakeHost({1});
  Frames(1);
  Adopt();
  Frames(1);
  journal.clear();
  SceneObject& copy = MakeHost({7});
  // Taken now because the copy is about to be destroyed: the handle can still be asked afterwards,
  // the reference cannot be used.
  const auto copyHandle = copy.GetHandle();
  ScenePersistent::OnSceneLoaded();
  Frames(1);
  // OnSceneLoaded was called before the last frame, hence the - 1. The copy's m7 must not appear.
  EXPECT_EQ(journal, (Journal{At("m1 OnSceneLoaded", Clock::FrameCount() - 1)}));
  EXPECT_TRUE(copyHandle.IsDestroyed());
  EXPECT_EQ(ScenePersistent::ChildrenObjects().size(), 1u);
}

TEST_F(ScenePersistentTest, EveryResumeSendsAppStartRestartsTheRunningTimeAndCallsTheResumeHooks) {
  MakeHost({1, 2});
  Frames(1);
  Adopt();
  Frames(2);
  // Started by hand, since this test does not run the start-up scene.
  TambleEngine::Diagnostics::StartStopwatch("AppRunningTime");
  Frames(60, 1.0 / 60.0);
  Platform::Engine::FrameDriver::NotifyApplicationPause(false);
  // A second resume without a pause in between must count in full as well.
  Platform::Engine::FrameDriver::NotifyApplicationPause(false);
  Frames(6, 1.0 / 60.0);
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);

  ASSERT_EQ(online->events.size(), 3u);
  EXPECT_EQ(online->events[0].first, "app_start");
  EXPECT_EQ(online->events[1].first, "app_start");
  EXPECT_EQ(online->events[2].first, "app_end");
  // The 60 frames before the resumes, one second, are discarded; the 6 after them give 6/60 = 0.1
  // seconds.
  EXPECT_NEAR(online->events[2].second["duration"].get<double>(), 0.1, 0.002);
  EXPECT_EQ(Count(journal, "m1 OnFocus"), 2);
  EXPECT_EQ(Count(journal, "m2 OnFocus"), 2);
  EXPECT_TRUE(InOrder(journal, {"SoftOpen", "m1 OnFocus", "m2 OnFocus", "SoftOpen", "m1 OnFocus", "m2 OnFocus"}));
}

TEST_F(ScenePersistentTest, LookupsWithoutAHostOrWithoutTheManagerAreLoggedAndGiveNone) {
  TestSupport::LogCapture log;
  // Without a host two errors are logged, one for the missing host and one for the failed lookup.
  EXPECT_EQ(ScenePersistent::GetSingletonComponent<LookedUpManager>(), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.ScenePersistent: Didn't exist, it should.", Debug::LogType::Error));
  EXPECT_TRUE(log.Contains("Tried finding singleton, but Scenepersistent was null.", Debug::LogType::Error));

  MakeHost({1});
  Frames(1);
  Adopt();
  // The host is there now but holds no such manager, which has a message of its own.
  EXPECT_EQ(ScenePersistent::GetSingletonComponent<LookedUpManager>(), nullptr);
  EXPECT_TRUE(log.Contains("ScenePersistent: Tried finding singleton, but it was null. The component must exist under this prefab.",
                           Debug::LogType::Error));
}

}  // namespace
