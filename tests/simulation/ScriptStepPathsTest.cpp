// The script step's shortcuts give what the plain step gives: an object with
// one record has its change summed by its script's worker, objects are
// snapshot and queued in the pass that finds their scripts (or by all
// threads at once), and the step's records come from an arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "simulation/Scripting/Lua/StepRecordArena.h"
#include "support/ScriptLevel.h"

namespace ScriptLevelTest {
namespace {

struct Body {
  const char* name;
  std::string update;
};

// A collision script keeps a level on the serial pass.
constexpr const char* serialOnly = "function OnCollision() contact.xPos = contact.xPos + 100 end";

// The same objects in two levels with the same options: one prepared on
// every thread, one kept on the serial pass.
struct TwinLevels {
  template <class Populate>
  TwinLevels(LuaSystem::Options options, const Populate& populate) : parallel(options), serial(options) {
    serial.Spawn(1000, {serialOnly});
    parallelObjects = populate(parallel);
    serialObjects = populate(serial);
  }
  // Every object stands where its twin does.
  void ExpectSamePlaces() const {
    for (std::size_t i = 0; i < parallelObjects.size(); ++i) {
      EXPECT_EQ(parallelObjects[i]->Object().x, serialObjects[i]->Object().x) << i + 1;
      EXPECT_EQ(parallelObjects[i]->Object().y, serialObjects[i]->Object().y) << i + 1;
    }
  }
  ScriptLevel parallel;
  ScriptLevel serial;
  std::vector<TestInstance*> parallelObjects;
  std::vector<TestInstance*> serialObjects;
};

// Object 1 has the script alone (its worker sums the change); object 2 has
// it and a second script that changes nothing, so its change is merged from
// two records. Physics moves both between the snapshot and the merge.
TEST(ScriptStepPaths, AnObjectsOnlyRecordChangesItAsAMergeOfSeveralRecordsWould) {
  const std::vector<Body> bodies = {
      {"moves", "obj.xPos = obj.xPos + 0.5; obj.yPos = obj.yPos - 0.25"},
      {"moves too little", "obj.xPos = obj.xPos + 0.0004"},
      {"sets a velocity", "obj.xVel = 3; obj.yVel = -1; obj.priorityVel = 1"},
      {"sets a velocity without priority", "obj.xVel = 3"},
      {"only plays an animation", "obj.playingAnimation = true"},
      {"does nothing", ""},
      {"destroys", "obj.destroyed = true"},
  };
  for (const LuaSystem::Options options : {LuaSystem::Deterministic(), LuaSystem::Options{4, true}}) {
    for (const Body& body : bodies) {
      SCOPED_TRACE(std::string(body.name) + (options.workerCount == 1 ? ", one worker" : ", four workers"));
      ScriptLevel level(options);
      const std::string script = "function Update() " + body.update + " end";
      TestInstance& alone = level.Spawn(1, {script}, 1);
      TestInstance& merged = level.Spawn(2, {script, "function Update() end"}, 1);
      for (TestInstance* instance : {&alone, &merged}) instance->Object().xVel = 0.5f;
      for (int step = 0; step < 3; ++step) {
        level.system->Update(LuaSystem::stepTime);
        for (TestInstance* instance : {&alone, &merged}) instance->Object().x += 2;
        level.system->EarlyResolveWork();
        ASSERT_TRUE(level.system->WorkResolved());
        EXPECT_EQ(alone.Object().x, merged.Object().x);
        EXPECT_EQ(alone.Object().y, merged.Object().y);
        EXPECT_EQ(alone.Object().xVel, merged.Object().xVel);
        EXPECT_EQ(alone.Object().yVel, merged.Object().yVel);
        EXPECT_EQ(alone.Object().ToBeDestroyed(), merged.Object().ToBeDestroyed());
      }
    }
  }
}

// Five objects whose Updates queue their number; a collision script listed
// first on one of them touches a later object, whose records then come
// before the toucher's own: its scripts are queued, and its actions run,
// ahead of its turn, whether the contact comes first or half-way.
TEST(ScriptStepPaths, AnObjectTouchedAheadOfItsTurnIsQueuedAtItsFirstRecord) {
  struct Case {
    std::uint32_t toucher;
    std::uint32_t touched;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {1, 4, {"4", "1", "2", "3", "5"}},
      {3, 5, {"1", "2", "5", "3", "4"}},
  };
  for (const Case& contact : cases) {
    SCOPED_TRACE("object " + std::to_string(contact.toucher) + " touches " + std::to_string(contact.touched));
    ScriptLevel level;
    std::vector<TestInstance*> objects;
    for (std::uint32_t guid = 1; guid <= 5; ++guid) {
      const std::string update =
          "function Update() obj.xPos = obj.xPos + 1; Probe.Queue('" + std::to_string(guid) + "') end";
      std::vector<std::string> sources = {update};
      if (guid == contact.toucher)
        sources.insert(sources.begin(), "function OnCollision() contact.xPos = contact.xPos + 10 end");
      objects.push_back(&level.Spawn(guid, sources));
    }
    level.physics->touching[&objects[contact.toucher - 1]->Object()] = {&objects[contact.touched - 1]->Object()};
    level.Tick(2);
    EXPECT_EQ(level.probe.ran, contact.order);
    for (std::uint32_t guid = 1; guid <= 5; ++guid) {
      EXPECT_FLOAT_EQ(objects[guid - 1]->Object().x, guid == contact.touched ? 11 : 1) << guid;
    }
  }
}

// Many objects on all workers, the queue handed out a few at a time, with
// collision scripts touching objects both before them (queued already, with
// one record then) and after them.
TEST(ScriptStepPaths, EveryScriptRunsOnceAStepAndEveryContactLandsOnManyWorkers) {
  ScriptLevel level(LuaSystem::Options{4, false});
  std::vector<TestInstance*> objects;
  constexpr std::uint32_t count = 300;
  for (std::uint32_t guid = 1; guid <= count; ++guid) {
    std::vector<std::string> sources = {"runs = 0\nfunction Update() runs = runs + 1; obj.xPos = obj.xPos + 1 end"};
    if (guid % 50 == 0) sources.push_back("function OnCollision() contact.yPos = contact.yPos + 1 end");
    objects.push_back(&level.Spawn(guid, sources));
  }
  for (std::uint32_t guid = 50; guid <= count; guid += 50) {
    level.physics->touching[&objects[guid - 1]->Object()] = {&objects[guid - 40]->Object(),
                                                             &objects[guid % count]->Object()};
  }
  constexpr int steps = 20;
  level.Tick(2 * steps);
  while (!level.system->WorkResolved()) {
    level.system->EarlyResolveWork();
    std::this_thread::yield();
  }
  std::set<GameObject*> touched;
  for (const auto& [toucher, others] : level.physics->touching) touched.insert(others.begin(), others.end());
  for (TestInstance* object : objects) {
    const std::uint32_t guid = object->Object().GetIdentifier();
    EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(*object), "runs"), steps) << guid;
    EXPECT_FLOAT_EQ(object->Object().x, steps) << guid;
    EXPECT_FLOAT_EQ(object->Object().y, touched.contains(&object->Object()) ? steps : 0) << guid;
  }
}

