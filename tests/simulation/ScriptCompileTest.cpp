// Compiling script resources into running scripts, and the values their
// variables take: the instance's own, else the blueprint's, else the
// declared default, also after the objects are rebuilt.
#include <gtest/gtest.h>

#include "foundation/BinaryCollectionArray.h"
#include "level/ScriptDataContent.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"
#include "support/ScriptingFixture.h"

namespace {

using namespace ScriptingTest;
using Play::ScriptDataContent;
using Flag = SerializeAttribute::Flag;

// The chunk sets speed to 2 while the dictionary declares 5, so the result shows which of the two
// won. Update writes what it sees into the global seen, joined by spaces: with the defaults, "5
// base false 1", where the last number is at.x and not the step count.
const char* kWalker = R"({
  "code": "speed = 2\nlocal steps = 0\nfunction Update()\n  steps = steps + 1\n  seen = speed .. ' ' .. label .. ' ' .. tostring(armed) .. ' ' .. at.x\nend",
  "variableDict": {
    "numbervariable": [{"name": "speed", "value": 5}],
    "textvariable": [{"name": "label", "value": "base"}],
    "boolvariable": [{"name": "armed", "value": false}],
    "pointvariable": [{"name": "at", "value": {"x": 1, "y": 2}}]
  },
  "usesNormal": true,
  "collisionFunction": false
})";

class ScriptCompileTest : public ScriptingFixture {
protected:
  // Filled in the constructor body, when both members exist, so that every test can compile the
  // walker and read its declared variables at once.
  ScriptCompileTest() { walker.ReadContent(Json::parse(kWalker), collection); }

  // The object's scripts as a behaviour with one layer (key 0) holding the walker.
  std::vector<VariableInstance::DeclaredLayer> Declared() const { return {{0, {walker.GetDeclaredVariables()}}}; }

  // A game object built from the blueprint: its layer 0 runs the walker.
  std::unique_ptr<TestSupport::FakeGameObject> Build(std::uint32_t guid) {
    // The script is compiled against the object that will hold it and starts from the declared
    // defaults. Overrides reach it only when a variable list is loaded for this object afterwards.
    auto built = std::make_unique<TestSupport::FakeGameObject>(guid);
    built->GetScriptDictionary()[0].push_back(walker.Compile("Walker", *built));
    return built;
  }

  // Runs Update once first, because seen is written only there; "?" stands for a seen that can't
  // be read as a string. The object must come from Build, whose layer 0 has the script at index 0.
  static std::string Seen(TestSupport::FakeGameObject& built) {
    auto* script = dynamic_cast<LuaScript*>((*built.GetScriptDictionary().Find(0))[0].get());
    script->RunUpdateFunction();
    return script->GetVariable<std::string>("seen").value_or("?");
  }

  ScriptDataContent walker;
  BinaryCollectionArray collection;
};

TEST_F(ScriptCompileTest, CompilingSetsTheDeclaredDefaultsOverTheChunksOwnValues) {
  auto compiled = walker.Compile("Walker", object);
  auto* script = dynamic_cast<LuaScript*>(compiled.get());
  ASSERT_NE(script, nullptr);
  // 5 and not the chunk's 2: the default is applied after the chunk's own assignment has run.
  EXPECT_EQ(script->GetVariable<float>("speed"), 5.0f);
  EXPECT_EQ(script->GetCodeList().front(), walker.GetCode());
  EXPECT_TRUE(script->UsesCollisionData());
  EXPECT_FALSE(script->HasCollisionFunction());
  EXPECT_FALSE(script->IsSimulated());
  ASSERT_NE(script->GetStartState(), nullptr);
  // steps is a local that Update captures, so the start state has to cover more than globals. It
  // holds 0, the value before any Update.
  EXPECT_EQ(script->GetStartState()->Find("steps")->number, 0.0);
  script->RunUpdateFunction();
  EXPECT_EQ(script->GetVariable<std::string>("seen"), "5 base false 1");
}

