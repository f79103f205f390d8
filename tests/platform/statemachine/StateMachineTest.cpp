// The state-machine package: transitions by event, broadcasting, disabling
// and enabling, variables, action routines, and loading flows from data with
// their problems reported by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/statemachine/ActionRegistry.h"
#include "platform/statemachine/FlowLoader.h"
#include "platform/statemachine/Parameters.h"
#include "platform/statemachine/StateMachine.h"
#include "support/EngineFixture.h"

namespace {

using namespace Platform::StateMachine;
using Platform::Engine::SceneObject;

// Shared by the probes a test builds itself and those a loaded flow creates by class name, which
// have no link back to the fixture. SetUp empties it, and a test that cares about one phase clears
// it again, so a comparison sees just the entries of that phase, in the order they happened.
std::vector<std::string> journal;

// Notes its enter and exit; with `ticking` counts frames in a routine; with
// `sendOnEnter` sends that event at once; with `finish` finishes on entering.
class Probe : public Action {
public:
  // Flows refer to the action by this text, as in {"class": "Probe"}. Register<Probe> in SetUp is
  // handed the type and two other texts, so the name has to come from the type itself.
  static constexpr const char* actionClassName = "Probe";
  std::string ActionClassName() const override { return actionClassName; }
  // The keys named here are the ones a flow may set; a misspelt one such as "nmae" is a load
  // problem. sendOnEnter is read with Event rather than Text so that its value is checked against
  // the machine's events.
  void ReadParameters(Parameters& parameters) override {
    parameters.Text("name", name);
    parameters.Bool("ticking", ticking);
    parameters.Bool("finish", finish);
    parameters.Event("sendOnEnter", sendOnEnter);
  }
  // The journal entry comes first because SendEvent can leave the state before it returns. With
  // sendOnEnter set to GO the journal then reads "a1 enter", "a1 exit" and not the reverse.
  void OnEnter() override {
    journal.push_back(name + " enter");
    if (ticking) StartActionRoutine(Tick());
    if (!sendOnEnter.empty()) SendEvent(sendOnEnter);
    if (finish) Finish();
  }
  void OnExit() override { journal.push_back(name + " exit"); }

  // The loop has no end of its own: ticks stops rising only when something outside stops resuming
  // the routine, which is what the test of leaving a state relies on. Counting before the wait
  // makes the first run count too.
  Platform::Engine::Routine Tick() {
    for (;;) {
      ++ticks;
      co_await Platform::Engine::NextFrame();
    }
  }

  std::string name;
  // Read in OnEnter, so a change takes effect at the next entry, not during the current stay in
  // the state.
  bool ticking = false;
  bool finish = false;
  // Empty means that no event is sent.
  std::string sendOnEnter;
  int ticks = 0;
};

class StateMachineTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    journal.clear();
    // Has to come before any Load, since a flow finds the action by its registered class name.
    ActionRegistry::Register<Probe>("Tests", "Notes what happens to it.");
    root = SceneObject::Create("Scene");
    // The inner Create runs first and yields Canvas below root; Home then goes below Canvas. That
    // gives the path "Canvas/Home" which flows and FindChild use.
    SceneObject::Create("Home", SceneObject::Create("Canvas", root));
  }

  // A machine A --GO--> B --BACK--> A, each state with a probe.
  StateMachine& TwoStates(const std::string& name, SceneObject* object = nullptr) {
    // Without an object the machine goes on root, and one object may carry several: the broadcast
    // test puts both "first" and "off" there.
    auto& machine = (object ? object : root)->AddComponent<StateMachine>();
    machine.SetMachineName(name);
    machine.AddEvent("GO");
    machine.AddEvent("BACK");
    for (const char* stateName : {"A", "B"}) {
      auto probe = std::make_unique<Probe>();
      probe->name = name + "." + stateName;
      // The probe is named before the move, as the state owns it afterwards. A test that needs it
      // again reaches it through the state's Actions().
      machine.AddState(stateName).AddAction(std::move(probe));
    }
    // Placed after the loop so that both states exist when FindState looks them up. A was added
    // first, and Begin enters it.
    machine.FindState("A")->AddTransition("GO", "B");
    machine.FindState("B")->AddTransition("BACK", "A");
    return machine;
  }

  // The parse throws on malformed JSON, so a flow given here must be well formed; only its content
  // may be wrong. Object paths in the flow are looked up below root.
  FlowLoader::Loaded Load(const std::string& text) { return FlowLoader::Load(nlohmann::json::parse(text), *root); }

  SceneObject* root = nullptr;
};

