// The script resource's own data: declared variables with their editor
// information, collision settings, and its JSON keys.
#include <gtest/gtest.h>

#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "level/ScriptDataContent.h"
#include "level/Behavior.h"
#include "level/LevelFormatError.h"
#include "level/ScriptData.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"
#include "support/TestProject.h"

namespace {

using namespace TambleEngine;
using namespace TambleEngine::DataType::Scripting;
using namespace TambleEngine::DataType::Scripting::VariableType;
using Play::ScriptDataContent;
using Flag = SerializeAttribute::Flag;

// Overrides the change hook with a counter, so a test can tell a value that was stored from a set
// that was refused: only the first may raise the count.
class CountingContent : public ScriptDataContent {
public:
  int changes = 0;

protected:
  void OnVariableValueChanged() override { ++changes; }
};

class ScriptDataTest : public ::testing::Test {
protected:
  // WriteContent fills the object it is handed, so this starts from an empty one. The result then
  // holds the script's own keys and nothing else, which lets a test compare it whole.
  Json Write(const ScriptDataContent& content) {
    Json object = Json::object();
    content.WriteContent(object, collection);
    return object;
  }

  BinaryCollectionArray collection;
};

// Each entry feeds a different case: "speed" has every editor field filled, "jump" holds the
// highest expose level (3), "tint" has a type that no variable class answers to, and "say" has
// editor fields but no "exposeLevel".
const char* kStored = R"({
  "code": "function Update() end",
  "variableDict": {
    "numbervariable": [
      {"name": "speed", "value": 5, "exposeLevel": 2, "description": "How fast", "customName": "Speed",
       "min": 1, "max": 10, "tags": ["move", "fast"]},
      {"name": "jump", "value": 3, "exposeLevel": 3, "description": "", "customName": "", "min": 0, "max": 0}
    ],
    "colourvariable": [{"name": "tint", "value": 1}],
    "textvariable": [{"name": "say", "value": "hi", "description": "ignored without exposeLevel", "tags": ["x"]}]
  },
  "usesCollisionData": true,
  "collisionFunction": false,
  "onlyPlayerCollision": true
})";

