#include <gtest/gtest.h>

#include <thread>

#include "foundation/Device.h"
#include "support/ScriptLevel.h"
#include "tests/level/support/StubScript.h"

namespace ScriptLevelTest {
namespace {

using Broadcast = Play::Systems::ScriptSystem::Broadcast;

// Two calls of 0.02 fill one step, so the integer division call / 2 gives the expected moves 0, 1,
// 1, 2 after calls one to four. Time left over from an odd call is carried into the next.
TEST(ScriptSystemStep, AStepRunsEveryWholeFourHundredthsOfASecond) {
  ScriptLevel level;
  TestInstance& mover = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1 end"});
  const float x = mover.Object().x;
  for (int call = 1; call <= 4; ++call) {
    level.system->Update(0.02f);
    level.system->EarlyResolveWork();
    EXPECT_FLOAT_EQ(mover.Object().x, x + static_cast<float>(call / 2)) << "after call " << call;
  }
  EXPECT_FLOAT_EQ(level.system->GetTotalTime(), 0.08f);
  EXPECT_FLOAT_EQ(level.system->GetTime().delta, 0.04f);

  // A longer call runs several steps, each resolving the one before.
  level.system->Update(0.1f);
  // Nothing was carried over, so 0.1 holds two steps of 0.04 and leaves 0.02. Starting the second
  // step resolved the first; this call resolves the second, and together they raise the offset
  // from 2 to 4.
  level.system->EarlyResolveWork();
  EXPECT_FLOAT_EQ(mover.Object().x, x + 4);
  EXPECT_NEAR(level.system->GetRestTime(), 0.02f, 1e-5f);
}

TEST(ScriptSystemStep, InDeterministicModeAnUpdateMovesItsObjectByTwentyFiveInFiftyTicks) {
  ScriptLevel level;
  ASSERT_EQ(level.system->GetWorkerCount(), 1);
  TestInstance& mover = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1 end"});
  // Fifty ticks are 25 steps, and the last has already landed when Tick returns. Many tests below
  // rely on that and read objects without a resolving call of their own.
  level.Tick(50);
  EXPECT_FLOAT_EQ(mover.Object().x, 25);
}

TEST(ScriptSystemStep, TheEarlyPassAppliesAStepOnceEveryWorkerIsDoneAndNotBefore) {
  // Two workers, deterministic mode off: the workers may still be busy when Update returns, which
  // is the state this test needs.
  ScriptLevel level(LuaSystem::Options{2, false});
  std::vector<TestInstance*> movers;
  for (std::uint32_t guid = 1; guid <= 20; ++guid) {
    movers.push_back(&level.Spawn(guid, {"function Update() obj.xPos = obj.xPos + 1 end"}));
  }
  level.system->Update(0.04f);
  // EarlyResolveWork does not wait for the workers, hence the polling. Positions change only
  // inside a resolving call made by this same thread, so reading them between polls is no race,
  // and 0 must hold for all twenty until the whole step lands.
  while (!level.system->WorkResolved()) {
    for (TestInstance* mover : movers) ASSERT_FLOAT_EQ(mover->Object().x, 0);
    level.system->EarlyResolveWork();
    std::this_thread::yield();
  }
  for (TestInstance* mover : movers) EXPECT_FLOAT_EQ(mover->Object().x, 1);
}

TEST(ScriptSystemStep, ChangesOfAllScriptsOfAnObjectAreSummedOntoWhatPhysicsDidMeanwhile) {
  ScriptLevel level;
  TestInstance& mover = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1 end",
                                         "function Update() obj.xPos = obj.xPos + 1; obj.yPos = obj.yPos - 0.5 end"});
  level.system->Update(0.04f);  // snapshot at x 0, workers run
  // Both scripts started from x 0 and together moved it by 2. The merge adds that difference to
  // the live value, 10 + 2 = 12; writing the scripts' result back as a position would give 2 and
  // lose the physics move.
  mover.Object().x = 10;        // what physics did before the results land
  level.system->EarlyResolveWork();
  EXPECT_FLOAT_EQ(mover.Object().x, 12);
  EXPECT_FLOAT_EQ(mover.Object().y, -0.5f);
}

