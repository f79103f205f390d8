// The drawn character in a headless play of the shipped level FirstSteps
// with its input script: what its animator is told, and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level/support/TestProject.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Animator.h"
#include "play_screen/Character/CharacterPlatformerAnimController.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"
#include "simulation/Runner/LevelRunner.h"
#include "simulation/support/ShippedAssetsFixture.h"

namespace {

using namespace TambleEngine;
using GraphicalInterface::CharacterPlatformerAnimController;
using Play::Simulation::InputScript;
using Play::Simulation::LevelRunner;

// What the animator shows, noted whenever it changes: "Walk" and "Grounded"
// with their values, and each state entered.
struct Moment {
  std::string what;
  double at;
  friend bool operator==(const Moment&, const Moment&) = default;
};

class AnimatorRecorder final : public Platform::Engine::Component {
public:
  static std::vector<Moment>* moments;

  void Sample() {
    const auto* controller = GetComponent<CharacterPlatformerAnimController>();
    const Platform::UI::Animator* animator = controller != nullptr ? controller->Animator() : nullptr;
    if (animator == nullptr || moments == nullptr) return;
    // A character taken again from the pool notes a new play from its start.
    if (moments != notedIn) {
      walk = grounded = -1;
      state.clear();
    }
    notedIn = moments;
    const double at = std::round(Platform::Engine::Clock::Time() * 1000) / 1000;
    Note("Walk", animator->GetBool("Walk"), walk, at);
    Note("Grounded", animator->GetBool("Grounded"), grounded, at);
    if (animator->CurrentState() != state) {
      state = animator->CurrentState();
      moments->push_back({state, at});
    }
  }

protected:
  void LateUpdate() override { Sample(); }

private:
  static void Note(const char* name, bool value, int& last, double at) {
    if (last == static_cast<int>(value)) return;
    last = static_cast<int>(value);
    moments->push_back({std::string(name) + (value ? " on" : " off"), at});
  }

  const std::vector<Moment>* notedIn = nullptr;
  int walk = -1;
  int grounded = -1;
  std::string state;
};

std::vector<Moment>* AnimatorRecorder::moments = nullptr;

class CharacterPlayTest : public ShippedAssetsFixture {
protected:
  void SetUp() override {
    ShippedAssetsFixture::SetUp();
    Platform::Engine::Templates::Register(std::string(Play::Control::CharacterGraphicsTemplate::path),
                                          [](Platform::Engine::SceneObject& root) {
                                            GraphicalInterface::CharacterPlatformerGraphics::Build(root);
                                            root.AddComponent<AnimatorRecorder>();
                                          });
  }
  void TearDown() override {
    AnimatorRecorder::moments = nullptr;
    Play::Control::CharacterGraphicsTemplate::Register();
    ShippedAssetsFixture::TearDown();
  }

  // Plays FirstSteps with its input script and notes what the animator showed.
  std::vector<Moment> Play(LevelRunner::Report& report) {
    std::vector<Moment> moments;
    AnimatorRecorder::moments = &moments;
    LevelTest::TestProject project(Read(Levels() / "FirstSteps_json.txt"), ReadBinary("FirstSteps"));
    project.InitializeResources();
    InputScript input = InputScript::Load((Levels() / "FirstSteps_input.json").string());
    const double start = Platform::Engine::Clock::Time();
    report = LevelRunner::Play(project, 10, std::move(input));
    // The run stops on the tick of the victory, before another frame.
    for (auto* recorder : Platform::Engine::World::FindComponents<AnimatorRecorder>()) recorder->Sample();
    project.Destroy();
    AnimatorRecorder::moments = nullptr;
    for (Moment& moment : moments) moment.at = std::round((moment.at - start) * 1000) / 1000;
    return moments;
  }

  static std::vector<double> Times(const std::vector<Moment>& moments, const std::string& what) {
    std::vector<double> times;
    for (const Moment& moment : moments) {
      if (moment.what == what) times.push_back(moment.at);
    }
    return times;
  }
};

TEST_F(CharacterPlayTest, TheAnimatorHearsWalkJumpGroundedAndVictoryWhenTheInputSaysTheSameOnEveryRun) {
  LevelRunner::Report report;
  const std::vector<Moment> moments = Play(report);
  ASSERT_EQ(report.outcome, "victory") << report.ToJson();
  std::string seen;
  for (const Moment& moment : moments) seen += moment.what + "@" + std::to_string(moment.at) + " ";

  // Right is held from the start.
  const std::vector<double> walks = Times(moments, "Walk on");
  ASSERT_FALSE(walks.empty()) << seen;
  EXPECT_LE(walks.front(), 0.1) << seen;
  // Jump is pressed at 0.75 s and 2.3 s: each time the jump state comes
  // within the anticipation and a frame, the ground is left, and met again.
  const std::vector<double> jumps = Times(moments, "Jump");
  ASSERT_EQ(jumps.size(), 2u) << seen;
  EXPECT_GE(jumps[0], 0.75);
  EXPECT_LE(jumps[0], 0.9) << seen;
  EXPECT_GE(jumps[1], 2.3);
  EXPECT_LE(jumps[1], 2.45) << seen;
  const std::vector<double> offGround = Times(moments, "Grounded off");
  const std::vector<double> onGround = Times(moments, "Grounded on");
  for (double jump : jumps) {
    EXPECT_TRUE(
        std::any_of(offGround.begin(), offGround.end(), [&](double t) { return t >= jump - 0.1 && t < jump + 0.3; }))
        << jump << ": " << seen;
    EXPECT_TRUE(std::any_of(onGround.begin(), onGround.end(), [&](double t) { return t > jump + 0.1; }))
        << jump << ": " << seen;
  }
  // The win comes last.
  ASSERT_EQ(moments.back().what, "Victory") << seen;
  EXPECT_NEAR(moments.back().at, report.gameTime, 0.05) << seen;

  LevelRunner::Report again;
  EXPECT_EQ(Play(again), moments);
  EXPECT_EQ(again.ticks, report.ticks);
}

}  // namespace
