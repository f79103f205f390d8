// A running script in its own interpreter: entry functions found in the
// source, the records it reads and changes, variables, and its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BinaryCollectionArray.h"
#include "level/Scripting/ScriptStateHolder.h"
#include "level/Scripting/VariableTypes.h"
#include "support/ScriptingFixture.h"

namespace {

using namespace ScriptingTest;
using Function = Script::Function;
using State = Script::ScriptState;

class LuaScriptTest : public ScriptingFixture {
protected:
  // The tests hand the same collection to the writing and to the reading side, so both work
  // against the same stored data.
  BinaryCollectionArray collection;
};

TEST_F(LuaScriptTest, FindsTheGlobalFunctionsDeclaredOnTheirOwnLines) {
  // A declaration counts when the line begins with the function keyword. Indentation and a space
  // before the parentheses are allowed, while a name that merely starts with the same letters, a
  // local function and a function assigned to a name are left out.
  auto script = Compile(
      "function Update() end\n"
      "  function Awake ()\n"
      "  end\n"
      "functions = 3\n"
      "obj2 = {}\n"
      "function obj2.tick() end\n"
      "local function helper() end\n"
      "Later = function() end\n");
  EXPECT_EQ(script->GetFunctionList(), (std::vector<std::string>{"Update", "Awake", "obj2.tick"}));
  EXPECT_TRUE(script->HasFunction(Function::UPDATE));
  EXPECT_TRUE(script->HasFunction(Function::AWAKE));
  for (Function absent : {Function::ONCOLLISION, Function::ONRESTART, Function::READMESSAGES, Function::ONRAYCAST}) {
    EXPECT_FALSE(script->HasFunction(absent));
  }
  EXPECT_TRUE(script->HasFunction("obj2.tick"));
  EXPECT_FALSE(script->HasFunction("helper"));
  // The field function is not a global one: the state leaves it out.
  EXPECT_TRUE(script->GetScriptState()->Values().empty());

  EXPECT_TRUE(script->LoadCode("function OnRestart() end"));
  // Loading more code into a script with registered functions logs an error but is not refused:
  // LoadCode returns true and the new function is found.
  EXPECT_TRUE(Logged(LogType::Error,
                     {"TambleEngine.DataType.Scripting.Lua.Script.RegisterFunctions: Functions are already registered."}));
  EXPECT_TRUE(script->HasFunction(Function::ONRESTART));
}

// The record behind obj belongs to the script and keeps its values from one entry function to the
// next, while contact belongs to the caller and is passed for a single run.
TEST_F(LuaScriptTest, EntryFunctionsChangeTheScriptsOwnRecords) {
  auto script = Compile(R"(
    function Awake() obj.xPos = obj.xPos + 1 end
    function Update() obj.yVel = 5 obj.changedVelocity = true end
    function OnCollision() contact.xVel = contact.impulse * 2 end
  )");
  // Compiling alone does not count as simulated; running an entry function does.
  EXPECT_FALSE(script->IsSimulated());
  script->GetObjectState().xPos = 2;
  script->RunAwakeFunction();
  script->RunUpdateFunction();
  EXPECT_TRUE(script->IsSimulated());
  EXPECT_EQ(script->GetObjectState().xPos, 3.0f);
  EXPECT_EQ(script->GetObjectState().yVel, 5.0f);
  EXPECT_TRUE(script->GetObjectState().changedVelocity);

  // The caller's record is read and written back: an impulse of 4 doubles to an xVel of 8.
  ObjectStateData contact;
  contact.impulse = 4;
  script->RunOnCollisionFunction(contact);
  EXPECT_EQ(contact.xVel, 8.0f);

  // Without the function the run only counts as a run.
  script->RunOnRestartFunction();
  // A missing entry function is no error, so the script is not disabled by the call.
  EXPECT_FALSE(script->IsDisabled());
}

TEST_F(LuaScriptTest, EveryRaycastHitIsHandedToOnRaycastAndWrittenBack) {
  auto script = Compile(R"(
    seen = ""
    function OnRaycast()
      seen = seen .. hitData.identifier .. ";"
      hitData.instance.xPos = hitData.instance.xPos + 10
    end
  )");
  ObjectStateData first;
  ObjectStateData second;
  first.xPos = 1;
  second.xPos = 2;
  // The hit keeps a pointer to the record, so both records have to stay alive until the run has
  // written to them.
  script->RegisterRaycastHit("left", nullptr, &first);
  script->RegisterRaycastHit("right", nullptr, &second);
  EXPECT_EQ(script->GetNrOfRaycastHits(), 2);
  // OnRaycast runs once per hit in the order of registration, with hitData set anew each time,
  // which gives "left;right;" and raises the positions from 1 to 11 and from 2 to 12.
  script->RunOnRaycastFunction();
  EXPECT_EQ(script->GetVariable<std::string>("seen"), "left;right;");
  EXPECT_EQ(first.xPos, 11.0f);
  EXPECT_EQ(second.xPos, 12.0f);
  // The run uses up its hits, so the next one does not see them again.
  EXPECT_EQ(script->GetNrOfRaycastHits(), 0);
}

TEST_F(LuaScriptTest, ReadMessagesGetsItsOwnCopyOfTheBroadcasts) {
  // The script spoils its tables on purpose, after reading them. It looks at messages[99] before
  // writing to it, so leftover shows what an earlier run left there.
  const char* reader = R"(
    function ReadMessages(messages, values, channels, senders, n)
      leftover = tostring(messages[99])
      got = n .. ":"
      for i = 1, n do got = got .. messages[i] .. "," .. values[i] .. "," .. channels[i] .. "," .. senders[i] .. ";" end
      messages[1] = "tampered"
      messages[99] = "extra"
    end
  )";
  auto one = Compile(reader, "One");
  auto two = Compile(reader, "Two");
  const std::vector<std::string> messages{"A", "B"};
  const std::vector<float> values{0, 10};
  const std::vector<std::int32_t> channels{2, 0};
  // The largest 32-bit value shows that a sender keeps its full unsigned range and prints neither
  // negative nor rounded.
  const std::vector<std::uint32_t> senders{7, 4294967295u};
  const Script::Messages step{messages, values, channels, senders, 2};
  one->RunReadMessagesFunction(step);
  // The second script runs after the first has overwritten messages[1], yet it has to read "A"
  // there.
  two->RunReadMessagesFunction(step);
  // The count comes first, then message, value, channel and sender of each entry. Whole values
  // print without a decimal point.
  EXPECT_EQ(one->GetVariable<std::string>("got"), "2:A,0,2,7;B,10,0,4294967295;");
  EXPECT_EQ(two->GetVariable<std::string>("got"), "2:A,0,2,7;B,10,0,4294967295;");