TEST(ScriptSystemStep, AwakeRunsInTheFirstStepOnlyAndAScriptWithNothingToDoIsNotQueued) {
  ScriptLevel level;
  TestInstance& woken = level.Spawn(1, {"count = 0\nfunction Awake() count = count + 1; obj.xPos = obj.xPos + 1 end"});
  TestInstance& idle = level.Spawn(2, {"count = 0\nfunction OnRestart() count = count + 1 end"});
  // Ten ticks are five steps, so an Awake that ran in each would leave count and x at 5. The idle
  // script defines only OnRestart, and without a restart no step has a call for it.
  level.Tick(10);
  EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(woken), "count"), 1);
  EXPECT_FLOAT_EQ(woken.Object().x, 1);
  EXPECT_FALSE(level.ScriptOf(idle).IsSimulated());
}

TEST(ScriptSystemStep, OnRestartRunsInTheStepAfterACheckpointRestartOnly) {
  ScriptLevel level;
  TestInstance& restarting = level.Spawn(1, {"count = 0\nfunction OnRestart() count = count + 1 end\nfunction Update() end"});
  level.Tick(2);
  // Clear comes first so that no step from before the restart is still open when Restarted marks
  // the scripts. The six ticks after it are three steps, of which only the first may call
  // OnRestart.
  level.system->Clear();
  level.system->Restarted();
  level.Tick(6);
  EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(restarting), "count"), 1);
}

TEST(ScriptSystemStep, ObjectsOutOfPhysicsOrBeingDestroyedAreLeftOut) {
  ScriptLevel level;
  const std::string move = "function Update() obj.xPos = obj.xPos + 1 end";
  TestInstance& asleep = level.Spawn(1, {move});
  TestInstance& dying = level.Spawn(2, {move});
  // Two separate reasons for being skipped: one object is not simulated, the other is marked for
  // destruction though its instance is still registered.
  asleep.Object().simulated = false;
  dying.Object().StartDestroy();
  level.Tick(4);
  EXPECT_FLOAT_EQ(asleep.Object().x, 0);
  EXPECT_FLOAT_EQ(dying.Object().x, 0);
}

TEST(ScriptSystemStep, ClearWhileAStepRunsWaitsForItAndDropsItsChangesAndActions) {
  ScriptLevel level(LuaSystem::Options{1, false});
  TestInstance& mover = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1; Probe.Queue('moved') end"});
  level.system->Update(0.04f);
  level.system->Clear();  // waits, then drops the step's changes and actions
  EXPECT_TRUE(level.system->WorkResolved());
  EXPECT_FLOAT_EQ(mover.Object().x, 0);
  EXPECT_TRUE(level.probe.ran.empty());
  // This starts a fresh step and the next Update resolves it before starting its own. That last
  // step stays unresolved, so exactly one move and one action are expected, with nothing left from
  // the cleared step.
  level.system->Update(0.04f);
  level.system->Update(0.04f);  // resolves the step before it
  EXPECT_FLOAT_EQ(mover.Object().x, 1);
  EXPECT_EQ(level.probe.ran, std::vector<std::string>{"moved"});
}

// A device that reports a fixed number of processors, so that the default worker count can be
// tested apart from the machine. The other answers are fillers the test does not look at.
class ProcessorCount final : public Utility::Device {
public:
  explicit ProcessorCount(int initialCount) : count(initialCount) {}

protected:
  std::shared_ptr<DataType::Vector2> InternalScreenResolution() override { return nullptr; }
  int InternalGetProcessorCount() override { return count; }
  std::string InternalGetSystemInfo() override { return {}; }
  Platform InternalGetPlatform() override { return Platform::LINUX; }
  int count;
};

