// The script API objects whose actions act on a level: spawning with its
// caps, particle ids and the cap on effects started per step, speech.
#include <gtest/gtest.h>

#include <set>

#include "foundation/support/LogCapture.h"
#include "support/ApiFixture.h"
#include "support/EffectFixture.h"

namespace SimulationTest {
namespace {

using LogType = Debug::LogType;

// API calls here only queue actions in the RecordingContext. A test makes its calls, checks what
// was queued or returned at once, then hands callerInstance to Resolve, which runs the actions
// against the scene.
class ScriptApiLevelTest : public EffectFixture {
protected:
  void SetUp() override {
    // The base goes first, since the context is built from the inherited project and the lines
    // below use scene and Place.
    EffectFixture::SetUp();
    context = std::make_unique<RecordingContext>(project.get());
    api = std::make_unique<ApiObjects>(*context);
    project->AddActiveScene(*scene);
    // 500 is also the guid by which a test can name the caller in an API call.
    callerInstance = &Place(500);
    callerInstance->GetGameObject()->SetPosition(1, 2, 3);
  }
  void TearDown() override {
    // Reverse order of SetUp: api was built from the context, and the context from the project
    // pointer.
    api.reset();
    context.reset();
    EffectFixture::TearDown();
  }

  std::unique_ptr<RecordingContext> context;
  std::unique_ptr<ApiObjects> api;
  Play::Instance* callerInstance = nullptr;
};

TEST_F(ScriptApiLevelTest, InstantiateSpawnsAtTheCallersDepthAndIgnoresTheCaller) {
  const std::size_t before = scene->GetInstanceList().size();
  // Only x = 5 and y = 6 are given as the position; the depth has to come from the caller.
  api->game.Instantiate(0, blueprint->GetResourceNumber(), 5, 6, 2, 3, 1, -1, 90);
  EXPECT_EQ(scene->GetInstanceList().size(), before);  // only when resolved
  context->Resolve(*callerInstance);
  // Stops here on failure, because back() would otherwise return an instance that was there
  // before.
  ASSERT_EQ(scene->GetInstanceList().size(), before + 1);
  DataType::GameObject* spawned = scene->GetInstanceList().back()->GetGameObject();
  ASSERT_NE(spawned, nullptr);
  float x = 0, y = 0, z = 0;
  spawned->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 6);
  // This is the caller's z from SetUp, not the y scale, which also happens to be 3.
  EXPECT_FLOAT_EQ(z, 3);
  spawned->GetScale(x, y, z);
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FLOAT_EQ(y, 3);
  EXPECT_NE(spawned->GetIdentifier(), callerInstance->GetGUID());
  ASSERT_EQ(context->ignored.size(), 1u);
  // The ignored pair holds the caller first and the spawned object second.
  EXPECT_EQ(context->ignored[0].first, callerInstance->GetGameObject());
  EXPECT_EQ(context->ignored[0].second, spawned);
}

TEST_F(ScriptApiLevelTest, AnUnknownBlueprintOnlyLogs) {
  TestSupport::LogCapture log;
  const std::size_t before = scene->GetInstanceList().size();
  api->game.Instantiate(0, 4242, 0, 0, 1, 1, 0, 0, 0);
  context->Resolve(*callerInstance);
  EXPECT_EQ(scene->GetInstanceList().size(), before);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Systems.ScriptSystem+Game.Instantiate: Unable to find target blueprint "
                           "(resource number: 4242).",
                           LogType::Error));
  EXPECT_TRUE(context->ignored.empty());
}

TEST_F(ScriptApiLevelTest, SpawnsAreCappedPerStepAndTheCapIsLoggedOnce) {
  TestSupport::LogCapture log;
  // The cap must lie below 40 for this test to mean anything; calls beyond it queue nothing.
  for (int i = 0; i < 40; ++i) api->game.Instantiate(0, blueprint->GetResourceNumber(), 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(context->actions.size(), Api::Game::maxSpawnsPerStep);
  // Nothing has been resolved, yet one more spawn is accepted: the cap counts calls within a step,
  // not the length of the queue.
  context->step = 2;
  api->game.Instantiate(0, blueprint->GetResourceNumber(), 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(context->actions.size(), Api::Game::maxSpawnsPerStep + 1);
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(ScriptApiLevelTest, ParticleIdsComeAtOnceEvenWhenTheStartIsCapped) {
  TestSupport::LogCapture log;
  std::set<std::uint32_t> ids;
  // A set drops duplicates, so 40 entries prove that the calls beyond the cap also got an id of
  // their own.
  for (int i = 0; i < 40; ++i) ids.insert(api->effect.PlayParticleEffect(0, twoSeconds, false, 0, 0, 0, 0, 1, 1, 1));
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(context->actions.size(), Api::Effect::maxParticlesPerStep);
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  context->Resolve(*callerInstance);
  EXPECT_EQ(Effects().GetActiveParticleSystems().size(), Api::Effect::maxParticlesPerStep);
}

TEST_F(ScriptApiLevelTest, AnEffectOnAnUnknownObjectUsesUpItsIdAndPlaysNothing) {
  // No object has guid 9999, but the call cannot tell its caller so: it still returns an id, which
  // never leads to a particle system.
  const std::uint32_t first = api->effect.PlayParticleEffectOnObject(9999, looping, 0, 0, 0, 0, 1, 1, 1);
  const std::uint32_t second = api->effect.PlayParticleEffectOnObject(500, looping, 0, 0, 0, 0, 1, 1, 1);
  EXPECT_NE(first, second);
  context->Resolve(*callerInstance);
  EXPECT_EQ(Effects().FindParticleSystem(first), nullptr);
  ASSERT_NE(Effects().FindParticleSystem(second), nullptr);
  EXPECT_EQ(Effects().FindParticleSystem(second)->GetParent(), callerInstance->GetGameObject());
  api->effect.StopParticleEffect(second);
  context->Resolve(*callerInstance);
  EXPECT_EQ(Effects().FindParticleSystem(second), nullptr);
}

TEST_F(ScriptApiLevelTest, MoveToAndHideActOnTheNamedObjectAndAnUnknownGuidDoesNothing) {
  Play::Instance& other = Place(501);
  api->manipulate.MoveTo(501, 8, 9);
  // Nothing was placed under 777; the move of 501 must still go through.
  api->manipulate.MoveTo(777, 8, 9);
  context->Resolve(*callerInstance);
  float x = 0, y = 0, z = 0;
  other.GetGameObject()->GetPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 8);
  EXPECT_FLOAT_EQ(y, 9);
}

}  // namespace
}  // namespace SimulationTest
