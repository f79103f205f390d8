// The routine services of the UI utility: delayed and per-frame calls, the
// safe wrapper and its budget, the cancellation of the utility host's
// routines by a scene load, the end-of-frame work queue and the typewriter.
#include <gtest/gtest.h>

#include <string>

#include "foundation/PersistentRoutineHost.h"
#include "foundation/SceneRoutineHost.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/SceneManager.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/utility/UtilityHosts.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using namespace Platform::Engine;
using TambleEngine::Debug;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using Coroutine = Utility::Coroutine;

// Starts routines and actions that write to counters and journals, then reads these back between
// frames that the test advances itself. A routine without a budget takes its first step inside the
// start call and one more in each later frame, so its expected count is one plus the frames run.
// SetUp initialises the Utility after the base fixture, because Invoke refuses calls before that.
// The routines hold references to locals of the test, so a counter has to outlive the routine that
// writes it.
class UtilityRoutinesTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
  }
};

// Records the step before a possible throw, so `ran` names the step that failed. Steps count from
// 1, which makes a throwAt of 0 mean that none throws.
Routine Steps(int& ran, int throwAt, int count) {
  for (int step = 1; step <= count; ++step) {
    ran = step;
    if (step == throwAt) throw std::runtime_error("step " + std::to_string(step) + " failed");
    co_await NextFrame();
  }
}

// Each step takes `seconds` of real time.
Routine SlowSteps(int& ran, int count, double seconds) {
  for (int step = 1; step <= count; ++step) {
    // The clock is moved by hand before the routine suspends, so the step has a fixed cost on that
    // clock however fast the machine is.
    Clock::AdvanceManual(seconds);
    ran = step;
    co_await NextFrame();
  }
}

TEST_F(UtilityRoutinesTest, InvokeByFramesRunsAfterThatManyFramesAndWithNoneInsideTheCall) {
  for (const int frames : {0, 1, 3}) {
    int ran = 0;
    // With 0 frames the action runs before Invoke returns. With 3 it is still pending after two
    // frames and runs in the third.
    Coroutine::Invoke([&ran] { ++ran; }, frames);
    EXPECT_EQ(ran, frames == 0 ? 1 : 0) << frames;
    if (frames > 0) {
      Frames(frames - 1);
      EXPECT_EQ(ran, 0) << frames;
      Frames(1);
      EXPECT_EQ(ran, 1) << frames;
    }
  }
}

TEST_F(UtilityRoutinesTest, InvokeBeforeTheUtilityIsInitialisedIsRefused) {
  // Undoes the initialisation from SetUp. The call below asks for 0 frames, so an accepted action
  // would have run at once and shown in `ran`.
  Utility::ResetForTests();
  TestSupport::LogCapture log;
  int ran = 0;
  EXPECT_FALSE(Coroutine::Invoke([&ran] { ++ran; }, 0));
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.Utility: Tried invoking method before this was initialized.",
                           Debug::LogType::Error));
}

TEST_F(UtilityRoutinesTest, ADelayedCallOnTheUtilityHostDiesWithASceneLoadWhilePersistentRoutinesGoOn) {
  SceneManager::RegisterScene(7, "Other", {});
  int delayed = 0, persistent = 0;
  Coroutine::Invoke([&delayed] { ++delayed; }, 2.0f);
  // The counter comes in as a parameter and not as a capture: a coroutine's frame keeps its
  // parameters, while captures live in the lambda object and would be lost with it.
  const auto counter = [](int& ticks) -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  Coroutine::SafeStartCoroutine(counter(persistent), true);
  // This is 1 s of the 2 s delay. The 100 frames after the load add 2 s more, so the action would
  // be overdue if its routine had survived.
  Frames(50, 0.02);
  SceneManager::LoadScene(7);
  Frames(100, 0.02);
  EXPECT_EQ(delayed, 0);
  // One step in the start call, 50 before the load and 100 after it.
  EXPECT_EQ(persistent, 151);

  // The host takes new calls after the load: 101 frames are 2.02 s, just past the delay.
  Coroutine::Invoke([&delayed] { ++delayed; }, 2.0f);
  Frames(101, 0.02);
  EXPECT_EQ(delayed, 1);
}

TEST_F(UtilityRoutinesTest, ARoutineThatThrowsAtItsThirdStepGivesOneFatalReportAndNeverRunsItsFourth) {
  TestSupport::LogCapture log;
  int ran = 0;
  const RoutineHandle handle = Coroutine::SafeStartCoroutine(Steps(ran, 3, 5), false);
  // Step 1 ran in the start call, step 2 runs in the first frame and step 3 throws in the second.
  // The three frames left would show a fourth step if the routine went on.
  Frames(5);
  EXPECT_EQ(ran, 3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(dialogs_->CreatedCount(), 1);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "step 3 failed");
}

