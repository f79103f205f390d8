// Interpreters on several threads at once, as the script workers run them:
// each thread its own interpreter, all sharing host classes, modules and
// read-only host objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/lua/HostClass.h"
#include "platform/lua/support/LuaFixture.h"

namespace {

using namespace Platform::Lua;

// A plain float is enough, since each worker touches only its own record and the main thread reads
// it after the join.
struct Record {
  float xPos = 0;
};

struct Input {
  // Atomic because the workers share one Input; scripts see it as read-only.
  std::atomic<bool> right{true};
};

const HostType<Record>& RecordType() {
  // Built once inside a lambda, so that fields can be added before the type becomes const and is
  // shared.
  static const HostType<Record> type = [] {
    HostType<Record> t("ObjectStateData");
    t.Field("xPos", &Record::xPos);
    return t;
  }();
  return type;
}

const HostType<Input>& InputType() {
  static const HostType<Input> type = [] {
    HostType<Input> t("Input");
    t.Field("right", &Input::right, Access::ReadOnly);
    return t;
  }();
  return type;
}

TEST(Concurrency, InterpretersRunOnSeveralThreadsAtOnce) {
  // Classes and the shared module library are made before the workers start.
  RecordType();
  InputType();
  LuaTest::ShippedModules();
  Input input;
  constexpr int kThreads = 4;
  constexpr int kSteps = 200;
  // Sized before the threads start: references to the elements stay valid, and each worker writes
  // only to its own index, so no lock is needed.
  std::vector<Record> records(kThreads);
  std::vector<std::vector<Status>> outcomes(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it; the rest is by
    // reference and outlives the workers, which are joined below.
    workers.emplace_back([&, t] {
      Interpreter lua(Limits(), LuaTest::ShippedModules());
      lua.SetGlobal("obj", Value::Object(RecordType().Ref(records[t])));
      lua.SetGlobal("Input", Value::Object(InputType().Ref(input)));
      lua.RunChunk("vector = require 'vector'", "modules");
      // The last worker's script runs away every tenth step.
      lua.RunChunk(t == kThreads - 1 ? "n = 0 function Update() n = n + 1 if n % 10 == 0 then while true do end end "
                                       "if Input.right then obj.xPos = obj.xPos + 1 end end"
                                     : "function Update() local p = vector.new(obj.xPos, 0) + vector.new(1, 0) "
                                       "if Input.right then obj.xPos = p.x end end",
                   "worker");
      // A call that runs out of budget ends with a status, and the next step calls Update again in
      // the same interpreter.
      for (int step = 0; step < kSteps; ++step) outcomes[t].push_back(lua.CallFunction("Update").status);
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < kThreads - 1; ++t) {
    EXPECT_EQ(records[t].xPos, static_cast<float>(kSteps));
    EXPECT_EQ(std::count(outcomes[t].begin(), outcomes[t].end(), Status::Ok), kSteps);
  }
  const auto& runaway = outcomes[kThreads - 1];
  // n is raised before the endless loop, so the count moves on after a stopped call: 200 / 10 = 20
  // calls are stopped, and the other 180 each add 1 to xPos.
  EXPECT_EQ(std::count(runaway.begin(), runaway.end(), Status::BudgetExceeded), kSteps / 10);
  EXPECT_EQ(records[kThreads - 1].xPos, static_cast<float>(kSteps - kSteps / 10));
}

}  // namespace