// A level without contacts is prepared on every thread at once; one with a
// collision script anywhere goes through the serial pass. Two levels alike
// but for an object whose collision script never touches anything (and so
// changes nothing) must then step alike: the same actions in the same
// order, the same positions. The first level gains such a script late, on
// an object that had none (so that it stops a parallel preparation
// half-way), and loses it again. Objects
// with two scripts, a script with only Awake and objects out of physics are
// among them.
TEST(ScriptStepPaths, AStepPreparedOnEveryThreadRunsAndMergesAsTheSerialPass) {
  constexpr std::uint32_t count = 90;
  const auto populate = [](ScriptLevel& level) {
    std::vector<TestInstance*> objects;
    for (std::uint32_t guid = 1; guid <= count; ++guid) {
      const std::string label = std::to_string(guid);
      std::vector<std::string> sources;
      if (guid % 10 == 0) {
        sources.push_back("function Awake() obj.xPos = obj.xPos + 5; Probe.Queue('a" + label + "') end");
      } else {
        sources.push_back("function Update() obj.xPos = obj.xPos + 1; Probe.Queue('" + label + "') end");
      }
      if (guid % 9 == 0) sources.push_back("function Update() obj.yPos = obj.yPos + 2 end");
      TestInstance& object = level.Spawn(guid, sources);
      object.Object().simulated = guid % 15 != 0;
      objects.push_back(&object);
    }
    return objects;
  };
  for (const LuaSystem::Options options : {LuaSystem::Deterministic(), LuaSystem::Options{4, true}}) {
    SCOPED_TRACE(options.workerCount == 1 ? "one worker" : "four workers");
    TwinLevels twins(options, populate);
    ScriptLevel& parallel = twins.parallel;
    ScriptLevel& serial = twins.serial;
    const std::vector<TestInstance*>& parallelObjects = twins.parallelObjects;
    TestInstance* late = nullptr;
    for (int step = 0; step < 8; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      if (step == 3) {
        late = &parallel.Spawn(1000, {"function Update() end"});
        ASSERT_TRUE(parallel.ScriptOf(*late).LoadCode(serialOnly));
      }
      if (step == 6) parallel.Remove(*late);
      parallel.probe.ran.clear();
      serial.probe.ran.clear();
      parallel.Tick(2);
      serial.Tick(2);
      ASSERT_TRUE(parallel.system->WorkResolved());
      ASSERT_TRUE(serial.system->WorkResolved());
      std::vector<std::string> parallelRan = parallel.probe.ran;
      std::vector<std::string> serialRan = serial.probe.ran;
      // Several workers run the queue in no fixed order.
      if (options.workerCount != 1) {
        std::sort(parallelRan.begin(), parallelRan.end());
        std::sort(serialRan.begin(), serialRan.end());
      }
      EXPECT_EQ(parallelRan, serialRan);
      EXPECT_EQ(parallelRan.size(), step == 0 ? 84u : 78u);
      twins.ExpectSamePlaces();
    }
    // Every simulated object moved as its scripts say.
    EXPECT_EQ(parallelObjects[0]->Object().x, 8);
    EXPECT_EQ(parallelObjects[9]->Object().x, 5);
    EXPECT_EQ(parallelObjects[8]->Object().y, 16);
    EXPECT_EQ(parallelObjects[14]->Object().x, 0);
  }
}

