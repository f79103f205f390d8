// The character's effects controller: the theme table picked at Init from
// the playing level, and which calls restart, stop or fade its systems.
#include <gtest/gtest.h>

#include <string>

#include "foundation/support/LogCapture.h"
#include "level/support/TestProject.h"
#include "platform/engine/SceneObject.h"
#include "play_screen/Character/CharacterParticleSystem.h"
#include "support/CharacterFixture.h"

namespace {

using TambleEngine::Debug;
using TambleEngine::GraphicalInterface::CharacterParticleSystem;
using Controller = TambleEngine::GraphicalInterface::CharacterPlatformerEffectsController;

// Checks when the effects controller starts, restarts, stops or recolours its particle systems, by
// reading their play time and particle count. Each test makes its own systems, hands them to the
// controller as handles in its public fields, and then makes the calls the play would make. Only
// the theme tests need Playing, since Init reads the theme of the playing level; it must run
// before Init. Frames moves time on, so that a system left running can be told from one that was
// restarted.
class CharacterEffectsTest : public CharacterTest::CharacterFixture {
protected:
  void TearDown() override {
    // The playing project is a plain pointer to what `project` owns, so it is cleared before the
    // object is freed.
    TambleEngine::Play::Project::SetPlayingProject(nullptr);
    project.reset();
    CharacterFixture::TearDown();
  }

  // A playing level of the theme.
  void Playing(int theme) {
    project = std::make_unique<LevelTest::TestProject>();
    project->SetThemeType(theme);
    TambleEngine::Play::Project::SetPlayingProject(project.get());
  }

  // A system of its own, with the settings the cases need: a burst and a
  // stream, so that a restart shows in its play time.
  static CharacterParticleSystem& System(const std::string& name, bool loop = false) {
    auto& system = Platform::Engine::SceneObject::Create(name)->AddComponent<CharacterParticleSystem>();
    // Lifetime outlasts duration, so particles born in a test are still alive at its end. The
    // burst of 5 comes at the start and the stream adds 10 a second, so a count of exactly 5 marks
    // a fresh start.
    system.main.duration = 1;
    system.main.loop = loop;
    system.main.burstCount = 5;
    system.main.rateOverTime = 10;
    system.main.startLifetime = 2;
    return system;
  }
  static Controller::SystemHandle Handle(CharacterParticleSystem& system) { return Controller::SystemHandle(&system); }