  // The next step refills the tables: nothing a script wrote stays.
  const std::vector<std::string> next{"C"};
  const std::vector<float> nextValues{1};
  const std::vector<std::int32_t> nextChannels{3};
  const std::vector<std::uint32_t> nextSenders{9};
  one->RunReadMessagesFunction({next, nextValues, nextChannels, nextSenders, 1});
  EXPECT_EQ(one->GetVariable<std::string>("got"), "1:C,1,3,9;");
  // The first run put "extra" at index 99. Reading nil there in the second run proves that the
  // tables were emptied and not just overwritten at index 1.
  EXPECT_EQ(one->GetVariable<std::string>("leftover"), "nil");
}

TEST_F(LuaScriptTest, VariablesBecomeGlobalsOfTheirKind) {
  auto script = Compile("function Update() moved = (offset + vector.new(1, 1)).x end");
  VariableType::BoolVariable flag("flag");
  flag.SetValue(true);
  VariableType::NumberVariable speed("speed");
  speed.SetValue(2.5f);
  VariableType::PointVariable offset("offset");
  offset.SetValue(ScriptVariable::VectorValue(Creator::Vector2(3, 4)));
  // This variable is deliberately given no value, to see what a script gets for an unset
  // reference.
  VariableType::ReferenceVariable target("target");
  VariableType::TextVariable say("say");
  say.SetValue(std::string("hello"));
  for (const ScriptVariable* variable : std::initializer_list<const ScriptVariable*>{&flag, &speed, &offset, &target, &say}) {
    script->SetVariable(*variable);
  }
  EXPECT_EQ(script->GetVariable<bool>("flag"), true);
  EXPECT_EQ(script->GetVariable<float>("speed"), 2.5f);
  // A reference without a value arrives as the largest 32-bit number, not as nil.
  EXPECT_EQ(script->GetVariable<std::uint32_t>("target"), 0xFFFFFFFFu);
  EXPECT_EQ(script->GetVariable<std::string>("say"), "hello");
  using Point = std::array<double, 2>;
  EXPECT_EQ(script->GetVariable<Point>("offset"), (Point{3, 4}));
  // A point arrives as a vector table of the shipped module.
  script->RunUpdateFunction();
  // (3, 4) + (1, 1) has an x of 4. The addition works only if offset carries the module's vector
  // behaviour and is not a plain table.
  EXPECT_EQ(Number(*script, "moved"), 4.0);

  // An absent name, a value of another type and a number outside the range of the wanted type all
  // give nullopt, so a caller need not tell them apart.
  EXPECT_EQ(script->GetVariable<float>("missing"), std::nullopt);
  EXPECT_EQ(script->GetVariable<float>("say"), std::nullopt);
  ASSERT_TRUE(script->GetScript().RunChunk("big = 1e300 list = {1, 'two', 3}", "setup").Ok());
  EXPECT_EQ(script->GetVariable<std::int32_t>("big"), std::nullopt);
  // An element that is not a number becomes 0 and is not dropped, so the others keep their
  // positions.
  EXPECT_EQ(script->GetArrayVariable<double>("list"), (std::vector<double>{1, 0, 3}));
  // A global that is not a table gives an empty array.
  EXPECT_TRUE(script->GetArrayVariable<double>("speed").empty());
}

