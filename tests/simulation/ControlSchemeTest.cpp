/*
 * Drives a player's control scheme with held buttons and whole ticks, and checks health,
 * invulnerability, movement, landing and the end of a session. What the scheme causes is read from
 * the outside: the installed presentation writes healths and sound names into a log owned by the
 * fixture, while Animator() and Effects() show the animation state and the effects played. The
 * presentation is installed before a player exists, so that the first health is recorded too.
 * Tests with a player begin with Standing, which lets it settle on the ground.
 */
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "level/GameSession.h"
#include "simulation/Control/PlayerPresentation.h"
#include "support/PlayerWorld.h"

namespace PlayerTest {
namespace {

// Keeps what the scheme showed and played.
class RecordedPresentation : public Play::Control::PlayerPresentation {
public:
  // Kept apart from the presentation, which is handed over on Install, so that a test can still
  // read what was recorded.
  struct Log {
    std::vector<int> healths;
    std::vector<std::string> sounds;
  };
  // Holds a reference, so the log must outlive the installed presentation.
  explicit RecordedPresentation(Log& initialLog) : log(initialLog) {}
  void OnHealthChanged(int health) override { log.healths.push_back(health); }
  void PlaySound(const std::string& name) override { log.sounds.push_back(name); }
  void SetShadowsActive(bool) override {}
  bool MayDressInEquippedSkins() override { return true; }
  Log& log;
};

class ControlSchemeTest : public PlayerWorld {
protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    Play::Control::PlayerPresentation::Install(std::make_unique<RecordedPresentation>(shown));
  }
  void TearDown() override {
    // The world goes first, so the presentation is still installed while the player is torn down.
    PlayerWorld::TearDown();
    Play::Control::PlayerPresentation::Install(nullptr);
  }

  // Builds ground with its top at 0, puts the player on it and runs a few ticks without input, so
  // that tests start at rest. Hold takes left, right and jump in that order.
  Scheme& Standing() {
    Box(0, -0.5f, 200, 1);
    Scheme& scheme = Player(0, 0);
    Hold(false, false, false);
    Tick(5);
    return scheme;
  }

  int Count(const std::string& sound) const {
    return static_cast<int>(std::count(shown.sounds.begin(), shown.sounds.end(), sound));
  }

  RecordedPresentation::Log shown;
};

TEST_F(ControlSchemeTest, GraphicsHangUnderTheCharacterDressedAndFacingRight) {
  Scheme& scheme = Standing();
  Scheme::GraphicsObject& graphics = *scheme.GetGraphicsObject();
  ASSERT_TRUE(graphics.HasRoot());
  const Platform::Engine::SceneObject& root = graphics.GetTransform()->GetSceneObject();
  EXPECT_EQ(root.Name(), "GraphicsObject");
  // The root hangs under the player's own engine object, so the graphics move along with the body.
  EXPECT_EQ(root.Parent(), Native(*player).GetGameObject());
  EXPECT_EQ(root.Child(0)->Name(), "Prefab");
  EXPECT_NEAR(graphics.GetTransform()->LocalPosition().y, -0.411f, 1e-6f);
  EXPECT_EQ(Animator().floats["JumpSpeedMult"], 1.8f);
  EXPECT_EQ(Animator().direction, Play::Control::ICharacterAnimController::Direction::Right);
  EXPECT_TRUE(Animator().booleans["Idle"]);
  EXPECT_TRUE(static_cast<Play::Control::CharacterSkin*>(graphics.GetSkinManager())->dressed);
  EXPECT_TRUE(graphics.GetSkinManager()->IsPlaying()) << "the session started";
  // The starting health is announced as well, not just later changes.
  EXPECT_EQ(shown.healths.front(), 3);
}

TEST_F(ControlSchemeTest, AnUnknownTemplateIsLoggedAndTheSchemeStillSteps) {
  Box(0, -0.5f, 200, 1);
  Instance& crate = Box(5, 5, 1, 1, TAG::Decoration);
  TestSupport::LogCapture log;
  // Built straight on a crate, without the world's player, so this test calls Update and Destroy
  // itself.
  Scheme scheme("Prefabs/Nothing/Here", *crate.GetGameObject());
  EXPECT_TRUE(log.Contains(
      "TambleEngine.DataType.ControlScheme+GraphicsObject.SetParent: Unable to load prefab (Prefabs/Nothing/Here).",
      TambleEngine::Debug::LogType::Error));
  EXPECT_FALSE(scheme.GetGraphicsObject()->HasRoot());
  // The constructor has already logged at least one error, so later steps are compared with this
  // count and not with zero.
  const std::size_t errors = log.Count(TambleEngine::Debug::LogType::Error);
  // Each attempt to load the refused path leaves one such entry, so counting them counts the
  // attempts.
  const auto refusals = [&log] {
    return std::count_if(log.Entries().begin(), log.Entries().end(),
                         [](const auto& entry) { return entry.message.find("Refused asset path") != std::string::npos; });
  };
  EXPECT_EQ(refusals(), 1);
  scheme.Update(step);
  scheme.Update(step);
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), errors) << "told once, not every step";
  EXPECT_EQ(refusals(), 1) << "the path is not asked for again";
  // Health works without graphics: it drops from 3 to 2.
  scheme.Damage(1);
  EXPECT_EQ(scheme.GetHealth(), 2);
  scheme.Destroy();
}