  LevelTest::LevelFixture level;
  std::unique_ptr<LevelTest::TestProject> project;
};

TEST_F(CharacterEffectsTest, ALevelThemeWithoutEffectsWarnsAndUsesTheDefaultTheme) {
  Controller& effects = Effects();
  auto& defaultJump = System("DefaultJump");
  auto& defaultLand = System("DefaultLand");
  auto& rainJump = System("RainJump");
  // Theme 0 is the default. Theme 2 has a jump but an empty landing handle, and theme 3 is left
  // out on purpose.
  effects.themeEffectDict = {{0, {Handle(defaultJump), Handle(defaultLand)}}, {2, {Handle(rainJump), {}}}};
  const std::string warning =
      std::string(Controller::fullClassName) + ": Theme effect wasn't implemented, using default instead.";
  struct Case {
    int theme;
    CharacterParticleSystem* jump;
    bool warns;
  };
  // Theme 3 follows theme 2, so the default jump has to replace the rain jump rather than be left
  // over from an earlier Init. Theme 0 comes last because the play calls after the loop use
  // whatever the last Init picked. Asking for theme 0 itself gives no warning.
  for (const Case c : {Case{2, &rainJump, false}, Case{3, &defaultJump, true}, Case{0, &defaultJump, false}}) {
    Playing(c.theme);
    TestSupport::LogCapture log;
    effects.Init();
    EXPECT_EQ(effects.JumpEffect(), c.jump) << c.theme;
    EXPECT_EQ(log.Contains(warning, Debug::LogType::Warning), c.warns) << c.theme;
  }
  effects.PlayJumpEffect();
  effects.PlayLandEffect();
  EXPECT_TRUE(defaultJump.IsPlaying());
  EXPECT_TRUE(defaultLand.IsPlaying());
  EXPECT_FALSE(rainJump.IsPlaying());
}

TEST_F(CharacterEffectsTest, ATableWithoutTheDefaultThemeLogsAnErrorAndPlaysNoJumpOrLanding) {
  Controller& effects = Effects();
  auto& rainJump = System("RainJump");
  // Neither theme 3 nor the default 0 is in the table: the first miss warns, the second is an
  // error. Theme 2 is there but must not be taken as a substitute.
  effects.themeEffectDict = {{2, {Handle(rainJump), Handle(rainJump)}}};
  Playing(3);
  TestSupport::LogCapture log;
  effects.Init();
  EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
  EXPECT_EQ(effects.JumpEffect(), nullptr);
  effects.PlayJumpEffect();
  effects.PlayLandEffect();
  EXPECT_FALSE(rainJump.IsPlaying());
}

TEST_F(CharacterEffectsTest, ImmortalitySetEveryStepRestartsItsSystemsOnlyOnTheFirst) {
  Controller& effects = Effects();
  auto& glow = System("Glow", true);
  effects.immortalParticleSystem = {Handle(glow)};
  effects.SetImmortalActive(true);
  EXPECT_TRUE(glow.IsPlaying());
  for (int i = 0; i < 10; ++i) {
    Frames(1, frame);
    effects.SetImmortalActive(true);
  }
  EXPECT_NEAR(glow.PlayTime(), 10 * frame, 1e-4) << "not restarted";
  const int alive = glow.ParticleCount();
  effects.SetImmortalActive(false);
  EXPECT_FALSE(glow.IsPlaying());
  EXPECT_EQ(glow.ParticleCount(), alive) << "the live particles finish";
  Frames(1, frame);
  // One frame is far less than the 2 s lifetime, so particles remain. Being stopped is not enough
  // for a restart; the old particles must be gone too.
  effects.SetImmortalActive(true);
  EXPECT_FALSE(glow.IsPlaying()) << "particles still alive: not restarted";
}

TEST_F(CharacterEffectsTest, DeathAndVictoryLetRunningSystemsGoOnWhileDamageAlwaysRestarts) {
  Controller& effects = Effects();
  auto& death = System("Death");
  auto& victory = System("Victory");
  auto& damage = System("Damage");
  effects.deathParticleSystem = {Handle(death)};
  effects.victoryParticleSystem = {Handle(victory)};
  effects.damageParticleSystem = {Handle(damage)};
  effects.PlayDeath();
  effects.PlayVictoryEffect();
  effects.PlayTakeDamage();
  // Six frames give the systems a play time to lose: one that goes on keeps it, a restarted one is
  // back at 0 with only its burst.
  Frames(6, frame);
  effects.PlayDeath();
  effects.PlayVictoryEffect();
  effects.PlayTakeDamage();
  EXPECT_NEAR(death.PlayTime(), 6 * frame, 1e-4);
  EXPECT_NEAR(victory.PlayTime(), 6 * frame, 1e-4);
  EXPECT_EQ(damage.PlayTime(), 0);
  EXPECT_EQ(damage.ParticleCount(), damage.main.burstCount) << "restarted from its beginning";
}

TEST_F(CharacterEffectsTest, InvertedControlsFadeOverTheirLastSecondAndEndWithTheirParticles) {
  Controller& effects = Effects();
  auto& swirl = System("Swirl", true);
  effects.invertedControlParticleSystem = {Handle(swirl)};
  struct Case {
    float timeLeft;
    int alpha;
  };
  // Alpha is 255 times the seconds left, capped at one second and rounded: 0.5 gives 127.5, so
  // 128, and 0.25 gives 63.75, so 64.
  for (const Case c : {Case{2, 255}, Case{1, 255}, Case{0.5f, 128}, Case{0.25f, 64}}) {
    effects.SetInvertedControlsTimeLeft(c.timeLeft);
    Frames(1, frame);
    // Set again after the frame, so that particles born during it are held to the same alpha.
    effects.SetInvertedControlsTimeLeft(c.timeLeft);
    ASSERT_GT(swirl.ParticleCount(), 0);
    for (const auto& particle : swirl.GetParticles()) {
      EXPECT_EQ(particle.color.a, c.alpha) << c.timeLeft;
      EXPECT_EQ(particle.color.r, 255);
    }
  }
  EXPECT_TRUE(swirl.IsPlaying());
  effects.SetInvertedControlsTimeLeft(0);
  EXPECT_FALSE(swirl.IsPlaying());
  EXPECT_EQ(swirl.ParticleCount(), 0) << "the particles go at once";
}

}  // namespace
