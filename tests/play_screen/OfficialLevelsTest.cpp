// A small official-level presentation scene: a door whose enter area fires
// once per visit, a guide who speaks two lines, a flag and a chest that play
// animation sequences, and a lift that moves between poses. The player is a
// physics body walked about on the manual clock; the world reports the
// trigger contacts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/support/FoundationFixture.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/SpeechBubble.h"
#include "play_screen/OfficialLevels/AnimationSequence.h"
#include "play_screen/OfficialLevels/EnterTriggerClient.h"
#include "play_screen/OfficialLevels/IterateAnimSequence.h"
#include "play_screen/OfficialLevels/SpeechBubbleClient.h"
#include "play_screen/OfficialLevels/SpeechBubbleService.h"
#include "play_screen/OfficialLevels/TransformSequence.h"
#include "play_screen/OfficialLevels/TriggerClient.h"
#include "shell/effects/UIAnimator.h"

namespace {

using namespace TambleEngine::GraphicalInterface::OfficialLevels;
using Platform::Engine::Clock;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vec3;
using Platform::Physics::BodyType;
using TambleEngine::GraphicalInterface::UIAnimator;

// One call to the bubble service as it arrived. `at` is the game clock's time, so a test can check
// when a line was spoken as well as which one.
struct SpokenLine {
  std::string text;
  double at;
  float lifetime;
};

// Takes the place of the scene's bubbles and writes to a vector the fixture owns. Install takes
// the service by unique_ptr and the test keeps no pointer to it, so the results have to live
// outside. That vector must outlive the installed service.
class RecordingBubbles final : public SpeechBubbleService {
public:
  explicit RecordingBubbles(std::vector<SpokenLine>& initialSpoken) : spoken(initialSpoken) {}
  void AddSpeechBubble(Transform&, const std::string& text, Platform::UI::SpeechBubbleStyle, float lifetime) override {
    spoken.push_back({text, Clock::Time(), lifetime});
  }

private:
  std::vector<SpokenLine>& spoken;
};

// Builds the player before each test and routes spoken lines into `spoken`. Tests place areas and
// clients around the player, move the body by setting its position, and step physics and the game
// clock separately: a physics step reports contacts, while a frame advances the clock.
class OfficialLevelsTest : public FoundationFixture {
protected:
  // Serves as both the physics step and the clock frame, so 50 frames make one second.
  static constexpr double frame = 0.02;

  void SetUp() override {
    FoundationFixture::SetUp();
    SpeechBubbleService::Install(std::make_unique<RecordingBubbles>(spoken));
    BuildPlayer();
  }

  void TearDown() override {
    // Uninstalled first, because the service writes to `spoken`, a member of this fixture that is
    // about to be destroyed.
    SpeechBubbleService::Install(nullptr);
    FoundationFixture::TearDown();
  }

  // The player's collider sits two levels below the object named "Player".
  void BuildPlayer() {
    SceneObject* player = Object("Player", nullptr, {});
    SceneObject* graphics = Object("Graphics", player, {});
    // At x -20 the body touches none of the areas the tests put at -10, 0 and 5 until a test moves
    // it.
    playerBody = Object("Body", graphics, {-20, 0, 0});
    auto& body = playerBody->AddComponent<Platform::Physics::Rigidbody2D>();
    body.SetType(BodyType::Dynamic);
    // Without this the dynamic body would fall a little in each physics step and drift off the
    // height the tests give it.
    body.SetGravityScale(0);
    playerBody->AddComponent<Platform::Physics::BoxCollider2D>().SetSize({0.5f, 0.5f});
  }

  // The position is local to the parent: "EnterArea" at {} under a door at x 5 lies at x 5 in the
  // world. With a null parent it is the world position.
  static SceneObject* Object(const std::string& name, SceneObject* parent, Vec3 position) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->AddComponent<Transform>().SetLocalPosition(position);
    return object;
  }

  // A 2 × 2 trigger area with its client.
  static TriggerClient& Area(const std::string& name, SceneObject* parent, Vec3 position) {
    SceneObject* area = Object(name, parent, position);
    area->AddComponent<Platform::Physics::Rigidbody2D>().SetType(BodyType::Static);
    auto& box = area->AddComponent<Platform::Physics::BoxCollider2D>();
    box.SetSize({2, 2});
    box.SetTrigger(true);
    // Added last, so the body and the trigger collider are already there when the client wakes.
    return area->AddComponent<TriggerClient>();
  }

