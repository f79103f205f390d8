// The engine-backed effect system: sound volume by distance, particle
// effects from the pool with automatic stops, stops by id and by object,
// clearing, attaching, the cap on playing effects and ids under load.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine_objects/Native/ParticleSystemComponent.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/SceneObject.h"
#include "support/EffectFixture.h"

namespace SimulationTest {
namespace {

using LogType = Debug::LogType;

TEST(EffectSystemVolume, FullNearHalfAtFifteenSilentFar) {
  // The points fit a straight line from 1 at distance 5 to 0 at 25, flat on either side: at 15 it
  // is 1 - 10 / 20 = 0.5.
  const std::pair<float, float> cases[] = {{0, 1}, {4, 1}, {5, 1}, {15, 0.5f}, {25, 0}, {30, 0}};
  for (const auto& [distance, volume] : cases) {
    EXPECT_FLOAT_EQ(NativeEffects::VolumeMultiplier(distance), volume) << distance;
  }
}

class RecordingSounds final : public Play::Systems::GameplaySoundPlayer {
public:
  // The player is handed over on Install, so it writes to a list that the test keeps and can read
  // afterwards.
  explicit RecordingSounds(std::vector<std::pair<std::string, float>>& initialPlayed) : played(initialPlayed) {}
  void PlayGameplaySound(const std::string& name, float volume) override { played.emplace_back(name, volume); }
  std::vector<std::pair<std::string, float>>& played;
};

class EffectSystemTest : public EffectFixture {};

TEST_F(EffectSystemTest, ASoundWithoutAPlayerPlaysAtFullVolume) {
  std::vector<std::pair<std::string, float>> played;
  Play::Systems::GameplaySoundPlayer::Install(std::make_unique<RecordingSounds>(played));
  Effects().PlaySound(*caller, "Coin");
  // Taken out before the first ASSERT, which would leave the test early while the installed player
  // still refers to the local list.
  Play::Systems::GameplaySoundPlayer::Install(nullptr);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], std::make_pair(std::string("Coin"), 1.0f));
}

TEST_F(EffectSystemTest, TwoSecondsAtHalfSpeedReturnToThePoolAfterFourAndAreReused) {
  // At half speed an effect of two seconds takes 2 / 0.5 = 4 s. A frame is 0.02 s, so the checks
  // below fall at 3.9 s and 4.1 s.
  const std::uint32_t id = PlayAtPoint(twoSeconds, 0.5f);
  DataType::GameObject* effect = Effects().FindParticleSystem(id);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->IsActive());
  Frames(195);  // 3.9 s
  EXPECT_EQ(Effects().FindParticleSystem(id), effect);
  Frames(10);  // past 4 s
  // The id is forgotten, and the object itself is kept in the pool, inactive.
  EXPECT_EQ(Effects().FindParticleSystem(id), nullptr);
  EXPECT_EQ(Pool().PooledCount(twoSeconds), 1u);
  EXPECT_FALSE(effect->IsActive());

  const std::uint32_t again = PlayAtPoint(twoSeconds);
  EXPECT_NE(again, id);
  // The same object is used again under a new id, so an old id never finds the new run.
  EXPECT_EQ(Effects().FindParticleSystem(again), effect);
  EXPECT_EQ(Pool().PooledCount(twoSeconds), 0u);
}

TEST_F(EffectSystemTest, AnEarlierRunsTimerDoesNotStopTheObjectsNextRun) {
  const std::uint32_t first = PlayAtPoint(twoSeconds);
  // One second in, the first run is stopped by hand and its object goes back to the pool. The
  // second run therefore lasts from 1 s to 3 s.
  Frames(50);
  ASSERT_TRUE(Effects().StopParticleSystem(first));
  const std::uint32_t second = PlayAtPoint(twoSeconds);
  // Now at 2.5 s. Had the first run's stop survived, it would have ended the second run at 2 s.
  Frames(75);  // the first run's stop is due at 2 s
  EXPECT_NE(Effects().FindParticleSystem(second), nullptr);
  // At 3.1 s the second run's own stop has come.
  Frames(30);
  EXPECT_EQ(Effects().FindParticleSystem(second), nullptr);
}

TEST_F(EffectSystemTest, StoppingByIdTwiceIsRefusedTheSecondTime) {
  const std::uint32_t id = PlayAtPoint(looping);
  EXPECT_TRUE(Effects().StopParticleSystem(id));
  EXPECT_FALSE(Effects().StopParticleSystem(id));
  // An id that was never given out is refused in the same way as one already stopped.
  EXPECT_FALSE(Effects().StopParticleSystem(12345u));
}