TEST_F(UtilityRoutinesTest, AfterAFatalErrorSafeRoutinesStopButNextUpdateActionsAndCallbacksGoOn) {
  int ran = 0, nextUpdate = 0, perFrame = 0;
  Coroutine::SafeStartCoroutine(Steps(ran, 0, 10), true);
  // Kept in a variable because the same delegate is handed to UnregisterUpdate below.
  const Utility::ActionDelegate tick = [&perFrame] { ++perFrame; };
  Coroutine::RegisterUpdate(tick);
  const std::runtime_error failure("broken");
  // Raised between the first step of `ran` and its second, so the count stays at 1. The two calls
  // that follow are made when the fatal error already stands: the next-update action is still
  // accepted, while the single-frame routine does not even take its first step.
  ErrorExceptionInterface::DoException(failure, true);
  Coroutine::InvokeInNextUpdate([&nextUpdate] { ++nextUpdate; });
  int single = 0;
  Coroutine::ExecuteIEnumeratorSingleFrame(Steps(single, 0, 3));
  Frames(3);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(single, 0);
  EXPECT_EQ(nextUpdate, 1);
  EXPECT_EQ(perFrame, 3);
  Coroutine::UnregisterUpdate(tick);
  Frames(1);
  EXPECT_EQ(perFrame, 3);
}