  // Puts the player at x and lets the world report what changed.
  void WalkTo(float x) {
    // The body is placed, not moved along a path, so walking from 5 to 9 touches nothing in
    // between. Only the contacts at the new place differ from those at the old one.
    Transform::Of(*playerBody)->SetPosition({x, 0, 0});
    // A contact change found by the first step still gets a frame, another step and another frame
    // to take effect before the test looks.
    for (int i = 0; i < 2; ++i) {
      Platform::Physics::Rigidbody2D::Simulate(static_cast<float>(frame));
      Frames(1, frame);
    }
  }

  // Frames until the game clock reaches the time.
  static void RunUntil(double time) {
    while (Clock::Time() < time - 1e-9) Frames(1, frame);
  }

  // An animator with the sequence states, whose "Start" clip ends with the
  // finished event after 0.5 s, and the triggers A and B.
  static UIAnimator& SequenceAnimator(SceneObject& object) {
    auto controller = std::make_shared<Platform::UI::AnimatorController>();
    controller->parameters = {{.name = "A", .type = Platform::UI::AnimatorParameterType::Trigger, .defaultValue = 0},
                              {.name = "B", .type = Platform::UI::AnimatorParameterType::Trigger, .defaultValue = 0}};
    for (const char* name : {"StopGraphics", "Start", "Middle", "End", "AfterA", "AfterB"}) {
      Platform::UI::AnimatorState state{.name = name,
                                        .clip = {.name = name, .length = 0.5f, .loop = false, .events = {}}};
      // Of the six clips this alone raises the event. "Middle" has none, and the missing-event
      // test depends on that.
      if (std::string(name) == "Start") state.clip.events = {{0.5f, "SetAnimationFinished"}};
      controller->states.push_back(state);
    }
    // An empty `from` lets the transition leave whatever state is current: in the chest test B
    // fires while the animator is in "AfterA". No exit time is set, so the change need not wait
    // for the 0.5 s clip to end.
    controller->transitions = {{.from = "", .to = "AfterA", .conditions = {{.parameter = "A"}}, .exitTime = {}},
                               {.from = "", .to = "AfterB", .conditions = {{.parameter = "B"}}, .exitTime = {}}};
    return object.AddComponent<UIAnimator>(controller);
  }

  std::vector<SpokenLine> spoken;
  SceneObject* playerBody = nullptr;
};