TEST(ScriptSystemStep, ItRunsOnOneWorkerPerProcessorButOneAndAtLeastOne) {
  for (const auto& [processors, workers] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{5, 4}}) {
    // The device is global and has to be in place before the level is built, because the system
    // picks its worker count at construction. The rule is processors minus one, but at least one:
    // 1 gives 1, 2 gives 1, 5 gives 4.
    Utility::Device::SetInstance(std::make_unique<ProcessorCount>(processors));
    ScriptLevel level(LuaSystem::Options{});
    EXPECT_EQ(level.system->GetWorkerCount(), workers) << processors;
    TestInstance& mover = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1 end"});
    level.system->Update(0.04f);
    level.system->Update(0.04f);
    EXPECT_FLOAT_EQ(mover.Object().x, 1) << processors;
  }
  // Puts a regular device back; otherwise later tests in the same process would keep seeing five
  // processors.
  Utility::Device::SetInstance(Utility::Creator::Device());
}

TEST(ScriptSystemStep, UpdateWithoutAnActiveSceneIsAnError) {
  ScriptLevel level;
  level.project->RemoveActiveScene(*level.scene);
  EXPECT_THROW(level.system->Update(0.04f), std::out_of_range);
}

TEST(ScriptSystemStep, SharedObjectsCarryTheStepsTimeAndCountsAndAreReadOnlyForScripts) {
  ScriptLevel level;
  level.project->GetGameSession()->SetTime(3.5f);
  TestInstance& reader =
      level.Spawn(1, {"function Update() delta = Time.delta; now = Time.time; max = Game.maxCollectableCount;"
                      " ok = pcall(function() Time.delta = 1 end) end"});
  level.Tick(2);
  LuaScript& script = level.ScriptOf(reader);
  // Lua holds numbers as doubles, and 0.04f widened to a double is not exactly 0.04, hence the
  // tolerance.
  EXPECT_NEAR(ScriptLevel::Number(script, "delta"), 0.04, 1e-6);
  EXPECT_NEAR(ScriptLevel::Number(script, "now"), 3.5, 1e-6);
  EXPECT_EQ(ScriptLevel::Number(script, "max"), 0);
  // GetVariable returns an optional, so a missing variable would not equal false. The check
  // therefore shows that pcall ran and that the write to Time.delta was rejected.
  EXPECT_EQ(script.GetVariable<bool>("ok"), false);
  EXPECT_FLOAT_EQ(level.system->GetTime().delta, 0.04f);
}

// --- Contacts ---

TEST(ScriptSystemContacts, ACollisionScriptChangesTheObjectsTouchingIt) {
  ScriptLevel level;
  TestInstance& pad = level.Spawn(1, {"function OnCollision() contact.xPos = contact.xPos + 2 end"});
  TestInstance& box = level.Spawn(2, {});
  TestInstance& ball = level.Spawn(3, {});
  // OnCollision runs once for each object listed here, with contact standing for that object. Box
  // and ball have no scripts, yet changes made to them from the pad's script are merged like those
  // of scripted objects.
  level.physics->touching[&pad.Object()] = {&box.Object(), &ball.Object()};
  level.Tick(2);
  EXPECT_FLOAT_EQ(box.Object().x, 2);
  EXPECT_FLOAT_EQ(ball.Object().x, 2);
  EXPECT_FLOAT_EQ(pad.Object().x, 0);
}

TEST(ScriptSystemContacts, WithCollisionDataOnlyReportedContactsCountAndCarryTheirData) {
  ScriptLevel level;
  TestInstance& pad = level.Spawn(1, {"n = 0\nfunction OnCollision() n = n + 1; normal = contact.yNormal;"
                                       " by = contact.contactguid end"});
  level.ScriptOf(pad).SetUsesCollisionData(true);
  TestInstance& box = level.Spawn(2, {});
  TestInstance& ball = level.Spawn(3, {});
  level.physics->touching[&pad.Object()] = {&box.Object(), &ball.Object()};
  Play::Systems::PhysicsSystem::ContactInformation contact;
  contact.yNormal = -1;
  // Only the ball has a contact entry with the pad, so the box, though touching, causes no call
  // and n ends at 1. The entry is seen from the ball's side: its contactguid names the other
  // party, the pad with guid 1.
  level.physics->contacts[{&ball.Object(), &pad.Object()}] = contact;
  level.Tick(2);
  LuaScript& script = level.ScriptOf(pad);
  EXPECT_EQ(ScriptLevel::Number(script, "n"), 1);
  EXPECT_EQ(ScriptLevel::Number(script, "normal"), -1);
  EXPECT_EQ(ScriptLevel::Number(script, "by"), 1);
}

