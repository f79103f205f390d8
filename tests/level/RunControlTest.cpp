/*
 * Drives a project through whole runs: start, warm-up, fixed steps, pause, victory, defeat,
 * checkpoints, reboot and destruction, along with the scenes, pool, control schemes and signals
 * that take part. The fixture supplies the project, a scene and a blueprint, and its counters
 * record which systems and callbacks ran. Tests that simulate first activate the scene and call
 * StartGame; two Simulate calls then only warm up, and the third sets the session running. Scripts
 * and physics advance in fixed steps of 0.02 s taken from accumulated time, so the time passed to
 * Simulate decides how many steps a frame makes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/support/LogCapture.h"
#include "support/PlayFixture.h"

namespace LevelTest {
namespace {

using Play::Instance;
using TambleEngine::Debug;

class RunControlTest : public ::testing::Test, public PlayFixture {};

TEST_F(RunControlTest, SevenSystemsInCreationOrderWithPlaceholdersForTheUninstalledKinds) {
  const auto& systems = project->GetSystemList();
  ASSERT_EQ(systems.size(), 7u);
  // Compared by address, so each getter has to return the very object at its place in the list.
  EXPECT_EQ(systems[0].get(), project->GetScriptSystem());
  EXPECT_EQ(systems[1].get(), project->GetPhysicsSystem());
  EXPECT_EQ(systems[2].get(), project->GetControllerSystem());
  EXPECT_EQ(systems[3].get(), project->GetEffectSystem());
  EXPECT_EQ(systems[4].get(), project->GetCameraSystem());
  EXPECT_EQ(systems[5].get(), project->GetSpeechSystem());
  EXPECT_EQ(systems[6].get(), project->GetPoolingSystem());
  // The comparison with entry 3 would also hold if both were null; this rules that out.
  EXPECT_NE(project->GetEffectSystem(), nullptr);
}

TEST_F(RunControlTest, TwoWarmUpFramesThenTheThirdSimulateRunsTheSystems) {
  scene->SetActive(true);
  project->StartGame(true);
  // The playing project can be reached as a Play::Project and through the interface, and both have
  // to name the same object.
  EXPECT_EQ(Play::Project::GetPlayingProject(), project.get());
  EXPECT_EQ(GraphicalInterface::PlayingProject::Get(), project.get());
  for (int frame = 0; frame < 2; ++frame) {
    project->Simulate(0.05f, true);
    EXPECT_TRUE(Session().WarmingUp());
    EXPECT_FALSE(Session().Running());
  }
  // Time passed in during warm-up is not saved up either. Three frames of 0.05 s would make 0.15 s
  // and seven steps, but the checks below find two steps and 0.01 s left.
  EXPECT_EQ(counts.cameraUpdates, 0);
  EXPECT_EQ(counts.scriptUpdates, 0);
  project->Simulate(0.05f, true);
  EXPECT_TRUE(Session().Running());
  EXPECT_FALSE(Session().WarmingUp());
  // Camera and speech update once in this frame, while scripts and physics update once per fixed
  // step.
  EXPECT_EQ(counts.cameraUpdates, 1);
  EXPECT_EQ(counts.speechUpdates, 1);
  // 0.05 s of accumulated time gives two fixed steps and leaves 0.01 s.
  EXPECT_EQ(counts.scriptUpdates, 2);
  EXPECT_EQ(counts.physicsSteps, 2);
  EXPECT_NEAR(project->GetSimulationTime(), 0.01f, 1e-5f);
}

TEST_F(RunControlTest, APausedSessionIsNotSimulatedNorCountedOn) {
  scene->SetActive(true);
  project->StartGame(false);
  Session().Pause();
  project->Simulate(0.1f, true);
  // The pause came before the first frame, so the counter is still at 0 and the warm-up is still
  // to be done.
  EXPECT_EQ(project->GetWarmUpCounter(), 0);
  EXPECT_EQ(counts.cameraUpdates, 0);
  EXPECT_TRUE(Session().WarmingUp());
}

TEST_F(RunControlTest, ExactlyOneStepOfTimeRunsNoFixedStep) {
  scene->SetActive(true);
  project->StartGame(false);
  for (int frame = 0; frame < 2; ++frame) project->Simulate(0, true);
  // A fixed step needs more than 0.02 s of accumulated time; exactly 0.02 s is not enough. The
  // session is running, yet no script update is made.
  project->Simulate(0.02f, true);
  EXPECT_TRUE(Session().Running());
  EXPECT_EQ(counts.scriptUpdates, 0);
}

TEST_F(RunControlTest, RestartGoesBackToTheCheckpointAndAFullRestartToTheStart) {
  // The position tells the states apart: 1 at the start, 2 at the checkpoint, 3 after it.
  Place(7, 1.0f);
  scene->SetActive(true);
  project->StartGame(true);
  // The state at the start of the run does not count as a checkpoint; the save further down does.
  EXPECT_FALSE(Session().CheckpointReached());

  Fake(*project->FindInstance(7)).x = 2.0f;
  project->SaveStateOfActiveScenes();
  EXPECT_TRUE(Session().CheckpointReached());
  Fake(*project->FindInstance(7)).x = 3.0f;

  project->RestartGame(false);
  // Looked up again because a restart rebuilds the instances, so a pointer from before it must not
  // be used.
  Instance* restored = project->FindInstance(7);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetGUID(), 7u);
  EXPECT_FLOAT_EQ(Fake(*restored).x, 2.0f);
  EXPECT_TRUE(restored->IsRegistered());
  EXPECT_EQ(counts.restarted, 1);
  EXPECT_TRUE(Session().CheckpointReached()) << "a restart to the checkpoint keeps the checkpoints";
  EXPECT_TRUE(Session().WarmingUp());

  project->RestartGame(true);
  restored = project->FindInstance(7);
  ASSERT_NE(restored, nullptr);
  EXPECT_FLOAT_EQ(Fake(*restored).x, 1.0f);
  EXPECT_FALSE(Session().CheckpointReached());
  EXPECT_EQ(scene->GetInstanceList().size(), 1u);
  EXPECT_EQ(project->GetPoolingSystem()->PooledCount(blueprint->GetResourceNumber()), 0u)
      << "the replaced game objects go to the pool and the rebuilt instances take them back";
}

TEST_F(RunControlTest, RestartAfterVictoryIsAlwaysFull) {
  Place(3, 1.0f);
  scene->SetActive(true);
  project->StartGame(true);
  Fake(*project->FindInstance(3)).x = 5.0f;
  project->SaveStateOfActiveScenes();
  Session().SetVictoryGameOver();
  // Without the victory, false would go back to the checkpoint at 5. After it the restart is full:
  // the position is 1 again, and the restarted counter, which a return to the checkpoint raises,
  // stays at 0.
  project->RestartGame(false);
  EXPECT_FLOAT_EQ(Fake(*project->FindInstance(3)).x, 1.0f);
  EXPECT_FALSE(Session().IsVictoryGameOver());
  EXPECT_EQ(counts.restarted, 0);
}

TEST_F(RunControlTest, VictoryStopsTheTickAtOnce) {
  scene->SetActive(true);
  project->StartGame(false);
  for (int frame = 0; frame < 2; ++frame) project->Simulate(0, true);
  // The win comes from inside the first script update, in the middle of a tick.
  counts.onScriptUpdate = [this] { Session().SetVictoryGameOver(); };
  // 0.1 s is enough for several fixed steps. The step that won is still completed, so scripts and
  // physics both count one, and the remaining time is not spent.
  project->Simulate(0.1f, true);
  EXPECT_EQ(counts.scriptUpdates, 1) << "no fixed step follows the one that won";
  EXPECT_EQ(counts.physicsSteps, 1);
  // Winning ends the run but not the registration: the project can still be reached through the
  // interface, which reports the victory.
  const GraphicalInterface::PlayingProject* tick = GraphicalInterface::PlayingProject::Get();
  ASSERT_EQ(tick, project.get());
  EXPECT_TRUE(tick->SessionVictoryGameOver());
  EXPECT_FALSE(tick->SessionRunning());
}

TEST_F(RunControlTest, DefeatPausesTheSessionUntilARestart) {
  scene->SetActive(true);
  project->StartGame(true);
  // Frames of zero length get through the warm-up without making a fixed step, so the script
  // counter is still 0 for the check further down.
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, true);
  ASSERT_TRUE(Session().Running());
  Session().SetDefeatGameOver();
  // What the play screen does on defeat.
  Session().Pause();
  for (int frame = 0; frame < 5; ++frame) project->Simulate(0.1f, true);
  EXPECT_FALSE(Session().Running());
  EXPECT_EQ(counts.scriptUpdates, 0);
  EXPECT_EQ(Session().GetGameOverCount(), 1);

  // The restart lifts both the pause and the defeat and begins a new warm-up, which is why three
  // more frames are needed before the session runs.
  project->RestartGame(false);
  EXPECT_FALSE(Session().IsPaused());
  EXPECT_FALSE(Session().IsDefeatGameOver());
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, true);
  EXPECT_TRUE(Session().Running());
}

TEST_F(RunControlTest, ASystemRebootStopsTheRunAndWarmsUpAgainFromANewStartingCheckpoint) {
  scene->SetActive(true);
  project->EndSystemReboot();
  EXPECT_EQ(counts.started, 0) << "no reboot is pending";
  project->StartGame(false);
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, false);
  // A reboot comes in two halves. The first stops the session and takes the project out of play;
  // the second puts it back, warming up and with an initial saved state. Calling the second half
  // by itself, as above, starts nothing.
  project->BeginSystemReboot();
  EXPECT_FALSE(Session().Running());
  EXPECT_EQ(counts.cleared, 1);
  EXPECT_EQ(Play::Project::GetPlayingProject(), nullptr);
  project->EndSystemReboot();
  EXPECT_TRUE(Session().WarmingUp());
  EXPECT_NE(scene->GetInitialSavedState(), nullptr);
  EXPECT_EQ(Play::Project::GetPlayingProject(), project.get());
}

TEST_F(RunControlTest, EndGameClearsThePlayingProjectAndRefusesWhenNotRunning) {
  scene->SetActive(true);
  TestSupport::LogCapture log;
  project->EndGame();
  EXPECT_TRUE(log.Contains("You tried ending the game when it was not running.", Debug::LogType::Log));
  project->StartGame(false);
  // No frame has been simulated, so this ends a run that is still warming up, and both session
  // flags have to be down afterwards.
  project->EndGame();
  EXPECT_EQ(Play::Project::GetPlayingProject(), nullptr);
  EXPECT_FALSE(Session().Running());
  EXPECT_FALSE(Session().WarmingUp());
}

TEST_F(RunControlTest, SceneActivationRegistersItsActiveInstancesOnce) {
  Place(1, 0);
  Place(2, 0);
  // Made inactive before the scene is activated, so only instance 1 is registered and later
  // unregistered.
  Fake(*scene->FindInstanceByGuid(2)).active = false;
  scene->SetActive(true);
  EXPECT_EQ(counts.registered, 1);
  TestSupport::LogCapture log;
  // SetActive has already put the scene in the list. Adding it again logs an error and leaves the
  // list at one entry.
  project->AddActiveScene(*scene);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.AddActiveScene: Scene already in list.", Debug::LogType::Error));
  EXPECT_EQ(project->GetActiveSceneList().size(), 1u);
  scene->SetActive(false);
  EXPECT_EQ(counts.unregistered, 1);
  EXPECT_TRUE(project->GetActiveSceneList().empty());
}

TEST_F(RunControlTest, DestroyedInstancesAreRecycledOnlyWhenRemovalsAreNotHeld) {
  Place(4, 0);
  scene->SetActive(true);
  project->StartGame(false);
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, false);
  // This only begins the destruction; the instance leaves the lists during later Simulate calls.
  // Four frames with removals held leave it in place, and after the release three frames are
  // enough to unregister it and put its game object in the pool.
  scene->FindInstanceByGuid(4)->GetGameObject()->StartDestroy();
  project->HoldInstanceRemovals(true);
  for (int frame = 0; frame < 4; ++frame) project->Simulate(0, false);
  EXPECT_NE(project->FindInstance(4), nullptr) << "held while the script workers read the lists";
  project->HoldInstanceRemovals(false);
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, false);
  EXPECT_EQ(project->FindInstance(4), nullptr);
  EXPECT_EQ(counts.unregistered, 1);
  EXPECT_EQ(project->GetPoolingSystem()->PooledCount(blueprint->GetResourceNumber()), 1u);
}

TEST_F(RunControlTest, FindInstanceFromAnotherThreadWhileTheListChanges) {
  Place(1, 0);
  scene->SetActive(true);
  std::atomic<bool> stop{false};
  std::atomic<int> found{0};
  // Searches for instance 1, which stays in the list throughout, while the main thread adds 198
  // others and removes 100 of them. FindInstance therefore has to cope with a list that another
  // thread is changing.
  std::thread worker([&] {
    while (!stop.load()) {
      if (project->FindInstance(1) != nullptr) found.fetch_add(1);
    }
  });
  for (std::uint32_t guid = 2; guid < 200; ++guid) Place(guid, 0);
  for (std::uint32_t guid = 199; guid >= 100; --guid) scene->FindInstanceByGuid(guid)->Remove(true);
  while (found.load() == 0) std::this_thread::yield();
  // Stopping only after at least one hit makes sure that the worker really searched, even if its
  // thread started late.
  stop.store(true);
  worker.join();
  // 1 + 198 - 100 = 99.
  EXPECT_EQ(scene->GetInstanceList().size(), 99u);
}

TEST_F(RunControlTest, DestroyTwiceAndRecyclingTwiceAreRefused) {
  TestSupport::LogCapture log;
  project->StartGame(false);
  // With true the project becomes recyclable and leaves play; with false it is destroyed. A
  // recyclable project can still be destroyed, but repeating either call only logs an error.
  project->Destroy(true);
  EXPECT_FALSE(project->IsAlive());
  EXPECT_EQ(Play::Project::GetPlayingProject(), nullptr);
  project->Destroy(true);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.Destroy: Trying to recycle a project that is already recyclable.",
                           Debug::LogType::Error));
  project->Destroy(false);
  EXPECT_TRUE(project->IsDestroyed());
  project->Destroy(false);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.Destroy: Project is already destroyed.", Debug::LogType::Error));
}

// --- Scenes ---

class SceneOrderTest : public ::testing::Test, public PlayFixture {
protected:
  // Sets the guid before the instance goes into the list, since the list is kept in guid order and
  // refuses duplicates. Returns null when the instance is refused.
  Instance* AddWithGuid(std::uint32_t guid) {
    auto instance = std::make_unique<Instance>(*scene);
    instance->GetGameObject()->SetIdentifier(guid);
    return scene->AddToInstanceList(std::move(instance));
  }
  std::vector<std::uint32_t> Guids() const {
    std::vector<std::uint32_t> guids;
    for (const auto& instance : scene->GetInstanceList()) guids.push_back(instance->GetGUID());
    return guids;
  }
};

TEST_F(SceneOrderTest, GuidsListInUnsignedOrder) {
  AddWithGuid(5);
  AddWithGuid(2);
  AddWithGuid(9);
  EXPECT_EQ(Guids(), (std::vector<std::uint32_t>{2, 5, 9}));
  EXPECT_EQ(scene->FindInstanceByGuid(9)->GetGUID(), 9u);
  EXPECT_EQ(scene->FindInstanceByGuid(7), nullptr);
  // Read as a signed number this would be the lowest guid and come first; in unsigned order it
  // belongs at the end.
  AddWithGuid(0x80000000u);
  AddWithGuid(3);
  EXPECT_EQ(Guids(), (std::vector<std::uint32_t>{2, 3, 5, 9, 0x80000000u}));
  EXPECT_NE(scene->FindInstanceByGuid(0x80000000u), nullptr);
}

TEST_F(SceneOrderTest, ASecondInstanceWithTheSameGuidIsRefused) {
  AddWithGuid(5);
  TestSupport::LogCapture log;
  EXPECT_EQ(AddWithGuid(5), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Scene.AddToInstanceList: Instance with same guid already exists.",
                           Debug::LogType::Log));
  EXPECT_EQ(Guids(), (std::vector<std::uint32_t>{5}));
}

TEST_F(RunControlTest, ASavedStateWithoutAPlayerRecordsTheStartHealth) {
  scene->SetActive(true);
  scene->SaveState();
  ASSERT_NE(scene->GetLatestSavedState(), nullptr);
  EXPECT_EQ(scene->GetLatestSavedState()->playerHealth, DataType::ControlScheme::STARTHEALTH);
  // After a single save the scene is still at its initial state. It takes a second save, as in the
  // next test, to move past it.
  EXPECT_TRUE(scene->IsInitialSaveState());
}

TEST_F(RunControlTest, ASavedStateKeepsTimeAndTheLoadedStateRestoresIt) {
  scene->SetActive(true);
  Session().SetTime(4.5f);
  scene->SaveState();
  scene->SaveState();
  EXPECT_FALSE(scene->IsInitialSaveState());
  // Changed after both saves, so reading 4.5 below proves that the time came from the saved state.
  Session().SetTime(9);
  scene->LoadState(false);
  EXPECT_FLOAT_EQ(Session().GetTime(), 4.5f);
  scene->ClearSavedStates(false);
  EXPECT_TRUE(scene->IsInitialSaveState());
}

// --- Controller and pooling systems ---

class ControllerTest : public ::testing::Test, public PlayFixture {
protected:
  // Gives the blueprint a player controller before a test places anything, so the placed instances
  // get a control scheme when the scene registers them.
  ControllerTest() {
    controller = &project->Create<Play::Controller>();
    controller->SetToPlayer();
    blueprint->AddResource(controller);
  }
  Play::Controller* controller = nullptr;
};

TEST_F(ControllerTest, PlayerSchemesAreMadeSteppedAndRecordedInSavedStates) {
  Place(1, 0);
  Place(2, 0);
  scene->SetActive(true);
  ASSERT_EQ(schemes.size(), 2u);
  Play::Systems::ControllerSystem& system = *project->GetControllerSystem();
  EXPECT_EQ(system.GetPlayerInstance(), scene->FindInstanceByGuid(2)) << "the last registered player wins";
  // Steps both schemes, not just that of the current player.
  system.Update(0.02f);
  EXPECT_EQ(schemes[0]->updates, 1);
  EXPECT_EQ(schemes[1]->updates, 1);
  // Set on the scheme made last, which belongs to the current player. The saved state has to
  // record this 2 and not the start health.
  schemes[1]->health = 2;
  scene->SaveState();
  EXPECT_EQ(scene->GetLatestSavedState()->playerHealth, 2);
}

TEST_F(ControllerTest, ADestroyedControllerSystemForgetsThePlayerAndLeavesTheSession) {
  Place(1, 0);
  scene->SetActive(true);
  ASSERT_EQ(schemes.size(), 1u);
  FakeScheme* scheme = schemes[0];
  // The shared counter outlives the scheme, so it can be read after the system has destroyed it.
  // The scheme pointer itself must not be used from then on.
  std::shared_ptr<int> destroyed = scheme->destroyed;
  ASSERT_TRUE(Session().HasDefeatListeners());
  Play::Systems::ControllerSystem& system = *project->GetControllerSystem();
  system.Destroy();
  EXPECT_EQ(*destroyed, 1);
  EXPECT_FALSE(system.HasPlayer());
  EXPECT_EQ(system.GetPlayerControlScheme(), nullptr);
  EXPECT_FALSE(Session().HasDefeatListeners());
  // With the listeners gone a defeat still counts, and it must not reach the destroyed scheme.
  Session().SetDefeatGameOver();
  EXPECT_EQ(Session().GetGameOverCount(), 1);
}

TEST_F(ControllerTest, UnregisteringThePlayerClearsThePlayerFields) {
  Place(1, 0);
  scene->SetActive(true);
  scene->SetActive(false);
  EXPECT_FALSE(project->GetControllerSystem()->HasPlayer());
  // Deactivating the scene unregisters the instance but keeps it in the scene's list, so it can
  // still be looked up to show that its scheme is gone.
  EXPECT_EQ(project->GetControllerSystem()->GetControlScheme(*scene->FindInstanceByGuid(1)), nullptr);
}

TEST_F(RunControlTest, PooledObjectsComeBackOldestFirstAndNeverListUnusedNumbers) {
  Play::Systems::PoolingSystem& pool = *project->GetPoolingSystem();
  // The pool is keyed by resource number, here 3. Objects 10, 11 and 12 go in and have to come out
  // in that order, inactive.
  for (std::uint32_t guid = 10; guid < 13; ++guid) pool.RecycleInstance(3, std::make_unique<PlayObject>(guid));
  std::unique_ptr<DataType::GameObject> taken;
  for (std::uint32_t guid = 10; guid < 13; ++guid) {
    ASSERT_TRUE(pool.GetInstance(3, taken));
    EXPECT_EQ(taken->GetIdentifier(), guid);
    EXPECT_FALSE(taken->IsActive());
    // The caller owns what it takes, so it destroys the object before the pointer is used for the
    // next one.
    taken->Destroy();
  }
  // Number 3 is used up and 77 was never used; both simply give false.
  EXPECT_FALSE(pool.GetInstance(3, taken));
  EXPECT_FALSE(pool.GetInstance(77, taken));
  // The pointer still held object 12 after the loop, so a failed request also empties it.
  EXPECT_EQ(taken, nullptr);
}

// An object whose engine object the world can take away.
class LosableObject : public PlayObject {
public:
  // Keeps a reference to the caller's flag and no copy, so a test can take the engine object away
  // after pooling. The flag has to outlive the object.
  LosableObject(std::uint32_t guid, const bool& lostFlag) : PlayObject(guid), lost(lostFlag) {}
  bool IsCleared() const override { return lost; }

private:
  const bool& lost;
};

TEST_F(RunControlTest, APooledObjectWithoutItsEngineObjectIsNeverHandedOut) {
  Play::Systems::PoolingSystem& pool = *project->GetPoolingSystem();
  const bool gone = true;
  bool goesWhilePooled = false;
  const bool kept = false;
  // Lost before it was recycled: it is let go at once.
  pool.RecycleInstance(3, std::make_unique<LosableObject>(10, gone));
  EXPECT_EQ(pool.PooledCount(3), 0u);
  // Lost while it waited: the next one comes out instead.
  pool.RecycleInstance(3, std::make_unique<LosableObject>(11, goesWhilePooled));
  pool.RecycleInstance(3, std::make_unique<LosableObject>(12, kept));
  goesWhilePooled = true;
  std::unique_ptr<DataType::GameObject> taken;
  // Object 11 is the older one and would come out first, so getting 12 shows that the pool asks
  // IsCleared again when handing out.
  ASSERT_TRUE(pool.GetInstance(3, taken));
  EXPECT_EQ(taken->GetIdentifier(), 12u);
  taken->Destroy();
  EXPECT_FALSE(pool.GetInstance(3, taken));
  // An empty pool also means that no object is left referring to the local flags when the test
  // ends.
  EXPECT_EQ(pool.PooledCount(3), 0u);
}

// --- Game session ---

// --- Game session ---

TEST_F(RunControlTest, WithoutAnActiveSceneTheCollectableCountsAreZero) {
  TestSupport::LogCapture log;
  // The fixture has a scene, but it was never activated, so the counts have nothing to draw on and
  // come out as 0.
  Session().Reset(true);
  EXPECT_EQ(Session().GetMaxAmountCollectables(), 0);
  EXPECT_EQ(Session().GetCurrentNumberOfCollectables(), 0);
  EXPECT_FALSE(Session().CheckpointReached());
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Player.GameSession.CheckpointReached: No active scenes!",
                           Debug::LogType::Log));
}

TEST_F(RunControlTest, SessionVictoryDefeatsAndResets) {
  // Starts as true, so finding false afterwards proves that the listener ran.
  bool seenWon = true;
  Session().AddOnVictory([&] { seenWon = Session().IsVictoryGameOver(); });
  Session().Start();
  Session().SetVictoryGameOver();
  EXPECT_FALSE(seenWon) << "listeners run before the run counts as won";
  EXPECT_TRUE(Session().IsVictoryGameOver());
  EXPECT_FALSE(Session().Running());

  // Each defeat counts, even two in a row without a restart between them.
  Session().SetDefeatGameOver();
  Session().SetDefeatGameOver();
  EXPECT_EQ(Session().GetGameOverCount(), 2);
  // With false the reset drops the victory and its listeners but keeps the number of defeats; with
  // true that number goes back to 0 as well.
  Session().Reset(false);
  EXPECT_EQ(Session().GetGameOverCount(), 2);
  EXPECT_FALSE(Session().HasVictoryListeners());
  EXPECT_FALSE(Session().IsVictoryGameOver());
  Session().Reset(true);
  EXPECT_EQ(Session().GetGameOverCount(), 0);

  std::vector<int> told;
  // The callback gets the new total and not the amount added: 3, then 6.
  Session().SetCollectableValueChanged([&](int value) { told.push_back(value); });
  Session().AddCollectible(3);
  Session().AddCollectible(3);
  EXPECT_EQ(told, (std::vector<int>{3, 6}));
}

TEST_F(RunControlTest, AdvancingTheClockOfAStoppedRunIsLoggedButStillAdvances) {
  TestSupport::LogCapture log;
  // The session was never started, so this logs one error, yet both clocks still move on by 0.5.
  Session().UpdateTimer(0.5f);
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
  EXPECT_FLOAT_EQ(Session().Timer(), 0.5f);
  EXPECT_FLOAT_EQ(Session().GetTime(), 0.5f);
}

TEST_F(RunControlTest, SignalsReachListenersAddedDuringTheCall) {
  std::vector<std::string> heard;
  project->AddListener([&](const std::string& signal, std::uint32_t guid) {
    heard.push_back(signal + std::to_string(guid));
    // The size check adds the second listener on the first signal only. It joins while SendSignal
    // is still going through the listeners and has to hear the same signal, so that loop must
    // allow the list to grow.
    if (heard.size() == 1) project->AddListener([&](const std::string& s, std::uint32_t) { heard.push_back("late" + s); });
  });
  project->SendSignal("open", 4);
  EXPECT_EQ(heard, (std::vector<std::string>{"open4", "lateopen"}));
}

}  // namespace
}  // namespace LevelTest