// The door is given one area, and its client supplies the exit trigger itself. An enter puts the
// inner trigger on cooldown, and leaving the larger exit area lifts that, so small steps across
// the inner edge do not fire the door again.
TEST_F(OfficialLevelsTest, TheDoorFiresOncePerVisitAndLeavingTheLargerAreaRearmsIt) {
  SceneObject* door = Object("Door", nullptr, {5, 0, 0});
  TriggerClient& inner = Area("EnterArea", door, {});
  // The client looks for its area while it is being added, so the area must be built before it.
  auto& client = door->AddComponent<EnterTriggerClient>();
  ASSERT_EQ(client.OnEnterTrigger(), &inner);
  ASSERT_NE(client.OnExitTrigger(), nullptr);
  // The cooldown belongs to the enter side. The exit trigger goes without, as it has to notice the
  // leaving that re-arms the door.
  EXPECT_TRUE(inner.useCooldown);
  EXPECT_FALSE(client.OnExitTrigger()->useCooldown);
  // 1.5 times the 2-wide area gives 3, that is 1.5 to either side of x 5.
  EXPECT_EQ(Transform::Of(client.OnExitTrigger()->GetSceneObject())->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
  int enters = 0;
  client.SubscribeOnTriggerEnter2D([&enters](Platform::Physics::Collider2D*) { ++enters; });

  // The enter area spans x 4 to 6, the exit area 3.5 to 6.5; the player is 0.5 wide.
  WalkTo(5);
  EXPECT_EQ(enters, 1) << "walked in";
  // At 6.4 the player covers 6.15 to 6.65: past the enter area's edge at 6, but still over the
  // exit area's edge at 6.5.
  WalkTo(6.4f);
  WalkTo(5);
  EXPECT_EQ(enters, 1) << "out of the enter area but still in the exit area, and back in";
  WalkTo(9);
  WalkTo(5);
  EXPECT_EQ(enters, 2) << "left the larger area, which re-armed the enter";
  WalkTo(6.4f);
  // The player has not left the exit area here, so without this call the next walk in would leave
  // the count at 2.
  TriggerClient::RefreshAllCooldown();
  WalkTo(5);
  EXPECT_EQ(enters, 3) << "re-armed by the scene";
}

// With two areas below the door the client cannot tell which one to use, so it takes neither and
// logs an error instead of picking the first.
TEST_F(OfficialLevelsTest, MisplacedTriggerClientsAreReportedAndTheDoorDoesNothing) {
  SceneObject* door = Object("Door", nullptr, {5, 0, 0});
  Area("EnterArea", door, {});
  Area("OtherArea", door, {1, 0, 0});
  // Capture starts before the client is added, because the error is logged during that call.
  TestSupport::LogCapture log;
  auto& client = door->AddComponent<EnterTriggerClient>();
  EXPECT_EQ(client.OnEnterTrigger(), nullptr);
  EXPECT_TRUE(
      log.Contains(std::string(EnterTriggerClient::fullClassName) +
                       ": Didn't find exactly '1' TriggerClient under this object, make sure there is only one.",
                   TambleEngine::Debug::LogType::Error));
}

TEST_F(OfficialLevelsTest, OnlyThePlayerCountsAndTheDistanceWatchRunsOnceInRange) {
  TriggerClient& area = Area("Area", nullptr, {0, 0, 0});
  // The crate hangs two levels below its top object, just as the player's body does. A check on
  // depth alone would count it; what differs is the names.
  SceneObject* crate = Object("Crate", Object("Stack", Object("Pile", nullptr, {}), {}), {0, 0, 0});
  auto& crateBody = crate->AddComponent<Platform::Physics::Rigidbody2D>();
  crateBody.SetGravityScale(0);
  crate->AddComponent<Platform::Physics::BoxCollider2D>().SetSize({0.5f, 0.5f});
  int enters = 0;
  area.SubscribeOnTriggerEnter2D([&enters](Platform::Physics::Collider2D*) { ++enters; });
  // WalkTo is not used here because it would move the player into play; only the crate may touch
  // the area.
  for (int i = 0; i < 3; ++i) {
    Platform::Physics::Rigidbody2D::Simulate(static_cast<float>(frame));
    Frames(1, frame);
  }
  EXPECT_EQ(enters, 0) << "a crate is not the player";

  int near = 0;
  // The player is still 20 away from the area, far outside the distance of 3.
  area.SubscribeOnEnterDistance([&near] { ++near; }, *Transform::Of(*playerBody), 3);
  RunUntil(1);
  EXPECT_EQ(near, 0);
  Transform::Of(*playerBody)->SetPosition({2.5f, 0, 0});
  // The watch gets 0.12 s to notice the player at 2.5, so the test does not demand an answer in
  // the very next frame.
  Frames(6, frame);
  EXPECT_EQ(near, 1);
  // Nearer still, without having left the range: a watch that kept running would count again
  // during these ten frames.
  Transform::Of(*playerBody)->SetPosition({0, 0, 0});
  Frames(10, frame);
  EXPECT_EQ(near, 1) << "once";
}

// The lines last 3 s and 4 s and the cooldown adds 2 s, so after an enter at 0 the guide is ready
// again at 9 s. The visits at 2 and 8.5 fall before that, the one at 9.2 after it.
TEST_F(OfficialLevelsTest, TheGuideSpeaksItsLinesAndAgainOnlyAfterTheCooldown) {
  SceneObject* guide = Object("Guide", nullptr, {-10, 0, 0});
  guide->AddComponent<Platform::Physics::Rigidbody2D>().SetType(BodyType::Static);
  auto& box = guide->AddComponent<Platform::Physics::BoxCollider2D>();
  box.SetSize({2, 2});
  box.SetTrigger(true);
  guide->AddComponent<TriggerClient>();
  auto& speaker = guide->AddComponent<SpeechBubbleClient>();
  speaker.lines = {{"Hello!", Platform::UI::SpeechBubbleStyle::Normal, 3},
                   {"Jump over the gap.", Platform::UI::SpeechBubbleStyle::Serious, 4}};
  EXPECT_EQ(speaker.cooldownDuration, 2);
  // Walks in (at once: the world's clock is still at 0), out, and in again
  // at the times given.
  const auto visit = [&](double at) {
    RunUntil(at);
    Transform::Of(*playerBody)->SetPosition({-10, 0, 0});
    // This step reports the enter and the one below reports the leaving, so the next visit is a
    // fresh enter. Neither advances the game clock.
    Platform::Physics::Rigidbody2D::Simulate(static_cast<float>(frame));
    Transform::Of(*playerBody)->SetPosition({-20, 0, 0});
    Platform::Physics::Rigidbody2D::Simulate(static_cast<float>(frame));
  };
  visit(0);
  // No frame has run since the enter, so the first line is spoken within the trigger call itself.
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].text, "Hello!");
  EXPECT_EQ(spoken[0].lifetime, 3);
  visit(2);
  RunUntil(3.1);
  ASSERT_EQ(spoken.size(), 2u) << "an enter during the lines does nothing";
  EXPECT_EQ(spoken[1].text, "Jump over the gap.");
  // The second line follows when the first one's 3 s are over; the tolerance is one 0.02 s frame
  // plus a little rounding.
  EXPECT_NEAR(spoken[1].at, 3, 0.021);
  visit(8.5);
  RunUntil(8.9);
  EXPECT_EQ(spoken.size(), 2u) << "7 s of lines plus not yet 2 s";
  visit(9.2);
  EXPECT_EQ(spoken.size(), 3u);
}