// --- Failures ---

TEST(ScriptSystemFailures, AFailingScriptIsDisabledAndEverythingElseGoesOn) {
  ScriptLevel level;
  const std::string move = "function Update() obj.xPos = obj.xPos + 1 end";
  // The first script moves the object before it fails. Five steps of the healthy second script
  // give x 5; a 6 would mean the failed call's move had been merged too.
  TestInstance& broken = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1; error('boom') end", move});
  TestInstance& hostFailure = level.Spawn(2, {"function Update() Probe.Fail() end"});
  TestInstance& other = level.Spawn(3, {move});
  level.Tick(10);
  EXPECT_TRUE(level.ScriptOf(broken, 0).IsDisabled());
  EXPECT_TRUE(level.ScriptOf(hostFailure).IsDisabled());
  // The two kinds of failure are told apart in the log: an error raised in Lua is a warning, an
  // exception from host code is an error. Both disable the script.
  EXPECT_TRUE(level.Logged(LogType::Warning, {"boom"}));
  EXPECT_TRUE(level.Logged(LogType::Error, {"host code broke"}));
  // The failed call changes nothing; its object's other script goes on.
  EXPECT_FLOAT_EQ(broken.Object().x, 5);
  EXPECT_FLOAT_EQ(other.Object().x, 5);
}

// The step asks again before each entry function: one that failed in
// Awake runs neither its Update nor anything else in the same step.
TEST(ScriptSystemFailures, AScriptThatFailsInAnEntryRunsNoLaterEntryOfThatStep) {
  ScriptLevel level;
  TestInstance& woken = level.Spawn(1, {"ran = 0\nfunction Awake() error('awake failed') end\n"
                                        "function Update() ran = ran + 1; obj.xPos = obj.xPos + 1 end"});
  level.Tick(10);
  EXPECT_TRUE(level.ScriptOf(woken).IsDisabled());
  EXPECT_TRUE(level.Logged(LogType::Warning, {"awake failed"}));
  EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(woken), "ran"), 0);
  EXPECT_FLOAT_EQ(woken.Object().x, 0);
}

// A script around whose calls host code throws (no Lua script can make it):
// it counts its runs.
class BrokenHostScript : public TestSupport::StubScript {
public:
  explicit BrokenHostScript(DataType::GameObject& owner) : StubScript("Broken", &owner) {
    // The steps a loaded script would have gone through: it needs a registered Update, the
    // initialized state and a layer before the system will queue it.
    RegisterFunctions("function Update() end");
    SetInitialized();
    SetLayerIndex(0);
  }
  void RunUpdateFunction() override {
    // Counted before the throw, so runs holds attempts, not successes.
    ++runs;
    throw std::runtime_error("host code around the script broke");
  }
  std::string_view FullClassName() const override { return "BrokenHostScript"; }

  int runs = 0;
};

TEST(ScriptSystemFailures, AScriptWhoseHostCodeFailsOnAnyWorkerIsNeverQueuedAgain) {
  ScriptLevel level(LuaSystem::Options{4, false});
  // At the ends and in the middle of the workers' runs of the queue.
  std::vector<BrokenHostScript*> broken;
  std::vector<TestInstance*> movers;
  for (std::uint32_t guid = 1; guid <= 60; ++guid) {
    // Guids 1, 21, 41 and 60 become broken scripts, which makes 4 of them among 56 movers.
    if (guid % 20 != 1 && guid != 60) {
      movers.push_back(&level.Spawn(guid, {"function Update() obj.xPos = obj.xPos + 1 end"}));
      continue;
    }
    // Spawn takes Lua sources, so these instances are put together by hand. The script must be in
    // the dictionary before OnRegisterInstance, which collects the scripts found there; the raw
    // pointer stays valid because level.instances keeps the instance.
    auto instance = std::make_unique<TestInstance>(*level.scene, guid);
    auto script = std::make_unique<BrokenHostScript>(instance->Object());
    broken.push_back(script.get());
    instance->Object().GetScriptDictionary()[0].push_back(std::move(script));
    level.system->OnRegisterInstance(*instance);
    level.instances.push_back(std::move(instance));
  }
  level.Tick(20);
  // With four free-running workers the last step may still be open after Tick. Waiting for it
  // makes both the run counters and the final positions safe to compare: twenty ticks, ten steps,
  // x 10.
  while (!level.system->WorkResolved()) {
    level.system->EarlyResolveWork();
    std::this_thread::yield();
  }
  for (const BrokenHostScript* script : broken) EXPECT_EQ(script->runs, 1);
  for (TestInstance* mover : movers) EXPECT_FLOAT_EQ(mover->Object().x, 10);
  int logged = 0;
  for (const auto& entry : level.log.Entries()) {
    // The comparison adds 1 for a matching entry and 0 otherwise. One error per broken script is
    // expected, so a script queued again would show up here as well as in runs.
    logged += entry.type == LogType::Error && entry.message.find("around the script broke") != std::string::npos;
  }
  EXPECT_EQ(logged, static_cast<int>(broken.size()));
}

