/*
 * Drives an Animator by hand with fixed time steps and checks the state it is in and the events it
 * reports. LoadingScreen builds the controller most of the tests share in form, each test making
 * its own copy, and Recorder collects the event names as the animator calls its listener.
 * Parameters set between steps take effect in the next Update, which picks the transition and
 * advances the clip. A clip that reaches its end reports its last event in that same Update and
 * leaves the state in the following one, so the tests often need one more step, even of zero
 * length.
 */
#include "platform/ui/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::UI;
using Mode = AnimatorCondition::Mode;

namespace {

// A loading screen's enter and exit, and a hand hint's gestures, as data.
std::shared_ptr<const AnimatorController> LoadingScreen() {
  // Filled through a non-const pointer and handed out as const, so an animator cannot change the
  // data it plays.
  auto controller = std::make_shared<AnimatorController>();
  // Only JumpSpeedMult declares a starting value: 1 leaves the speed of the clip as it is until a
  // test sets another.
  controller->parameters = {{"Load", AnimatorParameterType::Bool},
                            {"Stop", AnimatorParameterType::Bool},
                            {"Click", AnimatorParameterType::Trigger},
                            {"STATE", AnimatorParameterType::Int},
                            {"JumpSpeedMult", AnimatorParameterType::Float, 1.0f}};
  // Hidden comes first, and a new animator starts in it without a call to Play. An event time
  // equal to the clip's length, such as 0.5 in Enter, fires as the clip completes.
  controller->states = {
      {.name = "Hidden", .clip = {.name = "hidden"}},
      {.name = "Enter", .clip = {.name = "enter", .length = 0.5f, .events = {{0.5f, "FinishLoadAnimation"}}}},
      {.name = "Shown", .clip = {.name = "shown", .length = 1.0f, .loop = true, .events = {{0.0f, "LoopStart"}}}},
      {.name = "Exit", .clip = {.name = "exit", .length = 0.4f, .events = {{0.4f, "FinishStopAnimation"}}}},
      {.name = "Click", .clip = {.name = "click", .length = 0.3f}},
      {.name = "Jump",
       .clip = {.name = "jump", .length = 1.0f, .events = {{1.0f, "Landed"}}},
       .speedParameter = "JumpSpeedMult"},
      {.name = "Open", .clip = {.name = "open", .length = 0.2f}},
  };
  // Each entry gives the source state, the target, the conditions and an exit time. An empty
  // source stands for any state, and several conditions must hold together. An exit time of 1.0
  // waits until the clip has played through once; nullopt lets the transition go as soon as its
  // conditions hold.
  controller->transitions = {
      {"", "Click", {{"Click", Mode::If}}, std::nullopt},
      {"", "Open", {{"STATE", Mode::Equals, 1}}, std::nullopt},
      {"Hidden", "Enter", {{"Load", Mode::If}, {"Stop", Mode::IfNot}}, std::nullopt},
      {"Enter", "Shown", {}, 1.0f},
      {"Shown", "Exit", {{"Stop", Mode::If}}, std::nullopt},
      {"Exit", "Hidden", {}, 1.0f},
      {"Click", "Shown", {}, 1.0f},
  };
  return controller;
}

struct Recorder {
  // The listener keeps the address of this recorder, so a copy would not receive events, and the
  // animator must not be updated once the recorder is gone. The tests declare it right after the
  // animator and let both end together.
  explicit Recorder(Animator& animator) {
    animator.AddEventListener([this](const AnimationEvent& e) { events.push_back(e.function); });
  }
  std::vector<std::string> events;
};

TEST(Animator, EventFiresOnceWhenTheClipHasPlayedThrough) {
  Animator animator(LoadingScreen());
  Recorder recorder(animator);
  EXPECT_EQ(animator.CurrentState(), "Hidden");
  ASSERT_TRUE(animator.SetBool("Load", true));
  animator.Update(0.2f);  // takes the transition, then 0.2 s of the enter clip
  EXPECT_EQ(animator.CurrentState(), "Enter");
  animator.Update(0.2f);
  // 0.4 s into a clip of 0.5 s: the end event is not due yet.
  EXPECT_TRUE(recorder.events.empty());
  animator.Update(0.2f);  // 0.6 s: past the clip's 0.5 s length
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"FinishLoadAnimation"}));
  animator.Update(0.2f);  // on to the looping state, whose start event fires
  EXPECT_EQ(animator.CurrentState(), "Shown");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"FinishLoadAnimation", "LoopStart"}));
}

