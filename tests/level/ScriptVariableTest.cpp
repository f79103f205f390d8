// Script variables and the per-object override lists.
#include <gtest/gtest.h>

#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"

namespace {

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using namespace TambleEngine::DataType::Scripting;
using namespace TambleEngine::DataType::Scripting::VariableType;
using Flag = SerializeAttribute::Flag;

// One row of the type table; resetJson is the value that a newly created variable of that type
// must write.
struct TypeCase {
  ScriptVariable::Type type;
  const char* identifier;
  Json resetJson;
};

TEST(ScriptVariable, FiveTypesWithTheirIdentifiersResetValuesAndJson) {
  const TypeCase cases[] = {
      {typeid(BoolVariable), "boolvariable", Json(false)},
      {typeid(NumberVariable), "numbervariable", Json(0.0f)},
      {typeid(PointVariable), "pointvariable", Json{{"x", 0.0f}, {"y", 0.0f}}},
      {typeid(ReferenceVariable), "referencevariable", Json(4294967295u)},
      {typeid(TextVariable), "textvariable", Json("")},
  };
  BinaryCollectionArray collection;
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.identifier);
    // The lookup is checked in both directions, because the identifier written with a variable is
    // what selects its type again on reading.
    EXPECT_EQ(ScriptVariable::IdentifierToType(c.identifier), c.type);
    EXPECT_EQ(ScriptVariable::TypeToIdentifier(c.type), c.identifier);
    auto variable = ScriptVariable::Create("v", c.type);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetType(), c.type);
    EXPECT_EQ(variable->Serialize(collection), (Json{{"name", "v"}, {"value", c.resetJson}}));
  }
  // Identifiers are matched exactly, case included: "NumberVariable" differs from the known one
  // only in its capitals and still finds nothing.
  EXPECT_EQ(ScriptVariable::IdentifierToType("NumberVariable"), std::nullopt);
  EXPECT_EQ(ScriptVariable::IdentifierToType(""), std::nullopt);
  // Pins the reset value of a reference as the largest unsigned 32-bit number in text form;
  // through a signed 32-bit type it would come out as -1.
  EXPECT_EQ(Json(4294967295u).dump(), "4294967295");

  TestSupport::LogCapture log;
  // The base class is no variable type of its own, so Create answers with null and an error in the
  // log instead of throwing. Callers have to check the result.
  EXPECT_EQ(ScriptVariable::Create("v", typeid(ScriptVariable)), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Scripting.ScriptVariable.Create: Unable to create instance of type: "
                           "TambleEngine::DataType::Scripting::ScriptVariable",
                           Debug::LogType::Error));
}

TEST(ScriptVariable, ReadsItsJsonAndKeepsWhatIsMissing) {
  BinaryCollectionArray collection;
  TextVariable text("say");
  // The JSON has no "name", so the name given to the constructor stays. The reference below shows
  // the other case, where a stored name replaces the empty one.
  text.Deserialize(Json{{"value", "hi"}}, collection);
  EXPECT_EQ(text.GetName(), "say");
  EXPECT_EQ(text.Value(), "hi");
  ReferenceVariable reference("");
  reference.Deserialize(Json{{"name", "target"}, {"value", 12}}, collection);
  EXPECT_EQ(reference.Value(), 12u);
  EXPECT_EQ(reference.GetName(), "target");

  PointVariable point("p");
  // Keeps the address to show that reading updates the existing vector in place, so whoever shares
  // it sees the new numbers. Only x is stored here: it becomes 3, and y keeps its 0.
  Vector2* vector = point.Value().get();
  point.Deserialize(Json{{"value", {{"x", 3}}}}, collection);
  EXPECT_EQ(point.Value().get(), vector);
  EXPECT_EQ(vector->X(), 3.0f);
  EXPECT_EQ(vector->Y(), 0.0f);
}

TEST(ScriptVariable, APointCopySharesTheVectorUntilOneGetsANewOne) {
  PointVariable point("p");
  auto copy = point.Copy();
  auto* copied = dynamic_cast<PointVariable*>(copy.get());
  ASSERT_NE(copied, nullptr);
  // Compares the pointers and not the coordinates: after Copy both variables hold the very same
  // vector.
  EXPECT_EQ(copied->Value(), point.Value());
  // SetValue swaps the pointer in the copy only, so the original still reads 0. Changing the
  // shared vector itself would have reached both.
  copied->SetValue(ScriptVariable::VectorValue(Creator::Vector2(5, 6)));
  EXPECT_NE(copied->Value(), point.Value());
  EXPECT_EQ(point.Value()->X(), 0.0f);
  EXPECT_THROW(point.SetValue(1.0f), std::invalid_argument);
  EXPECT_EQ(point.GetValueType(), std::type_index(typeid(Vector2)));
}

class VariableListTest : public ::testing::Test {
protected:
  // A behaviour with layers 2 (two scripts) and -1 (one script).
  std::vector<VariableInstance::DeclaredLayer> Declared() const {
    // The lists hold addresses of the fixture's own variables, which must outlive any use of them.
    // "speed" is declared by both scripts of layer 2, so its name alone does not identify an
    // instance. Counted by script, this gives 2 + 1 + 1 = 4 instances.
    return {{2, {{&speed, &label}, {&speed}}}, {-1, {{&armed}}}};
  }