TEST(ScriptSystemFailures, ARunawayScriptIsStoppedByItsBudgetLongBeforeTheWaitLimit) {
  ScriptLevel level;
  TestInstance& runaway = level.Spawn(1, {"function Update() while true do end end"});
  TestInstance& other = level.Spawn(2, {"function Update() obj.xPos = obj.xPos + 1 end"});
  // There is a single worker, so an endless loop left alone would hold up the other script too.
  // Its two moves in two steps show the worker was freed each time.
  level.Tick(4);
  EXPECT_TRUE(level.ScriptOf(runaway).IsDisabled());
  EXPECT_FLOAT_EQ(other.Object().x, 2);
}

TEST(ScriptSystemFailures, QueuingFromAThreadThatIsNoWorkerIsRefused) {
  ScriptLevel level;
  // Both calls refer to the script currently running on the calling thread. The test's thread runs
  // none, even in one-worker mode, so they throw.
  EXPECT_THROW(level.system->RegisterAsyncAction([](Play::Instance&) {}), std::runtime_error);
  EXPECT_THROW(level.system->GetCurrentScript(), std::runtime_error);
}

// --- Queued actions ---

TEST(ScriptSystemActions, ActionsRunInTheOrderQueuedAfterTheMergeAndAThrowingOneStopsNoOther) {
  ScriptLevel level;
  // QueueThrow only queues; its action throws later, when the list is run. Update itself therefore
  // completes, and its move counts.
  TestInstance& queuer =
      level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1; Probe.Queue('a'); Probe.QueueThrow(); Probe.Queue('b') end"});
  level.Tick(2);
  EXPECT_EQ(level.probe.ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(level.Logged(LogType::Error, {"ExecuteAsyncActions", "action broke"}));
  EXPECT_FLOAT_EQ(queuer.Object().x, 1);
  // The lists were emptied: the next step runs only its own actions.
  level.Tick(2);
  EXPECT_EQ(level.probe.ran, (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST(ScriptSystemActions, AnActionThatClearsTheSystemOrTakesItsInstanceOutOfPlayEndsWhatFollows) {
  ScriptLevel level;
  level.Spawn(1, {"function Awake() Probe.Queue('a'); Probe.ClearSystem(); Probe.Queue('b') end"});
  level.Spawn(2, {"function Awake() Probe.Queue('c'); Probe.Leave(); Probe.Queue('d') end"});
  level.Tick(2);
  // Clearing the system ends the whole pass: not only b of the same script is dropped, but also c,
  // Leave and d queued by the second instance.
  EXPECT_EQ(level.probe.ran, std::vector<std::string>{"a"});
  level.probe.ran.clear();
  // Keeps the first instance, with its ClearSystem call, out of the next step. The second does not
  // speak up again either, as its Awake has already run, so c can only come from the third.
  level.instances[0]->Object().StartDestroy();
  level.Spawn(3, {"function Awake() Probe.Queue('c'); Probe.Leave(); Probe.Queue('d') end"});
  level.Tick(2);
  EXPECT_EQ(level.probe.ran, std::vector<std::string>{"c"});
  // The third instance left through its action. The first is being destroyed but still registered,
  // and the second never left because its Leave was dropped with the cleared pass.
  EXPECT_EQ(level.system->GetScriptsCount(), 2);
}

TEST(ScriptSystemActions, ARecordTakenBetweenStepsMergesWhatTheNextStepWritesIntoIt) {
  ScriptLevel level;
  TestInstance& hit = level.Spawn(1, {"function Awake() Probe.TakeRecord() end"});
  level.Tick(2);  // the action takes the record after step 1
  ASSERT_NE(level.probe.record, nullptr);
  hit.Object().x = 3;  // physics moves the object before step 2
  level.system->Update(0.02f);
  level.system->Update(0.02f);  // step 2 prepared: the record starts from the snapshot
  EXPECT_FLOAT_EQ(level.probe.record->xPos, 3);
  // The object's only script has nothing but Awake, which is over, so no worker writes to this
  // record while the test does.
  level.probe.record->xPos += 5;  // what a script of step 2 writes
  level.system->EarlyResolveWork();
  EXPECT_FLOAT_EQ(hit.Object().x, 8);
  // Two more steps without a write leave x at 8, so the 5 is not merged a second time.
  level.Tick(4);
  EXPECT_FLOAT_EQ(hit.Object().x, 8);
}

// The record's object is registered only after the record was taken: its
// script still runs in that step, and both changes land, once each.
TEST(ScriptSystemActions, ARecordTakenBeforeItsObjectIsRegisteredMergesWithThatObjectsScripts) {
  ScriptLevel level;
  std::unique_ptr<TestInstance> late = MakeScripted(*level.scene, 2, {"function Update() obj.xPos = obj.xPos + 1 end"});
  ASSERT_NE(late, nullptr);
  DataType::Scripting::ObjectStateData& record = level.system->TakeMergeRecord(late->Object());
  level.system->OnRegisterInstance(*late);
  level.system->Update(0.02f);
  level.system->Update(0.02f);
  record.xPos += 5;
  level.system->EarlyResolveWork();
  EXPECT_FLOAT_EQ(late->Object().x, 6);
  // Only the script's own move is added now, 6 + 1 = 7; had the record kept its 5, this would be
  // 12.
  level.Tick(2);
  EXPECT_FLOAT_EQ(late->Object().x, 7);
  // The test owns this instance, and it is destroyed before the level is, so it has to be
  // unregistered while it still exists.
  level.system->OnUnregisterInstance(*late);
}

TEST(ScriptSystemActions, ACheckpointAskedForInAStepIsTakenAfterItsActions) {
  ScriptLevel level;
  level.Spawn(1, {"function Awake() Probe.CheckPoint() end"});
  EXPECT_EQ(level.scene->GetLatestSavedState(), nullptr);
  level.Tick(2);
  EXPECT_EQ(level.probe.checkpoints, 1);
  EXPECT_NE(level.scene->GetLatestSavedState(), nullptr);
}

// --- Broadcasts ---

constexpr const char* reader = R"(
steps = 0
seen = 0
function Update() steps = steps + 1 end
function ReadMessages(messages, values, channels, senders, n)
  seen = seen + 1
  seenAt = steps
  count = n
  texts = messages[1] .. "," .. messages[2]
  nums = values[1] .. "," .. values[2]
  chans = channels[1] .. "," .. channels[2]
  from = senders[1] .. "," .. senders[2]
end
)";

TEST(ScriptSystemBroadcasts, ABroadcastOfStepNIsReadInStepNPlusOneInOrderAndGoneInStepNPlusTwo) {
  ScriptLevel level;
  level.Spawn(7, {"function Awake() Probe.Broadcast('A', nil, 2) end"});
  level.Spawn(9, {"function Awake() Probe.Broadcast('B', 10, 0) end"});
  TestInstance& listener = level.Spawn(11, {reader});
  level.Tick(2);  // step 1: both broadcasts sent
  // The broadcasts are pending but not yet readable: a step reads what was sent in the step before
  // it, never its own.
  EXPECT_EQ(level.system->GetNrOfMessages(), 0);
  level.Tick(2);  // step 2 reads them
  LuaScript& script = level.ScriptOf(listener);
  EXPECT_EQ(ScriptLevel::Number(script, "seen"), 1);
  EXPECT_EQ(ScriptLevel::Number(script, "seenAt"), 1);  // before step 2's Update
  EXPECT_EQ(ScriptLevel::Number(script, "count"), 2);
  EXPECT_EQ(script.GetVariable<std::string>("texts"), "A,B");
  // A broadcast sent with nil as its value arrives as 0, which lets the listener concatenate it
  // without a check.
  EXPECT_EQ(script.GetVariable<std::string>("nums"), "0,10");
  EXPECT_EQ(script.GetVariable<std::string>("chans"), "2,0");
  EXPECT_EQ(script.GetVariable<std::string>("from"), "7,9");
  level.Tick(4);  // steps 3 and 4: nothing to read
  EXPECT_EQ(ScriptLevel::Number(script, "seen"), 1);
  EXPECT_EQ(level.system->GetNrOfMessages(), 0);
}

TEST(ScriptSystemBroadcasts, AScriptReceivesItsOwnBroadcast) {
  ScriptLevel level;
  TestInstance& talker =
      level.Spawn(5, {"function Awake() Probe.Broadcast('me', 1, 3) end\n"
                      "function ReadMessages(m, v, c, s, n) got = m[1]; sender = s[1] end"});
  level.Tick(4);
  EXPECT_EQ(level.ScriptOf(talker).GetVariable<std::string>("got"), "me");
  EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(talker), "sender"), 5);
}

TEST(ScriptSystemBroadcasts, PendingBroadcastsAreCopiedOutAndReplacedForSavedStates) {
  ScriptLevel level;
  level.system->AddBroadcast({"x", 1, 2, 3});
  std::vector<Broadcast> copy = level.system->GetBroadcastList();
  ASSERT_EQ(copy.size(), 1u);
  copy.clear();
  EXPECT_EQ(level.system->GetBroadcastList().size(), 1u);
  level.system->SetBroadcastList({});
  EXPECT_TRUE(level.system->GetBroadcastList().empty());
  level.system->SetBroadcastList({{"a", 0, 0, 1}, {"b", 0, 0, 2}});
  EXPECT_EQ(level.system->GetBroadcastList(), (std::vector<Broadcast>{{"a", 0, 0, 1}, {"b", 0, 0, 2}}));
}

// --- Registration ---

TEST(ScriptSystemRegistration, ScriptsComeAndGoWithTheirInstances) {
  ScriptLevel level;
  TestInstance& first = level.Spawn(1, {"function Update() end", "function Update() end"});
  level.Spawn(2, {"function Update() end"});
  EXPECT_EQ(level.system->GetScriptsCount(), 3);
  // The count is of scripts, not instances: two from the first and one from the second.
  // Registering again must leave it at 3, or each script would run twice a step.
  level.system->OnRegisterInstance(first);  // twice: no double entries
  EXPECT_EQ(level.system->GetScriptsCount(), 3);
  level.Remove(first);
  EXPECT_EQ(level.system->GetScriptsCount(), 1);
  level.Tick(4);
}

TEST(ScriptSystemRegistration, AnInstanceLeavingWhileItsStepRunsGetsNothingMergedAndBreaksNothing) {
  ScriptLevel level(LuaSystem::Options{2, false});
  const std::string move = "function Update() obj.xPos = obj.xPos + 1; Probe.Queue('x') end";
  TestInstance& leaving = level.Spawn(1, {move});
  TestInstance& staying = level.Spawn(2, {move});
  level.system->Update(0.04f);
  // The instance goes while its step is still unresolved, so the merge in the next Update must
  // leave out its changes and its queued action.
  level.Remove(leaving);
  level.Spawn(3, {move});
  level.system->Update(0.04f);
  level.system->Update(0.04f);
  // Three updates start three steps, of which the first two are resolved, hence 2. The scripts
  // counted belong to the staying instance and the one spawned in between.
  EXPECT_FLOAT_EQ(staying.Object().x, 2);
  EXPECT_EQ(level.system->GetScriptsCount(), 2);
}

}  // namespace
}  // namespace ScriptLevelTest