TEST(Animator, EventTimesFollowSpeedAndTheSpeedParameter) {
  struct Case {
    const char* name;
    float animatorSpeed;
    float multiplier;
    // The 1 s clip advances by 0.1 x animatorSpeed x multiplier a frame: 0.1 takes 10 frames, 0.2
    // takes 5 and 0.25 takes 4.
    int framesOfTenth;  // frames of 0.1 s until "Landed"
  };
  const Case cases[] = {
      {"normal", 1.0f, 1.0f, 10},
      {"double speed", 2.0f, 1.0f, 5},
      {"jump multiplier", 1.0f, 2.5f, 4},
  };
  for (const Case& c : cases) {
    Animator animator(LoadingScreen());
    Recorder recorder(animator);
    animator.SetSpeed(c.animatorSpeed);
    animator.SetFloat("JumpSpeedMult", c.multiplier);
    ASSERT_TRUE(animator.Play("Jump"));
    int frames = 0;
    // The limit of 100 ends the loop if the event never comes; the frame count then fails the
    // check below.
    while (recorder.events.empty() && frames < 100) {
      animator.Update(0.1f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesOfTenth) << c.name;
    EXPECT_EQ(recorder.events.size(), 1u) << c.name;
  }
}

TEST(Animator, DisabledAnimatorHoldsItsState) {
  Animator animator(LoadingScreen());
  Recorder recorder(animator);
  animator.Play("Exit");
  animator.SetEnabled(false);
  // Longer than the 0.4 s exit clip, so an animator that still ran would have reported its event.
  animator.Update(1.0f);
  EXPECT_EQ(animator.StateTime(), 0.0f);
  EXPECT_TRUE(recorder.events.empty());
  animator.SetEnabled(true);
  // Exactly the length of the clip, which is enough for an event at its end.
  animator.Update(0.4f);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"FinishStopAnimation"}));
  // The clip was already complete; this short step is there to take the transition to Hidden.
  animator.Update(0.01f);
  EXPECT_EQ(animator.CurrentState(), "Hidden");
}

TEST(Animator, TransitionConditions) {
  Animator animator(LoadingScreen());
  animator.SetBool("Load", true);
  animator.SetBool("Stop", true);  // "Load" without "Stop" only
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Hidden");

  // A trigger waits until a transition uses it, then is consumed.
  EXPECT_TRUE(animator.SetTrigger("Click"));
  // GetBool also reads a trigger, and is true while the trigger is waiting.
  EXPECT_TRUE(animator.GetBool("Click"));
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Click");
  EXPECT_FALSE(animator.GetBool("Click"));
  animator.Update(0.3f);
  // No time passes, but the transition at the end of the clip is still taken, and Shown starts
  // without being advanced.
  animator.Update(0.0f);
  EXPECT_EQ(animator.CurrentState(), "Shown");
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Exit");  // "Stop" is still true

  // An integer state parameter, from any state.
  animator.SetInteger("STATE", 1);
  // Leaves Exit after a fraction of its 0.4 s clip: a transition from any state does not wait for
  // the clip.
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Open");
  // STATE is still 1, so the condition still holds while the animator is already in Open.
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Open");  // no restart of itself
}

TEST(Animator, ParametersByNameAndType) {
  Animator animator(LoadingScreen());
  EXPECT_FALSE(animator.SetBool("Missing", true));
  EXPECT_FALSE(animator.SetTrigger("Load"));  // a bool, not a trigger
  EXPECT_FALSE(animator.SetFloat("STATE", 2.0f));
  EXPECT_TRUE(animator.SetInteger("STATE", 3));
  EXPECT_EQ(animator.GetInteger("STATE"), 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("JumpSpeedMult"), 1.0f);  // the declared default
  EXPECT_TRUE(animator.HasParameter("Click", AnimatorParameterType::Trigger));
  // HasParameter tells a trigger from a bool, although GetBool reads both.
  EXPECT_FALSE(animator.HasParameter("Click", AnimatorParameterType::Bool));
  EXPECT_FALSE(animator.Play("NoSuchState"));
  // A Play that fails leaves the current state alone.
  EXPECT_EQ(animator.CurrentState(), "Hidden");
}

TEST(Animator, LoopingClipFiresEachLoopAndALongFrameIsBounded) {
  Animator animator(LoadingScreen());
  Recorder recorder(animator);
  animator.Play("Shown");
  // 0.125 is exact in binary, so the steps add up to whole seconds without drift and the loop
  // starts fall cleanly on a step.
  for (int i = 0; i < 20; ++i) animator.Update(0.125f);  // 2.5 s: loops start at 0, 1 and 2
  EXPECT_EQ(recorder.events.size(), 3u);
  recorder.events.clear();
  // The clip loops every second, so without a bound this one step would report about 1000 events.
  // The two limits below pin the bound at 16 loops, give or take the event at its edge.
  animator.Update(1000.0f);
  EXPECT_LE(recorder.events.size(), 17u);
  EXPECT_GE(recorder.events.size(), 16u);
}

TEST(Animator, AnEventThatSwitchesStateEndsTheOldClipsEvents) {
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {
      {.name = "A", .clip = {.name = "a", .length = 1.0f, .events = {{0.2f, "first"}, {0.4f, "second"}}}},
      {.name = "B", .clip = {.name = "b", .length = 1.0f}}};
  Animator animator(controller);
  Recorder recorder(animator);
  animator.AddEventListener([&](const AnimationEvent& e) {
    // Calls Play from inside a listener, so the state changes while Update is still working
    // through the events of A.
    if (e.function == "first") animator.Play("B");
  });
  // One step passes both 0.2 s and 0.4 s. "second" is due within it too, and is dropped because A
  // has been left by then.
  animator.Update(0.5f);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"first"}));
  EXPECT_EQ(animator.CurrentState(), "B");
}

}  // namespace