TEST_F(OfficialLevelsTest, WithoutAnotherServiceTheLinesShowInTheScenesSpeechBubbles) {
  // Takes out the recorder that SetUp installed, so the lines fall back to the manager in the
  // scene.
  SpeechBubbleService::Install(nullptr);
  auto& bubbles = Object("Bubbles", nullptr, {})->AddComponent<Platform::UI::SpeechBubbleManager>();
  SceneObject* guide = Object("Guide", nullptr, {-20, 0, 0});
  auto& box = guide->AddComponent<Platform::Physics::BoxCollider2D>();
  box.SetSize({2, 2});
  box.SetTrigger(true);
  guide->AddComponent<Platform::Physics::Rigidbody2D>().SetType(BodyType::Static);
  guide->AddComponent<TriggerClient>();
  guide->AddComponent<SpeechBubbleClient>().lines = {{"Welcome!", Platform::UI::SpeechBubbleStyle::Thought, 1}};
  // The contact is handed to the client directly, so no physics step is needed.
  guide->GetComponent<TriggerClient>()->OnTriggerEnter2D(*playerBody->GetComponent<Platform::Physics::BoxCollider2D>());
  EXPECT_EQ(bubbles.Count(), 1u);
  RunUntil(1.2);
  EXPECT_EQ(bubbles.Count(), 0u) << "gone after its time";
}

TEST_F(OfficialLevelsTest, AGuideWithoutATriggerClientIsReported) {
  TestSupport::LogCapture log;
  Object("Guide", nullptr, {})->AddComponent<SpeechBubbleClient>();
  EXPECT_TRUE(log.Contains(std::string(SpeechBubbleClient::fullClassName) + ".Awake: Trigger Client not assigned.",
                           TambleEngine::Debug::LogType::Error));
}