// One local for each kind of value a state has to deal with: number, text, bool and vector can be
// stored, a function and a table cannot, and spot changes from a number to a vector. Lua captures
// a local only in functions that mention it, which is why Update calls helper and reads bag. Awake
// shares count with Update, and awakened is a global, so it does not belong to the state.
const char* kStateful = R"(
  local count = 1
  local label = "start"
  local armed = false
  local position = vector.new(1, 2)
  local spot = 5
  local helper = function() end
  local bag = {1, 2}
  function Update()
    count = count + 1
    label = label .. "!"
    armed = not armed
    position = position + vector.new(10, 10)
    spot = vector.new(7, 8)
    helper()
    local _ = bag
  end
  function Awake()
    count = count + 100
    awakened = (awakened or 0) + 1
  end
)";

TEST_F(LuaScriptTest, StateCapturesTheChunkLocalsOfTheFoundFunctions) {
  auto script = Compile(kStateful);
  // No entry function has run yet, so the state holds the values from the chunk itself.
  const auto state = script->GetScriptState();
  EXPECT_EQ(state->scriptName, "Mover");
  // The seven locals, and _ENV, through which Update reaches the globals.
  ASSERT_EQ(state->Values().size(), 8u);
  // Find returns null for an unknown name, so dereferencing it is right only for names that are
  // known to be captured.
  EXPECT_EQ(state->Find("_ENV")->type, State::Type::Unsupported);
  const State::Value* count = state->Find("count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->type, State::Type::Number);
  EXPECT_EQ(count->number, 1.0);
  // Update captures count first, so Awake's capture of it is not stored again.
  EXPECT_EQ(count->functionName, "Update");
  EXPECT_EQ(state->Find("label")->text, "start");
  EXPECT_EQ(state->Find("armed")->type, State::Type::Boolean);
  EXPECT_EQ(state->Find("position")->type, State::Type::Vector);
  EXPECT_EQ(state->Find("position")->vector, (std::array<double, 2>{1, 2}));
  EXPECT_EQ(state->Find("helper")->type, State::Type::Unsupported);
  EXPECT_EQ(state->Find("bag")->type, State::Type::Unsupported);
  // Captured functions and tables are left unsupported without a word.
  EXPECT_FALSE(Logged(LogType::Error, {"Unsupported cast"}));
}

TEST_F(LuaScriptTest, LoadStateRestoresTheLocalsFromTheStoredJson) {
  auto played = Compile(kStateful);
  // Two runs take count to 3, label to "start!!", armed back to false and position to (21, 22).
  // These are the values that get stored.
  played->RunUpdateFunction();
  played->RunUpdateFunction();
  const Json stored = played->Serialize(collection);

  // The state travels as JSON and reads back the same.
  State read;
  read.Deserialize(stored.at("scriptState"), collection, SerializeAttribute::Flag::Play);
  // Writing the state that was read must give the same JSON, so nothing is lost or reordered on
  // the way.
  EXPECT_EQ(read.Serialize(collection, SerializeAttribute::Flag::Play), stored.at("scriptState"));
  // The index counts from 0 in the order in which Update first mentions its captures: count,
  // label, armed, position.
  EXPECT_EQ(stored.at("scriptState").at("values").at(3),
            Json::parse(R"({"index":3,"type":"vector","value":[21.0,22.0],"functionName":"Update","name":"position"})"));

  auto restored = Compile(kStateful, "Mover");
  // Loading overwrites the locals of the fresh script and marks it as simulated, although none of
  // its functions has run.
  restored->LoadState(&read);
  EXPECT_TRUE(restored->IsSimulated());
  restored->RunUpdateFunction();
  const auto after = restored->GetScriptState();
  // The third run continues from the stored values: count goes from 3 to 4, armed flips to true
  // and position moves from (21, 22) to (31, 32).
  EXPECT_EQ(after->Find("count")->number, 4.0);
  EXPECT_EQ(after->Find("label")->text, "start!!!");
  EXPECT_EQ(after->Find("armed")->boolean, true);
  EXPECT_EQ(after->Find("position")->vector, (std::array<double, 2>{31, 32}));
  // A vector stored for a local that now holds a number becomes a vector table.
  EXPECT_EQ(after->Find("spot")->type, State::Type::Vector);
  // The restored vector is a table of the module: arithmetic on it works.
  EXPECT_FALSE(restored->IsDisabled());
}

TEST_F(LuaScriptTest, AStoredStateIsLoadedAsFarAsTheSourceStillMatches) {
  auto old = Compile("local a = 1 local b = 'x'\nfunction Update() a = a + 1 b = b .. 'y' end");
  old->RunUpdateFunction();
  const auto state = old->GetScriptState();

  // Update now mentions b first, so the two captures swap places: the slot stored for a holds b
  // and the other way round. Gone exists but captures nothing.
  auto reordered = Compile("local b = 'q' local a = 5\nfunction Update() b = b .. 'z' a = a + 1 end\nfunction Gone() end");
  // A copy is changed here, so the state taken from the old script stays as it was.
  State extra = *state;
  State::Value missing;
  missing.functionName = "Gone";
  // Gone has no capture at this index, so the entry has nowhere to go. LoadState has to get past
  // it without failing.
  missing.index = 4;
  missing.type = State::Type::Number;
  extra.Add("ghost", missing);
  reordered->LoadState(&extra);
  EXPECT_TRUE(Logged(LogType::Error,
                     {"TambleEngine.DataType.Scripting.Lua.Script.LoadState: Trying to assign a to b"}));
  EXPECT_TRUE(Logged(LogType::Error, {".LoadState: Trying to assign b to a"}));
  const auto now = reordered->GetScriptState();
  // A name that does not match its slot is not assigned, so both locals keep the values of the new
  // source, 5 and "q", and neither takes the other's.
  EXPECT_EQ(now->Find("a")->number, 5.0);
  EXPECT_EQ(now->Find("b")->text, "q");
}

TEST_F(LuaScriptTest, SetToStartStateGoesBackToTheStateAfterCompiling) {
  auto script = Compile(kStateful);
  // Awake and Update together take count from 1 to 102 and append to label, so each value checked
  // at the end really has to be brought back.
  script->RunAwakeFunction();
  script->RunUpdateFunction();
  ASSERT_TRUE(script->IsSimulated());
  script->GetObjectState().xPos = 5;
  // The object record is cleared by its own call. SetToStartState is what resets the simulated
  // mark and the locals.
  script->ResetStateData();
  EXPECT_EQ(script->GetObjectState().xPos, 0.0f);
  script->SetToStartState();
  EXPECT_FALSE(script->IsSimulated());
  const auto state = script->GetScriptState();
  EXPECT_EQ(state->Find("count")->number, 1.0);
  EXPECT_EQ(state->Find("label")->text, "start");
  EXPECT_EQ(state->Find("position")->vector, (std::array<double, 2>{1, 2}));
}

TEST_F(LuaScriptTest, ACopyRunsTheSameSourcesForAnotherObject) {
  auto script = Compile("local n = 0\nfunction Update() n = n + 1 obj.xPos = n end");
  script->SetUsesCollisionData(true);
  script->SetOnlyPlayerCollision(true);
  script->SetCollisionFunction(false);
  // The original runs once before it is copied, so a copy that took over its current locals would
  // start with n at 1.
  script->RunUpdateFunction();
  TestSupport::FakeGameObject other(8);
  auto made = script->Copy(other);
  auto* copy = dynamic_cast<LuaScript*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ScriptName(), "Mover");
  EXPECT_EQ(copy->GetGameObject(), &other);
  EXPECT_EQ(copy->GetCodeList().front(), script->GetCodeList().front());
  // The two collision settings made on the original are carried over to the copy.
  EXPECT_TRUE(copy->UsesCollisionData());
  EXPECT_TRUE(copy->OnlyPlayerCollision());
  // This one was set to false on the original and still reads true on the copy, so it is not
  // carried over.
  EXPECT_TRUE(copy->HasCollisionFunction());
  EXPECT_FALSE(copy->IsSimulated());
  copy->RunUpdateFunction();
  // The copy starts from the source with n at 0, so its first run gives 1 and not 2.
  EXPECT_EQ(copy->GetObjectState().xPos, 1.0f);
  ASSERT_NE(copy->GetStartState(), nullptr);
  // The start state was taken when the copy was made and is not touched by its run.
  EXPECT_EQ(copy->GetStartState()->Find("n")->number, 0.0);
}