// What an object runs changes from step to step: objects leave and rejoin
// the simulation, a second script fails and leaves its object one record,
// and a record taken between two steps makes one of them serial. Each
// step of every thread's preparation merges as the serial pass does.
TEST(ScriptStepPaths, RunDecisionsThatChangeBetweenStepsMergeAsTheSerialPass) {
  constexpr std::uint32_t count = 40;
  constexpr int steps = 8;
  constexpr int recordStep = 4;
  const auto populate = [](ScriptLevel& level) {
    std::vector<TestInstance*> objects;
    for (std::uint32_t guid = 1; guid <= count; ++guid) {
      std::vector<std::string> sources{"function Update() obj.xPos = obj.xPos + 1 end"};
      if (guid % 4 == 0) {
        sources.push_back(
            "function Update() n = (n or 0) + 1; if n == 3 then error('stops') end; obj.yPos = obj.yPos + 2 end");
      }
      objects.push_back(&level.Spawn(guid, sources));
    }
    return objects;
  };
  for (const LuaSystem::Options options : {LuaSystem::Deterministic(), LuaSystem::Options{4, true}}) {
    SCOPED_TRACE(options.workerCount == 1 ? "one worker" : "four workers");
    TwinLevels twins(options, populate);
    const std::pair<ScriptLevel*, const std::vector<TestInstance*>*> sides[] = {
        {&twins.parallel, &twins.parallelObjects}, {&twins.serial, &twins.serialObjects}};
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      for (const auto& [level, objects] : sides) {
        for (std::uint32_t i = 0; i < count; ++i) (*objects)[i]->Object().simulated = (i + 1) % 3 != 0 || step % 2 == 0;
        if (step == recordStep) {
          // Written while the step after it runs.
          DataType::Scripting::ObjectStateData& record = level->system->TakeMergeRecord((*objects)[1]->Object());
          level->system->Update(0.02f);
          level->system->Update(0.02f);
          record.xPos += 3;
          level->system->EarlyResolveWork();
        } else {
          level->Tick(2);
        }
        ASSERT_TRUE(level->system->WorkResolved());
      }
      twins.ExpectSamePlaces();
    }
    const std::vector<TestInstance*>& parallelObjects = twins.parallelObjects;
    EXPECT_EQ(parallelObjects[0]->Object().x, steps);
    EXPECT_EQ(parallelObjects[1]->Object().x, steps + 3);
    EXPECT_EQ(parallelObjects[2]->Object().x, steps / 2);
    EXPECT_EQ(parallelObjects[3]->Object().x, steps);
    EXPECT_EQ(parallelObjects[3]->Object().y, 4);
    EXPECT_EQ(parallelObjects[11]->Object().x, steps / 2);
    EXPECT_EQ(parallelObjects[11]->Object().y, 4);
  }
}