TEST_F(StateMachineTest, TakesOnlyTheTransitionsOfTheCurrentState) {
  StateMachine& machine = TwoStates("m");
  machine.Begin();
  EXPECT_FALSE(machine.SendEvent("BACK"));  // A has no BACK
  EXPECT_FALSE(machine.SendEvent("UNKNOWN"));
  EXPECT_EQ(machine.ActiveState()->Name(), "A");
  EXPECT_TRUE(machine.SendEvent("GO"));
  EXPECT_EQ(machine.ActiveState()->Name(), "B");
  // GO belongs to A alone, and the machine is now in B.
  EXPECT_FALSE(machine.SendEvent("GO"));
  // The three refused events leave no entry: a refusal neither exits nor re-enters the state.
  EXPECT_EQ(journal, (std::vector<std::string>{"m.A enter", "m.A exit", "m.B enter"}));
}

TEST_F(StateMachineTest, BroadcastReachesEveryEnabledMachine) {
  StateMachine& first = TwoStates("first");
  // On another object than the first, to show that a broadcast is not bound to one object.
  StateMachine& second = TwoStates("second", root->FindChild("Canvas/Home"));
  StateMachine& off = TwoStates("off");
  for (StateMachine* machine : {&first, &second, &off}) machine->Begin();
  // Disabled after Begin, so the machine had a state to lose; the broadcast must not bring it
  // back.
  off.SetFsmEnabled(false);
  StateMachine::BroadcastEvent("GO");
  EXPECT_EQ(first.ActiveState()->Name(), "B");
  EXPECT_EQ(second.ActiveState()->Name(), "B");
  EXPECT_EQ(off.ActiveState(), nullptr);
}

TEST_F(StateMachineTest, DisablingAllAndEnablingRestartsAtTheStartState) {
  StateMachine& machine = TwoStates("m");
  machine.Begin();
  machine.SendEvent("GO");
  // Drops the entries of Begin and GO, leaving the exit made by DisableAll and the entry made by
  // EnableAll.
  journal.clear();
  StateMachine::DisableAll();
  EXPECT_EQ(machine.ActiveState(), nullptr);
  EXPECT_FALSE(machine.SendEvent("BACK"));
  StateMachine::EnableAll();
  EXPECT_EQ(machine.ActiveState()->Name(), "A");
  EXPECT_EQ(journal, (std::vector<std::string>{"m.B exit", "m.A enter"}));
}

TEST_F(StateMachineTest, VariablesKeepTheirValuesAcrossStates) {
  StateMachine& machine = TwoStates("m");
  machine.Vars().Declare("lives", Variables::Type::INT);
  machine.Vars().Declare("name", Variables::Type::TEXT);
  machine.Vars().Declare("target", Variables::Type::OBJECT);
  machine.Begin();
  EXPECT_TRUE(machine.Vars().SetInt("lives", 3));
  EXPECT_TRUE(machine.Vars().SetText("name", "Brell"));
  EXPECT_TRUE(machine.Vars().SetObject("target", root));
  // A setter reports a wrong type or an undeclared name by returning false; the value "Brell" must
  // survive this attempt.
  EXPECT_FALSE(machine.Vars().SetInt("name", 1));  // another type
  EXPECT_FALSE(machine.Vars().SetInt("missing", 1));
  // Out to B and back, so both states are entered and left between writing the values and reading
  // them.
  machine.SendEvent("GO");
  machine.SendEvent("BACK");
  EXPECT_EQ(machine.Vars().GetInt("lives"), 3);
  EXPECT_EQ(machine.Vars().GetText("name"), "Brell");
  EXPECT_EQ(machine.Vars().GetObject("target"), root);
}

TEST_F(StateMachineTest, AnActionsRoutineStopsWhenItsStateIsLeft) {
  StateMachine& machine = TwoStates("m");
  // The cast holds because TwoStates gives each state a Probe and nothing else.
  auto& probe = static_cast<Probe&>(*machine.FindState("A")->Actions().front());
  probe.ticking = true;
  machine.Begin();
  Frames(3);
  const int ticksWhileOn = probe.ticks;
  // A lower bound only, as the routine may already have run once on entering, before the first of
  // the three frames.
  EXPECT_GE(ticksWhileOn, 3);
  machine.SendEvent("GO");
  Frames(3);
  EXPECT_EQ(probe.ticks, ticksWhileOn);
}