TEST_F(LuaScriptTest, StoredScriptsComeBackAsHoldersAndTheirStatesLoadIntoNewScripts) {
  // A game object with a run script and one that never ran.
  TestSupport::FakeGameObject stored(9);
  auto ran = Compile(kStateful, "Mover", &stored);
  ran->RunUpdateFunction();
  stored.GetScriptDictionary()[3].push_back(std::move(ran));
  stored.GetScriptDictionary()[3].push_back(Compile(kStateful, "Idle", &stored));
  const Json document = stored.Serialize(collection);
  // A script that never ran stores no state, but it keeps its entry so that the scripts after it
  // stay at their positions.
  EXPECT_EQ(document.at("scriptLayers").at(0).at("scripts").at(1), Json(""));

  TestSupport::FakeGameObject read(9);
  read.Deserialize(document, collection);
  auto* layer = read.GetScriptDictionary().Find(3);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->size(), 2u);
  // Reading a document compiles nothing. Each entry becomes a holder that only carries the stored
  // state until a real script is built.
  auto* holder = dynamic_cast<ScriptStateHolder*>((*layer)[0].get());
  ASSERT_NE(holder, nullptr);
  // The holder itself has not run, even though its state comes from a script that has.
  EXPECT_FALSE(holder->IsSimulated());
  ASSERT_NE(holder->GetScriptState(), nullptr);
  auto* empty = dynamic_cast<ScriptStateHolder*>((*layer)[1].get());
  ASSERT_NE(empty, nullptr);
  // The entry of the script that never ran also becomes a holder, with a null state, so callers
  // have to check for it.
  EXPECT_EQ(empty->GetScriptState(), nullptr);

  auto rebuilt = Compile(kStateful, "Mover", &read);
  // LoadState gets a plain pointer, and the holder is still used afterwards, so it keeps its
  // state.
  rebuilt->LoadState(holder->GetScriptState().get());
  EXPECT_EQ(rebuilt->GetScriptState()->Serialize(collection, SerializeAttribute::Flag::Play),
            document.at("scriptLayers").at(0).at("scripts").at(0).at("scriptState"));

  // A holder runs nothing.
  EXPECT_THROW(holder->LoadCode("x = 1"), std::logic_error);
  EXPECT_THROW(holder->SetVariable(VariableType::BoolVariable("b")), std::logic_error);
  EXPECT_THROW(holder->Serialize(collection), std::logic_error);
  // A real script refuses Deserialize as well: stored data reaches it through LoadState.
  EXPECT_THROW(rebuilt->Deserialize(Json::object(), collection), std::logic_error);
  holder->Clear();
  EXPECT_EQ(holder->GetScriptState(), nullptr);
}