  TestSupport::FakeGameObject object{1};
  NumberVariable speed{"speed"};
  TextVariable label{"label"};
  BoolVariable armed{"armed"};
  BinaryCollectionArray collection;
};

TEST_F(VariableListTest, OnlyOverridesAreWrittenAndReadBack) {
  VariableInstance::List list(&object);
  list.LoadVariableInstances(Declared(), &object);
  EXPECT_EQ(list.Count(), 4u);
  // All four instances still share the script's value, so the stored list is empty. An entry
  // appears only once a value has been set on the object.
  EXPECT_EQ(list.Serialize(collection, Flag::Edit), Json::parse(R"({"variableList": []})"));
  EXPECT_TRUE(list.SetVariable("label", std::string("hello")));
  EXPECT_FALSE(list.SetVariable("missing", 1.0f));
  const Json stored = list.Serialize(collection, Flag::Edit);
  EXPECT_EQ(stored, Json::parse(R"({"variableList": [{"id": "textvariable",
      "variable": {"name": "label", "value": "hello"}, "shared": false, "layer": 2, "index": 0}]})"));

  VariableInstance::List read(&object);
  Json withUnknown = stored;
  // An entry of an unknown type must cost only itself: it is skipped with one warning, and the
  // valid override before it is kept.
  withUnknown["variableList"].push_back(Json{{"id", "colourvariable"}, {"variable", {{"name", "c"}}}});
  TestSupport::LogCapture log;
  read.Deserialize(withUnknown, collection, Flag::Edit);
  EXPECT_EQ(read.Count(), 1u);
  EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);
  EXPECT_EQ(read.GetVariable<std::string>("label"), (std::pair<bool, std::string>{true, "hello"}));
  // The first part tells whether the name exists, not whether the type fits. "label" read as a
  // number gives true with the default 0, while a missing name gives false.
  EXPECT_EQ(read.GetVariable<float>("label"), (std::pair<bool, float>{true, 0.0f}));
  EXPECT_EQ(read.GetVariable<float>("missing"), (std::pair<bool, float>{false, 0.0f}));
  EXPECT_EQ(read.GetList().front()->Layer(), 2);
}

TEST_F(VariableListTest, RebuildingKeepsOverridesThatStillMatchAndAddsNewVariablesAsShared) {
  VariableInstance::List list(&object);
  list.LoadVariableInstances(Declared(), &object);
  // The first "speed" is layer 2, position 0.
  ASSERT_TRUE(list.SetVariable("speed", 9.0f));
  ASSERT_TRUE(list.SetVariable("armed", true));

  // The script at layer 2, position 0 gained a variable; "armed" moved away.
  NumberVariable jump("jump");
  // Layer -1 is left out, and the first script now declares three variables. The rebuilt order is
  // "speed", "label", "jump" and then the second script's "speed", which the indices below rely
  // on.
  const std::vector<VariableInstance::DeclaredLayer> changed{{2, {{&speed, &label, &jump}, {&speed}}}};
  list.LoadVariableInstances(changed, &object);
  ASSERT_EQ(list.Count(), 4u);
  const auto instances = list.GetList();
  EXPECT_FALSE(instances[0]->IsSharedWithScript());
  // The override survives because name, type, layer and position all still match. The "speed" at
  // position 1 differs in position alone and so shows the script's own 0.
  EXPECT_EQ(instances[0]->GetValue<float>(), (std::pair<bool, float>{true, 9.0f}));
  EXPECT_TRUE(instances[2]->IsSharedWithScript());
  EXPECT_EQ(instances[2]->GetName(), "jump");
  // The override was made for position 0 only.
  EXPECT_TRUE(instances[3]->IsSharedWithScript());
  EXPECT_EQ(instances[3]->GetValue<float>().second, 0.0f);
  EXPECT_EQ(list.GetVariable<bool>("armed").first, false);

  list.LoadWithoutBehavior();
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(VariableListTest, AnOverrideStoredWithoutPositionMatchesTheNameAnywhere) {
  VariableInstance::List list(&object);
  list.Deserialize(Json::parse(R"({"variableList": [
      {"id": "numbervariable", "variable": {"name": "speed", "value": 4}, "shared": false}]})"),
                   collection, Flag::Edit);
  // A missing index is read as -1, which stands for any position when the list is rebuilt.
  ASSERT_EQ(list.GetList().front()->Index(), -1);
  // The script at position 0 declares nothing, so "speed" is found at position 1 of layer 5. The
  // rebuilt instance takes that real position and keeps the stored 4.
  const std::vector<VariableInstance::DeclaredLayer> layers{{5, {{}, {&speed}}}};
  list.LoadVariableInstances(layers, &object);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.GetList().front()->Index(), 1);
  EXPECT_EQ(list.GetVariable<float>("speed").second, 4.0f);

  // Same name, other type: no match.
  TextVariable textSpeed("speed");
  // The three differ from each other in one respect at a time: b has another type than a, and c
  // another position. Either difference is enough to make them different variables, while a copy
  // of a still counts as the same.
  VariableInstance a(&object, nullptr, speed, 5, 1);
  VariableInstance b(&object, nullptr, textSpeed, 5, 1);
  VariableInstance c(&object, nullptr, speed, 5, 0);
  EXPECT_FALSE(VariableInstance::SameVariable(a, b));
  EXPECT_FALSE(VariableInstance::SameVariable(a, c));
  EXPECT_TRUE(VariableInstance::SameVariable(a, VariableInstance(a, &object)));
}

}  // namespace