// The end event runs the action passed to the play call. When the event does not come, the action
// stays pending, and a late SetAnimationFinished still runs it.
TEST_F(OfficialLevelsTest, AFlagSequenceRunsItsActionAtTheEndEventAndAMissingEventIsReportedOnce) {
  SceneObject* flag = Object("Flag", nullptr, {});
  Transform::Of(*flag)->SetLocalScale({2, 2, 1});
  UIAnimator& animator = SequenceAnimator(*flag);
  auto& sequence = flag->AddComponent<AnimationSequence>();
  int done = 0;
  sequence.PlayStartSequence([&done] { ++done; });
  EXPECT_EQ(animator.Get().CurrentState(), "Start");
  // Changed while the start sequence plays, so that the middle sequence has a pose to undo.
  Transform::Of(*flag)->SetLocalScale({3, 3, 1});
  RunUntil(0.6);
  EXPECT_EQ(done, 1) << "the clip's end event";

  // A state whose clip raises no end event keeps the sequence waiting; past
  // 20 s that is said once, as a warning.
  TestSupport::LogCapture log;
  sequence.PlayMiddleSequence([&done] { ++done; });
  EXPECT_EQ(Transform::Of(*flag)->LocalScale(), (Vec3{2, 2, 1})) << "back to the remembered pose";
  // The wait began at about 0.6 s and passes 20 s at about 20.6, which leaves over 4 s in which a
  // repeated warning would show.
  RunUntil(25);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Warning), 1u);
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 0u);
  sequence.SetAnimationFinished();
  Frames(1, frame);
  EXPECT_EQ(done, 2);
}

// While triggers remain, a finished animation fires the next one; when none is left, it runs the
// action. Here the first finish leads to A, the second to B and the third to the action. The
// triggers are used up across plays, so the later play needs just one finish.
TEST_F(OfficialLevelsTest, TheChestFiresItsTriggersInTurnThenRunsEachPlaysAction) {
  SceneObject* chest = Object("Chest", nullptr, {});
  UIAnimator& animator = SequenceAnimator(*chest);
  auto& sequence = chest->AddComponent<IterateAnimSequence>();
  sequence.triggerToPlay = {"A", "B"};
  std::vector<std::string> done;
  sequence.PlayMiddleSequence([&done] { done.push_back("first"); });
  sequence.SetAnimationFinished();
  // The animator needs a frame to act on the trigger that was just set.
  Frames(1, frame);
  EXPECT_EQ(animator.Get().CurrentState(), "AfterA");
  sequence.SetAnimationFinished();
  Frames(1, frame);
  EXPECT_EQ(animator.Get().CurrentState(), "AfterB");
  EXPECT_TRUE(done.empty());
  sequence.SetAnimationFinished();
  sequence.SetAnimationFinished();
  EXPECT_EQ(done, (std::vector<std::string>{"first"})) << "once";

  sequence.PlayMiddleSequence([&done] { done.push_back("later"); });
  sequence.SetAnimationFinished();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "later"})) << "no triggers left";
}

TEST_F(OfficialLevelsTest, TheLiftMovesOverItsTimeAndEndsExactlyOnItsPose) {
  SceneObject* lift = Object("Lift", nullptr, {1, 1, 0});
  auto& sequence = lift->AddComponent<TransformSequence>();
  sequence.sequences = {{.position = {5, 3, 0}, .rotation = {0, 0, 90}, .scale = {2, 0.5f, 1}, .time = 2}};
  EXPECT_EQ(sequence.GetCount(), 1);
  sequence.Play(0);
  RunUntil(1);
  // About 1.02 s of the 2 s have passed: x is near 1 + 4 × 0.51 = 3.04 and the angle near 45.9,
  // both within the tolerances below.
  Frames(1, frame);
  const Transform& transform = *Transform::Of(*lift);
  EXPECT_NEAR(transform.LocalPosition().x, 3, 0.05f) << "half way after 1 s";
  EXPECT_NEAR(transform.LocalEulerAngles().z, 45, 1);
  EXPECT_TRUE(sequence.IsMoving());
  RunUntil(2.2);
  EXPECT_FALSE(sequence.IsMoving());
  // Compared exactly, so the move has to set the final pose itself and not stop at its last
  // interpolated step.
  EXPECT_EQ(transform.LocalPosition(), (Vec3{5, 3, 0}));
  EXPECT_EQ(transform.LocalEulerAngles(), (Vec3{0, 0, 90}));
  EXPECT_EQ(transform.LocalScale(), (Vec3{2, 0.5f, 1}));

  TestSupport::LogCapture log;
  // There is one sequence, so 0 is the sole valid index. Too high and negative are both refused,
  // with one error apiece.
  sequence.Play(5);
  sequence.Play(-1);
  EXPECT_TRUE(log.Contains(std::string(TransformSequence::fullClassName) + ": Invalid sequence: 5.",
                           TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 2u);
}

}  // namespace
