/*
 * Checks the coroutine scheduler by writing what each routine did, and in which frame, into a
 * journal and comparing the whole list. Small routines wait for frames, seconds, other routines,
 * predicates or the end of a frame, and Frames moves the engine on between the checks. The tests
 * also cover the ways a routine can end: by finishing, by its handle, with its host, at a scene
 * load or by an exception. Frame numbers in the expected journals count from the clock's last
 * reset.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace Platform::Engine;

namespace {

using Journal = std::vector<std::string>;

// Notes the frame in which each step ran.
void Note(Journal& journal, const std::string& what) {
  // Entries look like "step@2", so a comparison of journals checks order and timing at once.
  journal.push_back(what + "@" + std::to_string(Clock::FrameCount()));
}

Routine NextFrames(Journal& journal, int frames) {
  Note(journal, "begin");
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    Note(journal, "step");
  }
}

Routine WaitsSeconds(Journal& journal, double seconds, bool real) {
  Note(journal, "begin");
  if (real) {
    co_await RealSeconds(seconds);
  } else {
    co_await Seconds(seconds);
  }
  Note(journal, "done");
}

// Takes two frames: begun in frame n, it ends in frame n + 2.
Routine Child(Journal& journal) {
  Note(journal, "child begin");
  co_await NextFrame();
  co_await NextFrame();
  Note(journal, "child end");
}

Routine Parent(Journal& journal) {
  Note(journal, "parent begin");
  co_await Child(journal);
  Note(journal, "parent resumed");
  co_await Child(journal);
  Note(journal, "parent end");
}

// Never ends by itself, so its ticks stop only when something else stops the routine.
Routine Forever(Journal& journal) {
  for (;;) {
    co_await NextFrame();
    Note(journal, "tick");
  }
}

// Adds nothing to Component; it serves as an owner for routines.
class Host : public Component {};

using RoutineTest = EngineFixture;

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndEachNextFrameWaitsOneFrame) {
  Journal journal;
  const RoutineHandle handle = Routines::Start(NextFrames(journal, 2));
  EXPECT_EQ(journal, (Journal{"begin@0"}));
  // One frame more than the two steps need, to show that nothing runs after the end.
  Frames(3);
  EXPECT_EQ(journal, (Journal{"begin@0", "step@1", "step@2"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, SecondsWaitsResumeInTheFirstFrameAtOrPastTheirTime) {
  struct Case {
    double frameTime;
    double wait;
    bool real;
    int frame;  // frame in which the routine resumes
  };
  // The game clock advances at most 0.02 s a frame; real time does not.
  const Case cases[] = {
      {0.02, 0.1, false, 5}, {0.01, 0.1, false, 10}, {0.05, 0.1, false, 5},
      {0.05, 0.1, true, 2},  {0.02, 0.0, false, 1},  {0.03, 0.1, true, 4},
  };
  // The expected frame is the first whose summed time reaches the wait. In real time, 0.03 s
  // frames give 0.09 after three and 0.12 after four, so a wait of 0.1 s ends in frame 4. A wait
  // of zero still takes one frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frameTime << " wait " << c.wait << " real " << c.real);
    Clock::Reset();
    Clock::SetMaximumDeltaTime(0.02);
    Journal journal;
    Routines::Start(WaitsSeconds(journal, c.wait, c.real));
    // Stops one frame short, where the journal may hold nothing but "begin".
    Frames(c.frame - 1, c.frameTime);
    EXPECT_EQ(journal.size(), 1u);
    Frames(1, c.frameTime);
    EXPECT_EQ(journal, (Journal{"begin@0", "done@" + std::to_string(c.frame)}));
  }
}

TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScale) {
  Journal journal;
  Clock::SetTimeScale(0.5);
  Routines::Start(WaitsSeconds(journal, 0.1, false));
  // At half speed, 0.1 s of game time needs 0.2 s of frames, so the wait is still open after nine
  // frames and ends in the tenth.
  Frames(9);
  EXPECT_EQ(journal.size(), 1u);
  Frames(1);
  EXPECT_EQ(journal.back(), "done@10");
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndTheParentGoesOnInTheFrameTheChildEnds) {
  Journal journal;
  Routines::Start(Parent(journal));
  EXPECT_EQ(journal, (Journal{"parent begin@0", "child begin@0"}));
  Frames(4);
  // The first child runs from frame 0 to 2. The parent goes on in frame 2 and begins the second
  // child there without losing a frame, so that one ends in frame 4.
  EXPECT_EQ(journal, (Journal{"parent begin@0", "child begin@0", "child end@2", "parent resumed@2", "child begin@2",
                              "child end@4", "parent end@4"}));
}

TEST_F(RoutineTest, WaitingForAnotherRoutineEndsWhenItEndsOrIsStopped) {
  Journal journal;
  const RoutineHandle worker = Routines::Start(NextFrames(journal, 3));
  // The lambda captures nothing and takes what it needs as parameters. Captures would live in the
  // lambda object, whereas parameters are kept in the coroutine itself across its waits.
  auto waiter = [](Journal& j, RoutineHandle other) -> Routine {
    co_await other;
    Note(j, "other ended");
  };
  Routines::Start(waiter(journal, worker));
  Frames(3);
  EXPECT_EQ(journal.back(), "other ended@3");

  journal.clear();
  const RoutineHandle forever = Routines::Start(Forever(journal));
  Routines::Start(waiter(journal, forever));
  Frames(2);
  // Stopping falls between frames 5 and 6, so there is no "tick@6", and the waiter goes on in
  // frame 6. Frame numbers continue from the three frames above.
  forever.Stop();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"tick@4", "tick@5", "other ended@6"}));
}

TEST_F(RoutineTest, RoutinesStartedByAResumedRoutineDoNotUpsetThePass) {
  // Enough started routines to make the scheduler's list grow while it is walked.
  Journal journal;
  auto starter = [](Journal& j) -> Routine {
    co_await NextFrame();
    std::vector<RoutineHandle> started;
    for (int i = 0; i < 64; ++i) started.push_back(Routines::Start(NextFrames(j, 1)));
    // The last routine started stands for all of them: each begins in frame 1 and makes its single
    // step in frame 2.
    co_await started.back();
    Note(j, "starter resumed");
  };
  Routines::Start(starter(journal));
  Frames(3);
  // 64 routines with two entries each and one from the starter make 129.
  EXPECT_EQ(journal.size(), 64u * 2 + 1);
  EXPECT_EQ(journal.back(), "starter resumed@2");
}

TEST_F(RoutineTest, EndOfFrameAndPredicateWaits) {
  Journal journal;
  bool flag = false;
  auto routine = [](Journal& j, bool& f) -> Routine {
    co_await EndOfFrame();
    Note(j, "end of frame");
    // The named predicate is stored in the coroutine and so outlives the wait. It refers to the
    // test's own flag, which is why setting that flag later is noticed.
    const auto flagSet = [&f] { return f; };
    co_await Until(flagSet);
    Note(j, "predicate");
    co_await EndOfFrame();
    Note(j, "end of frame");
  };
  // Started in a frame's Update: the end-of-frame wait ends in that frame.
  struct Starter : Component {
    Journal* journal;
    bool* flag;
    // A plain function pointer is enough here because the lambda has no captures.
    Routine (*make)(Journal&, bool&);
    void Start() override { StartRoutine(make(*journal, *flag)); }
  };
  auto& starter = SceneObject::Create("starter")->AddComponent<Starter>();
  // The fields must be filled before the first frame, as Start reads them there.
  starter.journal = &journal;
  starter.flag = &flag;
  starter.make = routine;
  Frames(3);
  // In frames 2 and 3 the predicate is asked but is still false.
  EXPECT_EQ(journal, (Journal{"end of frame@1"}));
  flag = true;
  Frames(1);
  // Once the predicate holds, the routine reaches its second end-of-frame wait early enough for it
  // to end in the same frame 4.
  EXPECT_EQ(journal, (Journal{"end of frame@1", "predicate@4", "end of frame@4"}));
}

TEST_F(RoutineTest, StoppedByHandleOrWithTheirHostOrItsDeactivation) {
  Journal journal;
  SceneObject* object = SceneObject::Create("host");
  auto& host = object->AddComponent<Host>();
  const RoutineHandle byHandle = host.StartRoutine(Forever(journal));
  const RoutineHandle byDeactivation = host.StartRoutine(Forever(journal));
  Frames(1);
  // One tick from each of the two routines.
  EXPECT_EQ(journal.size(), 2u);
  byHandle.Stop();
  EXPECT_FALSE(byHandle.IsRunning());
  object->SetActive(false);
  // Deactivation stops hosted routines at once, without waiting for the next frame.
  EXPECT_FALSE(byDeactivation.IsRunning());
  Frames(1);
  EXPECT_EQ(journal.size(), 2u);

  // An inactive object cannot host a routine.
  Log::SetConsoleEcho(false);
  // A refused start returns a handle that tests as false.
  EXPECT_FALSE(host.StartRoutine(Forever(journal)));
  Log::SetConsoleEcho(true);

  // The object has to be active again before it can host the routine for the destruction case.
  object->SetActive(true);
  const RoutineHandle byDestruction = host.StartRoutine(Forever(journal));
  Destroy(object);
  // The check comes after a frame, not straight after Destroy.
  Frames(1);
  EXPECT_FALSE(byDestruction.IsRunning());
}

TEST_F(RoutineTest, SceneRoutinesEndAtSceneLoadAndPersistentOnesGoOn) {
  Journal journal;
  SceneManager::RegisterScene(0, "First", [] {});
  SceneManager::RegisterScene(1, "Second", [] {});
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto& sceneHost = SceneObject::Create("scene host")->AddComponent<Host>();
  SceneObject* keptObject = SceneObject::Create("kept host");
  // Must be called before the load; it is what separates this object from the scene's own host.
  keptObject->KeepAcrossSceneLoads();
  auto& keptHost = keptObject->AddComponent<Host>();
  const RoutineHandle onScene = sceneHost.StartRoutine(Forever(journal));
  const RoutineHandle onKept = keptHost.StartRoutine(Forever(journal));
  // Has no host object, so nothing that the scene load destroys can take it along.
  const RoutineHandle free = Routines::Start(Forever(journal));

  const auto load = SceneManager::LoadSceneAsync(1);
  while (!load->IsDone()) Frames(1);
  EXPECT_FALSE(onScene.IsRunning());
  EXPECT_TRUE(onKept.IsRunning());
  EXPECT_TRUE(free.IsRunning());
  EXPECT_EQ(World::FindRoot("scene host"), nullptr);
  EXPECT_NE(World::FindRoot("kept host"), nullptr);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedOrReachesTheAwaitingParent) {
  std::vector<std::string> exceptions;
  // Collects exception messages alone, leaving out other types of log entry.
  const int id = Log::AddCallback([&](std::string_view message, std::string_view, Log::Type type) {
    if (type == Log::Type::Exception) exceptions.emplace_back(message);
  });
  Log::SetConsoleEcho(false);
  Journal journal;
  auto failing = [](Journal& j) -> Routine {
    co_await NextFrame();
    throw std::runtime_error("step two failed");
    Note(j, "never");
  };
  auto catching = [](Journal& j, Routine (*make)(Journal&)) -> Routine {
    try {
      // The child's exception comes out of this co_await, so the parent can handle it like one
      // from an ordinary call.
      co_await make(j);
    } catch (const std::runtime_error& e) {
      Note(j, std::string("caught ") + e.what());
    }
  };
  const RoutineHandle alone = Routines::Start(failing(journal));
  Routines::Start(catching(journal, failing));
  Frames(2);
  Log::SetConsoleEcho(true);
  Log::RemoveCallback(id);
  EXPECT_FALSE(alone.IsRunning());
  // Both routines threw, but just the one without a parent is logged; the other was caught by its
  // parent and appears in the journal instead.
  EXPECT_EQ(exceptions, (std::vector<std::string>{"std::runtime_error: step two failed"}));
  EXPECT_EQ(journal, (Journal{"caught step two failed@1"}));
}

TEST_F(RoutineTest, ARoutineCanDriveAnotherByHandStepAfterStep) {
  // The pattern of a guarding wrapper: step the inner routine, then wait for
  // what it waits for.
  Journal journal;
  bool stopInner = false;
  // The inner routine is taken by value, so the guard owns it and keeps it alive between steps. It
  // is never handed to the scheduler and advances only through Step.
  auto guard = [](Routine inner, bool& stop) -> Routine {
    while (!stop && inner.Step()) co_await Wait(inner.PendingWait());
  };
  Routines::Start(guard(NextFrames(journal, 5), stopInner));
  Frames(2);
  // The guard sees this in frame 3 and leaves its loop before calling Step, so "step@3" is missing
  // although the inner routine had three steps left.
  stopInner = true;
  Frames(3);
  EXPECT_EQ(journal, (Journal{"begin@0", "step@1", "step@2"}));
}