TEST_F(ScriptCompileTest, ASourceThatFailsGivesADisabledScriptInItsPlace) {
  ScriptDataContent broken;
  // The parameter list is never closed, so loading fails. Compile still returns an object, and the
  // failure shows in IsDisabled and a warning with the script's name.
  broken.ReadContent(Json::parse(R"({"code": "function Update(\n", "variableDict": {}})"), collection);
  auto compiled = broken.Compile("Broken", object);
  EXPECT_TRUE(compiled->IsDisabled());
  EXPECT_TRUE(Logged(LogType::Warning, {".LoadCode: Script \"Broken\"", "syntax error"}));
}

TEST_F(ScriptCompileTest, InstanceOverBlueprintOverDefaultSurvivesRebuilding) {
  auto templateObject = Build(1);
  VariableInstance::List blueprint(templateObject.get());
  blueprint.LoadVariableInstances(Declared(), templateObject.get());
  ASSERT_TRUE(blueprint.SetVariable("label", std::string("blue")));
  ASSERT_TRUE(blueprint.SetVariable("speed", 6.0f));
  EXPECT_EQ(Seen(*templateObject), "6 blue false 1");

  auto placed = Build(2);
  VariableInstance::List instance(placed.get());
  // Loads from the blueprint's list instead of the bare declarations, which is how label arrives
  // as "blue". Setting speed to 9 then hides the blueprint's 6 for this object alone.
  instance.LoadVariableInstances(blueprint, placed.get());
  ASSERT_TRUE(instance.SetVariable("speed", 9.0f));
  EXPECT_EQ(Seen(*placed), "9 blue false 1");

  // The blueprint is rebuilt (its behaviour changed), then the instance: new
  // objects whose scripts start from the defaults.
  templateObject = Build(1);
  // The list outlives the object it was filled for, so loading it again puts 6 and "blue" into the
  // new script. This comes before the instance's reload, which takes label from the blueprint.
  blueprint.LoadVariableInstances(Declared(), templateObject.get());
  EXPECT_EQ(Seen(*templateObject), "6 blue false 1");
  placed = Build(2);
  instance.LoadVariableInstances(blueprint, placed.get());
  EXPECT_EQ(Seen(*placed), "9 blue false 1");

  // The same through the stored forms of both lists.
  const Json storedBlueprint = blueprint.Serialize(collection, Flag::Edit);
  const Json storedInstance = instance.Serialize(collection, Flag::Edit);
  auto readTemplate = Build(1);
  VariableInstance::List readBlueprint(readTemplate.get());
  // The stored overrides are read before the load that carries them into the scripts.
  readBlueprint.Deserialize(storedBlueprint, collection, Flag::Edit);
  readBlueprint.LoadVariableInstances(Declared(), readTemplate.get());
  auto readPlaced = Build(2);
  VariableInstance::List readInstance(readPlaced.get());
  readInstance.Deserialize(storedInstance, collection, Flag::Edit);
  readInstance.LoadVariableInstances(readBlueprint, readPlaced.get());
  EXPECT_EQ(Seen(*readPlaced), "9 blue false 1");
  // Loading over the blueprint must leave the instance's stored form unchanged.
  EXPECT_EQ(readInstance.Serialize(collection, Flag::Edit), storedInstance);

  // Without an override anywhere the default holds.
  VariableInstance::List plain(nullptr);
  // A list can be loaded with no object behind it and still serve as a blueprint, here one that
  // overrides nothing.
  plain.LoadVariableInstances(Declared(), nullptr);
  auto other = Build(3);
  VariableInstance::List otherInstance(other.get());
  otherInstance.LoadVariableInstances(plain, other.get());
  EXPECT_EQ(Seen(*other), "5 base false 1");
}

TEST_F(ScriptCompileTest, APointOverrideReachesTheScriptAsAVectorTable) {
  auto placed = Build(2);
  VariableInstance::List instance(placed.get());
  instance.LoadVariableInstances(Declared(), placed.get());
  // Update reads at.x, so the value must arrive as a table with that field: x turns from 1 to 4,
  // while the other variables keep their defaults.
  ASSERT_TRUE(instance.SetVariable("at", ScriptVariable::VectorValue(Creator::Vector2(4, 5))));
  EXPECT_EQ(Seen(*placed), "5 base false 4");
}

}  // namespace