// A parallel preparation stopped by a script that gained a collision
// function leaves the step to the serial pass, which here has nothing to
// run: the step still lands at the end of the tick that launched it, as
// every step whose workers are done by then.
TEST(ScriptStepPaths, AStepWithNothingToRunAfterAStoppedPreparationLandsInItsOwnTick) {
  ScriptLevel level(LuaSystem::Options{4, false});
  TestInstance& late = level.Spawn(1, {"seen = 0"});
  ASSERT_TRUE(level.ScriptOf(late).LoadCode("function OnCollision() seen = seen + 1 end"));
  for (int step = 0; step < 3; ++step) {
    level.system->Update(LuaSystem::stepTime);
    level.system->EarlyResolveWork();
    EXPECT_TRUE(level.system->WorkResolved()) << step;
  }
}

// Objects join play as soon as a step prepared in parallel is launched,
// while its workers go on: each runs from the next step on, once a step.
TEST(ScriptStepPaths, ObjectsJoinPlayWhileTheWorkersOfAParallelStepRun) {
  ScriptLevel level(LuaSystem::Options{4, false});
  const std::string moves = "function Update() obj.xPos = obj.xPos + 1 end";
  for (std::uint32_t guid = 1; guid <= 200; ++guid) level.Spawn(guid, {moves});
  constexpr int steps = 20;
  std::vector<TestInstance*> joined;
  for (int step = 0; step < steps; ++step) {
    level.system->Update(LuaSystem::stepTime);
    joined.push_back(&level.Spawn(static_cast<std::uint32_t>(1000 + step), {moves}));
    while (!level.system->WorkResolved()) {
      level.system->EarlyResolveWork();
      std::this_thread::yield();
    }
  }
  for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(level.instances[i]->Object().x, steps) << i + 1;
  for (int step = 0; step < steps; ++step)
    EXPECT_EQ(joined[static_cast<std::size_t>(step)]->Object().x, steps - step - 1);
}

TEST(StepRecordArena, RecordsKeepTheirPlaceHaveLinesOfTheirOwnAndComeBackInOrder) {
  Play::Systems::Lua::StepRecordArena arena(10);
  std::vector<DataType::Scripting::ObjectStateData*> taken;
  for (int i = 0; i < 300; ++i) {
    DataType::Scripting::ObjectStateData* expected = nullptr;
    if (const auto* ahead = arena.Ahead(0)) expected = const_cast<DataType::Scripting::ObjectStateData*>(ahead);
    taken.push_back(&arena.Take());
    if (expected != nullptr) {
      EXPECT_EQ(taken.back(), expected);
    }
    taken.back()->xPos = static_cast<float>(i);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken.back()) % 64, 0u);
  }
  EXPECT_EQ(arena.Used(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)]->xPos, static_cast<float>(i));
  arena.Reset();
  EXPECT_EQ(arena.Used(), 0u);
  // Not cleared: the taker overwrites what it relies on.
  EXPECT_EQ(&arena.Take(), taken[0]);
  EXPECT_EQ(taken[0]->xPos, 0);
  EXPECT_EQ(&arena.Take(), taken[1]);
  EXPECT_EQ(taken[1]->xPos, 1);
}

}  // namespace
}  // namespace ScriptLevelTest