TEST_F(ControlSchemeTest, DamageStartsInvulnerabilityShakesAndHeals) {
  Scheme& scheme = Standing();
  Camera().Start();
  // What the scripts' workers read of the scheme follows it.
  const Play::Systems::Api::PlayerControls& scripts = scheme;
  EXPECT_FALSE(scripts.IsImmortal());
  scheme.Damage(1);
  EXPECT_EQ(scheme.GetHealth(), 2);
  EXPECT_TRUE(scheme.GetImmortal());
  EXPECT_TRUE(scripts.IsImmortal());
  EXPECT_EQ(Animator().state, "TakeDamage");
  // A hit during invulnerability leaves the health at 2 but still counts as a second damage
  // effect.
  scheme.Damage(1);
  EXPECT_EQ(scheme.GetHealth(), 2) << "immune for 0.7 s";
  EXPECT_EQ(Effects().damages, 2) << "the damage effect still plays";
  // 36 ticks carry the scheme past the 0.7 s of invulnerability.
  Tick(36);
  EXPECT_FALSE(scheme.GetImmortal());
  EXPECT_FALSE(scripts.IsImmortal());
  EXPECT_TRUE(scripts.FacesRight());
  EXPECT_EQ(scripts.XMoveDirection(), 0.0f);
  // Negative damage heals. The first call goes from 2 to 3, the second stays at the maximum of 3.
  scheme.Damage(-1);
  scheme.Damage(-1);
  EXPECT_EQ(scheme.GetHealth(), 3);
  EXPECT_EQ(shown.healths.back(), 3);
  scheme.Damage(0);
  EXPECT_EQ(scheme.GetHealth(), 3);
}

TEST_F(ControlSchemeTest, HealthZeroMakesTheNextStepADefeatThatStopsTheBody) {
  Scheme& scheme = Standing();
  int defeats = 0;
  project->GetGameSession()->AddOnDefeat([&] { ++defeats; });
  Hold(false, true, false);
  Tick(10);
  // Values below zero are clamped to 0. The defeat is looked for after the next tick, and must
  // have been raised exactly once.
  scheme.SetHealth(-4);
  EXPECT_EQ(scheme.GetHealth(), 0);
  Tick();
  EXPECT_EQ(defeats, 1);
  EXPECT_TRUE(project->GetGameSession()->IsDefeatGameOver());
  EXPECT_EQ(Animator().state, "Death");
  EXPECT_TRUE(Effects().death);
}

TEST_F(ControlSchemeTest, InvertedControlsSwapTheButtonsForTwoSecondsButNotTheFacing) {
  Scheme& scheme = Standing();
  scheme.Signal("InvertedControls");
  // An unknown signal is ignored and does not end the inversion started above.
  scheme.Signal("SomethingElse");
  Hold(false, true, false);
  Tick(20);
  float vx = 0, vy = 0;
  PlayerVelocity(vx, vy);
  // Right is held but the body runs left, while both directions below still report the button, 1.
  EXPECT_LT(vx, -5.0f);
  EXPECT_EQ(scheme.GetXDirection(), 1);
  EXPECT_EQ(scheme.GetXMoveDirection(), 1);
  // The right button stays held throughout. Once the two seconds are over the same input moves the
  // body right again.
  Tick(100);
  PlayerVelocity(vx, vy);
  EXPECT_GT(vx, 5.0f);
}

TEST_F(ControlSchemeTest, LandingAfterALongFallPlaysTheLandEffectAndSoundAShortDropNeither) {
  Scheme& scheme = Standing();
  // The centre rests at 0.75, so this is a drop of 1, while the later one from 12 is a drop of
  // 11.25.
  player->GetGameObject()->SetPosition(0, 1.75f, 0);
  Tick(40);
  EXPECT_TRUE(scheme.IsGrounded());
  EXPECT_EQ(Effects().landings, 0) << "about 0.16 s in the air";
  player->GetGameObject()->SetPosition(0, 12, 0);
  Tick(120);
  EXPECT_TRUE(scheme.IsGrounded());
  EXPECT_EQ(Effects().landings, 1);
  // Counted over both drops, so the short one made no sound either.
  EXPECT_EQ(Count("Player_Land"), 1);
  Hold(false, false, true);
  Tick();
  EXPECT_EQ(Count("Player_Jump_Ground"), 1);
}

TEST_F(ControlSchemeTest, VictoryCelebratesAndAClearedSchemeIgnoresIt) {
  Scheme& scheme = Standing();
  project->GetGameSession()->SetVictoryGameOver();
  // No tick lies between the victory and these checks: the session tells its listeners at once.
  EXPECT_EQ(Animator().state, "Victory");
  EXPECT_TRUE(Effects().victory);
  EXPECT_EQ(Count("Player_Win"), 1);

  // Puts the session back so that a second victory can be raised.
  project->GetGameSession()->Reset(true);
  Scheme other("", *player->GetGameObject());
  other.InitGameSession(*project);
  // Destroy gives up the graphics, yet the victory below may still reach this scheme and must do
  // nothing.
  other.Destroy();
  EXPECT_EQ(other.GetGraphicsObject(), nullptr);
  project->GetGameSession()->SetVictoryGameOver();
  EXPECT_EQ(Count("Player_Win"), 1) << "the cleared scheme ignores the victory";
  // The scheme is a local that dies at the end of the test, so the session must not keep its
  // listener. The cast selects the address of the ControlScheme part, which can differ from that
  // of the whole object.
  project->GetGameSession()->RemoveListenersOf(static_cast<const DataType::ControlScheme*>(&other));
  (void)scheme;
}

}  // namespace
}  // namespace PlayerTest