TEST_F(LuaScriptTest, StateJsonReadsTheEmptyTextAndUnknownTypes) {
  State state;
  state.Deserialize(Json(""), collection, SerializeAttribute::Flag::Play);
  EXPECT_TRUE(state.Values().empty());
  state.Deserialize(Json::parse(R"({"values": [
      {"index": 2, "type": "colour", "value": [1, 2], "functionName": "Update", "name": "tint"},
      {"index": 0, "type": "number", "value": 3, "name": "n"},
      {"index": 1, "type": "number", "value": 4, "functionName": "Update", "name": "n"},
      {"type": "bool", "value": true}
    ], "scriptName": "Lamp"})"),
                    collection, SerializeAttribute::Flag::Play);
  EXPECT_EQ(state.scriptName, "Lamp");
  // Four entries give three values, because the second n is dropped.
  ASSERT_EQ(state.Values().size(), 3u);
  // An unknown type does not spoil the rest of the state: the entry stays, with its index, as
  // unsupported.
  EXPECT_EQ(state.Find("tint")->type, State::Type::Unsupported);
  EXPECT_EQ(state.Find("tint")->index, 2);
  // A repeated name keeps the first value.
  EXPECT_EQ(state.Find("n")->number, 3.0);
  // An entry without a function name is still kept.
  EXPECT_EQ(state.Find("n")->functionName, "");
  // Neither index, function nor name was given for the last entry, and its value can still be
  // looked up.
  EXPECT_EQ(state.Find("")->boolean, true);
}

}  // namespace