TEST_F(ScriptDataTest, ReadsAndWritesItsKeysInOrder) {
  ScriptDataContent content;
  content.ReadContent(Json::parse(kStored), collection);
  EXPECT_EQ(content.GetCode()->code, "function Update() end");
  // Four entries are stored, but "tint" is dropped because its type is unknown. That leaves
  // "speed", "jump" and "say", and reading goes on without an error.
  EXPECT_EQ(content.GetVariableCount(), 3);
  EXPECT_EQ(content.GetVariableCount(typeid(NumberVariable)), 2);
  EXPECT_EQ(content.GetVariableCount(typeid(BoolVariable)), 0);
  EXPECT_EQ(content.GetVariableNames(), (std::vector<std::string>{"speed", "jump", "say"}));
  EXPECT_EQ(content.GetVariableNames(typeid(TextVariable)), (std::vector<std::string>{"say"}));
  EXPECT_TRUE(content.UsesCollisionData());
  EXPECT_FALSE(content.HasCollisionFunction());
  EXPECT_TRUE(content.OnlyPlayerCollision());

  const auto* speed = content.GetVariable("speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->GetDescription(), "How fast");
  EXPECT_EQ(speed->GetCustomName(), "Speed");
  EXPECT_EQ(speed->GetMax(), 10.0f);
  // Without "exposeLevel" nothing of the editor information is read.
  const auto* say = content.GetVariable("say");
  EXPECT_EQ(say->GetDescription(), "");
  EXPECT_FALSE(say->GetTags().has_value());

  // The expected output is the input with two differences: the unknown "colourvariable" group is
  // gone, and "say" is written with default editor fields. Its stored description and tags do not
  // come back, because they were never read.
  Json expected = Json::parse(kStored);
  expected["variableDict"].erase("colourvariable");
  expected["variableDict"]["textvariable"][0] = Json::parse(
      R"({"name": "say", "value": "hi", "exposeLevel": 0, "description": "", "customName": "", "min": 0, "max": 0})");
  EXPECT_EQ(Write(content), expected);

  ScriptDataContent empty;
  // With no variables the key must still be written, as an empty object. Had it been left out,
  // indexing would yield null and the comparison would fail.
  EXPECT_EQ(Write(empty)["variableDict"], Json::object());
}

TEST_F(ScriptDataTest, OlderDocumentsSayUsesNormal) {
  struct Case {
    const char* json;
    bool uses;
  };
  // The newer key wins whenever it is present, even when it says false: "usesNormal" true with
  // "usesCollisionData" false gives false. The older key counts only when the newer one is absent,
  // and with neither the answer is false.
  const Case cases[] = {
      {R"({"usesNormal": true})", true},
      {R"({"usesNormal": true, "usesCollisionData": false})", false},
      {R"({"usesCollisionData": true})", true},
      {R"({})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ScriptDataContent content;
    content.ReadContent(Json::parse(c.json), collection);
    EXPECT_EQ(content.UsesCollisionData(), c.uses);
  }
}

TEST_F(ScriptDataTest, HighestExposeLevelFollowsTheVariableThatHoldsIt) {
  ScriptDataContent content;
  content.ReadContent(Json::parse(kStored), collection);
  EXPECT_EQ(content.HighestExposeLevel(), 3);
  // The pair's second part is the name of the variable that holds the highest level, here "jump"
  // with 3.
  EXPECT_EQ(content.GetHighestExposeLevel()->second, "jump");
  // Lowering "jump" from 3 to 1 makes the reported level 1, although "speed" still has 2. The
  // result follows the remembered holder and is not a new maximum over all variables.
  content.GetVariable("jump")->ExposeLevel(1);
  EXPECT_EQ(content.HighestExposeLevel(), 1);
  EXPECT_EQ(ScriptDataContent().HighestExposeLevel(), 0);
}

TEST_F(ScriptDataTest, TagsAreAllOrNothing) {
  ScriptDataContent content;
  auto& data = content.AddVariable(std::make_unique<BoolVariable>("armed"));
  const std::vector<std::string> x{"x"};
  // A variable that was never given tags has none of those asked for, so this is a plain false and
  // not an error.
  EXPECT_FALSE(data.HasTag(x));
  const std::vector<std::string> xy{"x", "y"};
  data.AddTag(xy);
  EXPECT_TRUE(data.HasTag(x));
  // Every tag asked for must be there: "x" is present but "z" is not, so the answer is false. An
  // empty request has nothing that could be missing and is therefore true.
  EXPECT_FALSE(data.HasTag(std::vector<std::string>{"x", "z"}));
  EXPECT_TRUE(data.HasTag({}));
}

TEST_F(ScriptDataTest, VariableValuesAreReadAndSetByNameAndType) {
  CountingContent content;
  content.ReadContent(Json::parse(kStored), collection);
  EXPECT_EQ(content.GetVariableValue<float>("speed"), 5.0f);
  EXPECT_EQ(content.GetVariableValue<float>("missing"), std::nullopt);
  TestSupport::LogCapture log;
  // A wrong type gives the same empty result as an unknown name. The error in the log is what
  // tells a caller that the variable exists but was asked for as the wrong type.
  EXPECT_EQ(content.GetVariableValue<bool>("say"), std::nullopt);
  EXPECT_TRUE(log.Contains("Tried to cast a variable(say) wrong type(bool), ", Debug::LogType::Error));

  // An unknown name is refused with false and creates no variable, so the change hook must not run
  // and the counter stays at 0.
  EXPECT_FALSE(content.SetVariableValue("missing", 1.0f));
  EXPECT_EQ(content.changes, 0);
  EXPECT_TRUE(content.SetVariableValue("speed", 7.0f));
  EXPECT_EQ(content.changes, 1);
  EXPECT_EQ(content.GetVariableValue<float>("speed"), 7.0f);
  // Setting is stricter than reading: a value of the wrong type throws, where a read of the wrong
  // type logs and returns nothing.
  EXPECT_THROW(content.SetVariableValue("speed", std::string("fast")), std::invalid_argument);
}

TEST_F(ScriptDataTest, AVariableDictThatIsNoObjectIsRefusedWithItsKind) {
  // The empty array is listed beside the filled one because it could pass for "no variables". It
  // has to be refused just the same.
  for (const char* stored : {R"({"variableDict": [1, 2]})", R"({"variableDict": []})", R"({"variableDict": 5})"}) {
    SCOPED_TRACE(stored);
    ScriptDataContent content;
    // The exception is caught by hand because its text is checked too. The comparison ends at "but
    // is ", so the kind named after it is left open.
    try {
      content.ReadContent(Json::parse(stored), collection);
      ADD_FAILURE() << "read without a word";
    } catch (const Play::LevelFormatError& error) {
      EXPECT_NE(std::string(error.what()).find("member \"variableDict\": type must be object, but is "),
                std::string::npos)
          << error.what();
    }
    // Runs after the failed read and makes sure that no variable was left behind in the content.
    EXPECT_EQ(content.GetVariableCount(), 0);
  }
}

}  // namespace


namespace {

struct ChangeCounter {
  int calls = 0;
  void Changed(Play::Resource::Key) { ++calls; }
};

class ScriptResourceTest : public ::testing::Test {
protected:
  // Declared before the project, so the factories are set up before it is built and are still
  // there while it is destroyed.
  TestSupport::FakeFactories factories;
  LevelTest::TestProject project;
  BinaryCollectionArray collection;
};

TEST_F(ScriptResourceTest, ItsKeysFollowTheResourceKeysAndAChangedValueIsSignalled) {
  auto& script = project.Create<Play::ScriptData>();
  script.Deserialize(Json::parse(kStored), collection, Flag::Edit);
  const Json stored = LevelTest::Stored(script);
  const auto keys = LevelTest::Keys(stored);
  // An assertion rather than an expectation, since the next check steps back five places from the
  // end and would leave the vector if there were fewer keys.
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
            (std::vector<std::string>{"code", "variableDict", "usesCollisionData", "collisionFunction",
                                      "onlyPlayerCollision"}));
  EXPECT_EQ(Play::ScriptData::GetID(), "Script");

  ChangeCounter changes;
  script.AddSubscriber(Play::Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(changes));
  EXPECT_TRUE(script.SetVariableValue("speed", 8.0f));
  EXPECT_EQ(changes.calls, 1);
  // The delegate refers to a local counter, while the script lives on in the project. It is taken
  // off before the counter goes out of scope, by building an equal delegate again.
  script.RemoveSubscriber(Play::Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(changes));
}

TEST_F(ScriptResourceTest, ABlueprintsListIsRebuiltFromItsBehaviour) {
  auto& first = project.Create<Play::ScriptData>();
  first.Deserialize(Json::parse(R"({"variableDict": {"numbervariable": [{"name": "speed", "value": 5}]}})"),
                    collection, Flag::Edit);
  auto& second = project.Create<Play::ScriptData>();
  second.Deserialize(Json::parse(R"({"variableDict": {"boolvariable": [{"name": "armed", "value": true}]}})"),
                     collection, Flag::Edit);
  auto& behavior = project.Create<Play::Behavior>();
  behavior.Deserialize(Json::parse(R"({"layers": [{"key": "-1"}, {"key": "4"}]})"), collection, Flag::Edit);
  // The first script is added to both layers, so "speed" must be listed once for each use. The
  // expected entries, as layer and index, are (-1, 0), (4, 0) and (4, 1), where the index is the
  // script's position within its layer.
  behavior.GetLayer(-1)->Add(first);
  behavior.GetLayer(4)->Add(first);
  behavior.GetLayer(4)->Add(second);

  TestSupport::FakeGameObject object(1);
  VariableInstance::List list(&object);
  list.LoadVariableInstances(&behavior, &object);
  const auto instances = list.GetList();
  ASSERT_EQ(instances.size(), 3u);
  EXPECT_EQ((std::vector<int>{instances[0]->Layer(), instances[1]->Layer(), instances[2]->Layer()}),
            (std::vector<int>{-1, 4, 4}));
  EXPECT_EQ((std::vector<int>{instances[0]->Index(), instances[1]->Index(), instances[2]->Index()}),
            (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(instances[2]->GetValue<bool>(), (std::pair<bool, bool>{true, true}));

  list.SetVariable("armed", false);
  // The cast selects the overload that takes a behaviour. A null behaviour empties the list,
  // including the override just made, while the null object does not replace the one the list was
  // built with.
  list.LoadVariableInstances(static_cast<Play::Behavior*>(nullptr), nullptr);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.GetGameObject(), &object);
}

}  // namespace