TEST_F(EffectSystemTest, ALoopingEffectPlaysUntilStopped) {
  const std::uint32_t id = PlayAtPoint(looping);
  Frames(300);
  DataType::GameObject* effect = Effects().FindParticleSystem(id);
  ASSERT_NE(effect, nullptr);
  // Goes down to the engine's component, so the check covers what really plays and not only the
  // system's own list.
  auto* engine = static_cast<DataType::Native::GameObject*>(effect)->GetGameObject();
  EXPECT_TRUE(engine->GetComponent<DataType::Native::ParticleSystemComponent>()->IsPlaying());
}

TEST_F(EffectSystemTest, ClearStopsEverythingAndPendingStopsNeverFire) {
  const std::uint32_t a = PlayAtPoint(twoSeconds);
  PlayAtPoint(looping);
  Effects().Clear();
  EXPECT_TRUE(Effects().GetActiveParticleSystems().empty());
  // Both kinds go back to their own pool, whether or not they would have ended by themselves.
  EXPECT_EQ(Pool().PooledCount(twoSeconds), 1u);
  EXPECT_EQ(Pool().PooledCount(looping), 1u);
  // The same object playing again is not cut short by the cleared timer.
  const std::uint32_t b = PlayAtPoint(twoSeconds);
  // Clearing does not start the ids over.
  EXPECT_NE(a, b);
  Frames(75);
  EXPECT_NE(Effects().FindParticleSystem(b), nullptr);
}

TEST_F(EffectSystemTest, AnAttachedEffectMovesWithItsObjectAndIsDetachedWhenStopped) {
  caller->SetPosition(2, 3, 1);
  // The id is taken first and passed in, so the caller knows it before the effect starts.
  const std::uint32_t id = Effects().GenerateParticleID();
  auto local = DataType::Creator::Vector3(1, 0, 0);
  auto up = DataType::Creator::Vector2(0, 1);
  Effects().PlayParticleSystemLocal(*caller, looping, id, *local, *up, 2, 1);
  DataType::GameObject* effect = Effects().FindParticleSystem(id);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetParent(), caller);
  float x = 0, y = 0, z = 0;
  effect->GetPosition(x, y, z);
  // The owner's position plus the local offset: 2 + 1 = 3.
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 3);
  caller->SetPosition(5, 3, 1);
  // No frame is run in between; the parent link alone moves the effect to 5 + 1 = 6.
  effect->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 6);
  // The owner's own particle stop finds the attached effect.
  EXPECT_TRUE(caller->StopParticleSystem(*project));
  // A pooled object must not stay under its last owner, or it would go on moving with it.
  EXPECT_EQ(effect->GetParent(), nullptr);
  // With the effect detached the owner has nothing left to stop.
  EXPECT_FALSE(caller->StopParticleSystem(*project));
}

TEST_F(EffectSystemTest, AnUnknownResourceOnlyWarns) {
  TestSupport::LogCapture log;
  PlayAtPoint(99999u);
  EXPECT_TRUE(Effects().GetActiveParticleSystems().empty());
  EXPECT_TRUE(log.Contains("Particle effect not found", LogType::Warning));
}

TEST_F(EffectSystemTest, StoppingAnObjectThatIsNotPlayingIsLoggedAndRefused) {
  TestSupport::LogCapture log;
  caller->SetName("Crate");
  // This overload takes the object and not an id. A miss is a plain log line with the object's
  // name, not a warning.
  EXPECT_FALSE(Effects().StopParticleSystem(*caller));
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Systems.Native.EffectSystem: Couldn't find particle system key. (Crate)",
                           LogType::Log));
}

TEST_F(EffectSystemTest, NoMoreThanTheCapPlayAtOnceAndTheCapIsLoggedOnce) {
  TestSupport::LogCapture log;
  // Looping effects do not end by themselves, so all places stay taken. The last five requests are
  // refused, yet they leave a single warning.
  for (std::size_t i = 0; i < NativeEffects::maxActiveParticleSystems + 5; ++i) PlayAtPoint(looping);
  EXPECT_EQ(Effects().GetActiveParticleSystems().size(), NativeEffects::maxActiveParticleSystems);
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(EffectSystemTest, IdsAreUniqueAcrossThreadsUnderLoad) {
  constexpr int threads = 8;
  constexpr int perThread = 20000;
  std::vector<std::vector<std::uint32_t>> taken(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Each thread fills only its own list, and the outer vector already has its full size, so no
    // lock is needed. The index is captured by value because the loop goes on changing it.
    workers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) taken[t].push_back(Effects().GenerateParticleID());
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::set<std::uint32_t> unique;
  for (const auto& list : taken) unique.insert(list.begin(), list.end());
  // The set drops duplicates, so one id given out twice would make it smaller than 8 * 20000 =
  // 160000.
  EXPECT_EQ(unique.size(), static_cast<std::size_t>(threads * perThread));
}

}  // namespace
}  // namespace SimulationTest