TEST_F(StateMachineTest, FinishedActionsTakeTheFinishedTransitionAndEnterStopsAtAnEvent) {
  // Begin enters A, where a1 sends GO and so leaves for B before a2 has its turn. The probe in B
  // finishes at once, and FINISHED leads on to C, which has no actions or transitions and so holds
  // the machine. FINISHED needs no entry in "events".
  const auto loaded = Load(R"({"machine": "m", "events": ["GO"], "states": [
      {"name": "A", "actions": [{"class": "Probe", "params": {"name": "a1", "sendOnEnter": "GO"}},
                                {"class": "Probe", "params": {"name": "a2"}}],
       "transitions": {"GO": "B"}},
      {"name": "B", "actions": [{"class": "Probe", "params": {"name": "b", "finish": true}}],
       "transitions": {"FINISHED": "C"}},
      {"name": "C"}]})");
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
  loaded.machine->Begin();
  EXPECT_EQ(loaded.machine->ActiveState()->Name(), "C");
  // a2 is never entered: its state was left by a1's event.
  EXPECT_EQ(journal, (std::vector<std::string>{"a1 enter", "a1 exit", "b enter", "b exit"}));
}

TEST_F(StateMachineTest, LoadProblemsAreNamedAndTheMachineNeverStarts) {
  struct Case {
    const char* name;
    const char* flow;
    // The whole text of the problem, compared exactly; actions are numbered from 0.
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"unknown action class", R"({"machine": "m", "states": [{"name": "A", "actions": [{"class": "Nope"}]}]})",
       "state \"A\" action 0 (Nope): unknown action class \"Nope\""},
      {"unknown event in a parameter",
       R"({"machine": "m", "states": [{"name": "A", "actions": [{"class": "Probe", "params": {"sendOnEnter": "X"}}]}]})",
       "state \"A\" action 0 (Probe): unknown event \"X\""},
      {"unknown event in a transition", R"({"machine": "m", "states": [{"name": "A", "transitions": {"X": "A"}}]})",
       "state \"A\": unknown event \"X\""},
      {"unknown object", R"({"machine": "m", "object": "Canvas/Shop", "states": [{"name": "A"}]})",
       "unknown object \"Canvas/Shop\""},
      {"unknown target state",
       R"({"machine": "m", "events": ["GO"], "states": [{"name": "A", "transitions": {"GO": "Z"}}]})",
       "state \"A\": event \"GO\" leads to unknown state \"Z\""},
      {"unknown parameter",
       R"({"machine": "m", "states": [{"name": "A", "actions": [{"class": "Probe", "params": {"nmae": "x"}}]}]})",
       "state \"A\" action 0 (Probe): unknown parameter \"nmae\""},
  };
  // Each flow holds a single mistake, because exactly one problem is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    const auto loaded = Load(c.flow);
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems.front(), c.problem);
    ASSERT_NE(loaded.machine, nullptr);
    // Both ways of starting a machine are tried, and neither may enter a state. The journal would
    // show a probe that was entered even briefly.
    loaded.machine->Begin();
    StateMachine::EnableAll();
    EXPECT_EQ(loaded.machine->ActiveState(), nullptr);
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(StateMachineTest, ALoadedFlowBindsItsObjectAndReadsItsVariables) {
  const auto loaded = Load(R"({"machine": "intro", "scene": "MAINMENU", "object": "Canvas/Home",
      "startState": "B", "events": ["GO"],
      "variables": [{"name": "lives", "type": "int", "value": 3}, {"name": "who", "type": "text", "value": "Brell"}],
      "states": [{"name": "A"}, {"name": "B", "transitions": {"GO": "A"}}]})");
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
  EXPECT_EQ(loaded.scene, "MAINMENU");
  // Compares addresses: the machine sits on the existing Home object, not on a new one of that
  // name.
  EXPECT_EQ(&loaded.machine->GetSceneObject(), root->FindChild("Canvas/Home"));
  // Read before Begin, so the starting values are set by loading and not by starting.
  EXPECT_EQ(loaded.machine->Vars().GetInt("lives"), 3);
  EXPECT_EQ(loaded.machine->Vars().GetText("who"), "Brell");
  loaded.machine->Begin();
  // A comes first in the list, so only "startState" can have led to B.
  EXPECT_EQ(loaded.machine->ActiveState()->Name(), "B");
}

TEST_F(StateMachineTest, AFolderOrAMissingFileIsReportedAsUnreadable) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  // The folder exists but is no file, while the second path does not exist; both have to give the
  // same result.
  for (const std::filesystem::path& path : {folder, folder / "no-such-flow.json"}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(FlowLoader::SceneOf(path), "");
    const auto loaded = FlowLoader::LoadFile(path, *root);
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems.front(), "cannot be read");
    // Here there is no machine at all, unlike a flow that parses but has a mistake in it, which
    // still yields one that will not start.
    EXPECT_EQ(loaded.machine, nullptr);
  }
}

}  // namespace