TEST_F(UtilityRoutinesTest, ANextUpdateActionAddedByAnotherRunsInTheSamePass) {
  Journal order;
  Coroutine::InvokeInNextUpdate([&order] {
    order.push_back("first");
    // Joins the back of the queue while the queue is being worked through, so it runs after
    // "second" but in the same frame. The second frame then shows that no action is run twice.
    Coroutine::InvokeInNextUpdate([&order] { order.push_back("added"); });
  });
  Coroutine::InvokeInNextUpdate([&order] { order.push_back("second"); });
  Frames(1);
  EXPECT_EQ(order, (Journal{"first", "second", "added"}));
  Frames(1);
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(UtilityRoutinesTest, BudgetedRoutinesRunAsManyStepsPerFrameAsFitInATenthOfASecond) {
  int quick = 0;
  Coroutine::SafeStartCoroutine(Steps(quick, 0, 1000), true, true);
  EXPECT_EQ(quick, 1000);  // steps that take no time all run at once

  Frames(1);  // a frame of its own: the budget is shared by all budgeted routines of a frame
  int slow = 0;
  // The twelve steps of 0.04 s need the start call and two frames, at four steps each. Without the
  // budget there would be one step in each.
  Coroutine::SafeStartCoroutine(SlowSteps(slow, 12, 0.04), true, true);
  EXPECT_EQ(slow, 4);  // the fourth step passes the budget
  Frames(1);
  EXPECT_EQ(slow, 8);
  Frames(1);
  EXPECT_EQ(slow, 12);

  int unbudgeted = 0;
  // With the last argument false, even steps that take no time are held to one per frame: one at
  // the start and two in the frames.
  Coroutine::SafeStartCoroutine(Steps(unbudgeted, 0, 5), true, false);
  Frames(2);
  EXPECT_EQ(unbudgeted, 3);
}

TEST_F(UtilityRoutinesTest, TheWorkQueueRunsAtTheEndOfTheFrameWithinItsBudgetAndAtLeastOneActionPerFrame) {
  Utility::Application::SetTargetFrameRate(60);
  Journal ran;
  for (int i = 0; i < 10; ++i) Coroutine::Request::Enqueue([&ran, i] { ran.push_back(std::to_string(i)); }, false);
  // The true puts this action ahead of the ten already waiting.
  Coroutine::Request::Enqueue([&ran] { ran.push_back("first"); }, true);
  EXPECT_TRUE(ran.empty());
  // Frames already longer than the budget: one action each.
  Frames(1, 1.0 / 60.0);
  EXPECT_EQ(ran, (Journal{"first"}));
  // Three more frames bring "0", "1" and "2", which leaves seven actions for the short frame
  // below.
  Frames(3, 1.0 / 60.0);
  EXPECT_EQ(ran.size(), 4u);
  // Short frames leave room for everything.
  Frames(1, 0.002);
  EXPECT_EQ(ran.size(), 11u);
  EXPECT_EQ(ran.back(), "9");
  // The queue is empty here but still counts as working. It stops doing so only after a further
  // idle time, which the 400 frames (about 6.7 s) cover.
  EXPECT_TRUE(Coroutine::Request::IsWorking());
  Frames(400, 1.0 / 60.0);
  EXPECT_FALSE(Coroutine::Request::IsWorking());
}

TEST_F(UtilityRoutinesTest, TheTypewriterShowsOneCharacterPerTimeSliceAndATagWithItsTextAtOnce) {
  const struct {
    std::string text;
    bool richText;
    // A frame has room for two letters. In rich text a tag pair with its content takes one
    // letter's time, so "a" and "<b>bold</b>" fit in the first frame. Without rich text the
    // brackets are plain letters. A <br> needs no closing tag, and "é" counts as one letter though
    // it is two bytes in UTF-8.
    Journal shown;  // after the start, then after each frame of 0.02 s at 0.01 s per letter
  } cases[] = {
      {"abcde", false, {"", "ab", "abcd", "abcde"}},
      {"a<b>bold</b>c", true, {"", "a<b>bold</b>", "a<b>bold</b>c"}},
      {"a<b>bold</b>c", false, {"", "a<", "a<b>", "a<b>bo"}},
      {"x<br>y", true, {"", "x<br>", "x<br>y"}},
      {"é!", false, {"", "é!"}},
  };
  for (const auto& c : cases) {
    Frames(1, 0.02);  // the first step counts the frame time read then
    Journal shown;
    const auto label = [&shown](const std::string& text) {
      // Keeps changes only, so a text set again unchanged adds no entry.
      if (shown.empty() || shown.back() != text) shown.push_back(text);
    };
    const RoutineHandle typing =
        Coroutine::SafeStartCoroutine(Coroutine::DisplayTextContinuouslyIE(c.text, 0.01f, label, c.richText), false);
    for (std::size_t i = 1; i < c.shown.size(); ++i) Frames(1, 0.02);
    // The case with tags as plain text is cut off in mid-typing, and its routine would go on
    // writing into `shown` after this pass has destroyed it.
    typing.Stop();
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

TEST_F(UtilityRoutinesTest, TheTypewriterReportsATagLeftOpenAndStopsAtTheEnd) {
  TestSupport::LogCapture log;
  std::string shown;
  const RoutineHandle handle = Coroutine::SafeStartCoroutine(
      Coroutine::DisplayTextContinuouslyIE("ok<b>never closed", 0.01f, [&shown](const std::string& text) { shown = text; }, true),
      false);
  // "o" and "k" take one slice each. The open tag has no end to wait for, so the rest appears
  // whole, the error is logged and the routine ends.
  Frames(5, 0.02);
  EXPECT_EQ(shown, "ok<b>never closed");
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.Contains(
      "TambleEngine.GraphicalInterface.Utility: Rich text was invalid, make sure all opening and closing brackets match.",
      Debug::LogType::Error));
}

TEST_F(UtilityRoutinesTest, TheFoundationsRunLongRoutinesRunOnThePersistentHost) {
  int ticks = 0;
  const auto forever = [](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await NextFrame();
    }
  };
  const RoutineHandle onHost = TambleEngine::PersistentRoutineHost::Start(forever(ticks));
  Frames(2);
  EXPECT_EQ(ticks, 3);
  // Stopping the Utility's own persistent host ends the routine, which shows that the foundation's
  // Start put it there.
  Utility::PersistentHost()->StopAllRoutines();
  EXPECT_FALSE(onHost.IsRunning());
}

TEST_F(UtilityRoutinesTest, TheLowerLayersSceneRoutinesAreSafeAndEndWithASceneLoad) {
  SceneManager::RegisterScene(7, "Other", {});
  int ended = 0;
  // A thousand steps cannot run out in these six frames, so only the scene load can have ended the
  // routine.
  const RoutineHandle ending = TambleEngine::SceneRoutineHost::SafeStart(Steps(ended, 0, 1000));
  Frames(3);
  SceneManager::LoadScene(7);
  Frames(3);
  EXPECT_FALSE(ending.IsRunning());
  EXPECT_LT(ended, 8);

  int thrown = 0;
  // Started after the load, so the host must accept routines again. Step 2 throws in the first
  // frame and becomes a fatal report with the exception's text.
  const RoutineHandle throwing = TambleEngine::SceneRoutineHost::SafeStart(Steps(thrown, 2, 5));
  Frames(3);
  EXPECT_EQ(thrown, 2);
  EXPECT_FALSE(throwing.IsRunning());
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "step 2 failed");
}

TEST_F(UtilityRoutinesTest, StartingWithoutARoutineIsRefused) {
  TestSupport::LogCapture log;
  // A default-made Routine holds no coroutine. Both start calls return a handle that tests false
  // and log an error under their own name.
  EXPECT_FALSE(Coroutine::SafeStartCoroutine(Routine(), true));
  EXPECT_FALSE(Coroutine::UnsafeStartCoroutine(Routine(), false));
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.Utility.SafeStartCoroutine: Null!", Debug::LogType::Error));
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.Utility.UnsafeStartCoroutine: Null!", Debug::LogType::Error));
}

}  // namespace
