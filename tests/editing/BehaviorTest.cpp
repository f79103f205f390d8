// The edit-time behaviour: layer keys and the layer counter through adding,
// resizing, removing, copying and reading; attaching and listing script
// data; the highest expose level; the counter's stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"

namespace {

using namespace TambleEngine;
using TestSupport::LogCapture;
using Flag = SerializeAttribute::Flag;
using LogType = Debug::LogType;
using Key = Play::Resource::Key;

// Fixture around one project that owns the behaviours and scripts a test creates. MakeBehavior
// gives a behaviour whose change notices are counted in `changes`, and Read gives one built from
// stored JSON. Keys and Names then show how the layers are filed after an edit.
class BehaviorTest : public ::testing::Test {
protected:
  // Runs before the members are destructed, so the project drops its resources while `changes`,
  // which the subscribers write through `this`, still exists.
  void TearDown() override { project.Destroy(); }

  // Layer keys start at -1, so MakeBehavior(3) holds the keys -1, 0 and 1.
  Edit::Behavior& MakeBehavior(int layers = 0) {
    auto& behavior = project.Create<Edit::Behavior>();
    behavior.AddSubscriber(Play::Resource::OnChangeDelegate(&behavior, &changes, [this](Key) { ++changes; }));
    for (int i = 0; i < layers; ++i) behavior.AddLayer();
    // Adding the layers above was itself reported. Starting again from zero lets a test count only
    // its own changes.
    changes = 0;
    return behavior;
  }
  // Keys in map order, each checked against its layer's index.
  static std::vector<int> Keys(Edit::Behavior& behavior) {
    std::vector<int> keys;
    for (const auto& [key, layer] : behavior.GetLayerDict()) {
      // A layer is known both by its key in the dictionary and by its own index. Renumbering has
      // to move the two together.
      EXPECT_EQ(layer->GetLayerIndex(), key);
      keys.push_back(key);
    }
    return keys;
  }
  static std::vector<std::string> Names(Edit::Behavior& behavior) {
    std::vector<std::string> names;
    for (const auto& [key, layer] : behavior.GetLayerDict()) names.push_back(layer->GetName());
    return names;
  }
  // Writes each layer's present key into its name, so that a test can still tell after a
  // renumbering where a layer came from.
  static void NameLayers(Edit::Behavior& behavior) {
    for (const auto& [key, layer] : behavior.GetLayerDict()) {
      Edit::Behavior::AssignLayer(*layer, true, true, false, "was " + std::to_string(key), "");
    }
  }
  // With level 0 the script stays without code or variables. A higher level gives it one variable,
  // "speed". SetCode has to come first, because it creates the variable that GetVariable then
  // looks up.
  Edit::ScriptData& MakeScript(int exposeLevel = 0) {
    auto& script = project.Create<Edit::ScriptData>();
    if (exposeLevel > 0) {
      Edit::ScriptMetaData::Variables exposed = {{"speed", std::make_shared<Edit::VariableMetaData>("numbervariable")}};
      script.SetCode(Edit::ScriptMetaData("", false, false, exposed));
      script.GetVariable("speed")->ExposeLevel(exposeLevel);
    }
    return script;
  }
  // The behaviour read here has no subscriber, so nothing it does reaches `changes`.
  Edit::Behavior& Read(const Json& stored, Flag flag = Flag::Edit) {
    auto& behavior = project.Create<Edit::Behavior>();
    BinaryCollectionArray none;
    behavior.Deserialize(stored, none, flag);
    return behavior;
  }

  // Declared before the project and therefore destructed after it.
  TestSupport::FakeFactories factories;
  Edit::Project project{false};
  int changes = 0;
};

using KeyList = std::vector<int>;

TEST_F(BehaviorTest, LayersAreAddedUnderTheCounter) {
  Edit::Behavior& behavior = MakeBehavior();
  // The counter is the key the next layer will get, so an empty behaviour answers -1.
  EXPECT_EQ(behavior.GetLayerCounter(), -1);
  for (int i = 0; i < 3; ++i) {
    const auto& layer = behavior.AddLayer();
    EXPECT_EQ(layer.GetName(), "layer");
    EXPECT_TRUE(layer.GetOpaque());
    EXPECT_TRUE(layer.GetGeometry());
    EXPECT_FALSE(layer.GetTrigger());
  }
  // Three additions take the keys -1, 0 and 1 and move the counter from -1 to 2, with one notice
  // for each layer.
  EXPECT_EQ(Keys(behavior), (KeyList{-1, 0, 1}));
  EXPECT_EQ(behavior.GetLayerCounter(), 2);
  EXPECT_EQ(changes, 3);
}

TEST_F(BehaviorTest, SetNumberOfLayersAddsAndRemovesAtTheTop) {
  Edit::Behavior& behavior = MakeBehavior();
  behavior.SetNumberOfLayers(3);
  EXPECT_EQ(Keys(behavior), (KeyList{-1, 0, 1}));
  // Going from three layers to one takes away keys 1 and 0. Key -1 stays and the counter falls
  // back to 0.
  behavior.SetNumberOfLayers(1);
  EXPECT_EQ(Keys(behavior), (KeyList{-1}));
  EXPECT_EQ(behavior.GetLayerCounter(), 0);
  behavior.SetNumberOfLayers(0);
  EXPECT_TRUE(behavior.GetLayerDict().empty());
  EXPECT_EQ(behavior.GetLayerCounter(), -1);
}

TEST_F(BehaviorTest, RemovingALayerNumbersTheRestAgain) {
  Edit::Behavior& behavior = MakeBehavior(3);
  NameLayers(behavior);
  // The layers behind the removed one move down by one: "was 0" is now filed under -1 and "was 1"
  // under 0. The counter drops from 2 to 1, and all of it is reported as a single change.
  behavior.RemoveLayer(-1);
  EXPECT_EQ(Keys(behavior), (KeyList{-1, 0}));
  EXPECT_EQ(Names(behavior), (std::vector<std::string>{"was 0", "was 1"}));
  EXPECT_EQ(behavior.GetLayerCounter(), 1);
  EXPECT_EQ(changes, 1);
  // The new layer takes the lowered counter as its key, so no gap is left behind.
  EXPECT_EQ(behavior.AddLayer().GetLayerIndex(), 1);

  changes = 0;
  // The valid keys are now -1 to 1. 5 and -2 lie well outside, and 2 is the counter itself, one
  // past the last layer. None of them may remove or report anything.
  for (const int outside : {5, -2, 2}) behavior.RemoveLayer(outside);
  EXPECT_EQ(Keys(behavior), (KeyList{-1, 0, 1}));
  EXPECT_EQ(changes, 0);
}

TEST_F(BehaviorTest, ScriptDataIsAttachedOnceAndForwardsItsChanges) {
  Edit::Behavior& behavior = MakeBehavior(2);
  Edit::ScriptData& script = MakeScript();
  LogCapture log;
  // Two layers have the keys -1 and 0, so 5 names none. The refusal leaves no subscription on the
  // script and sends no notice.
  EXPECT_FALSE(behavior.AddScriptData(script, 5));
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Behavior.AddScriptData: Unable to find layer (5).", LogType::Error));
  EXPECT_EQ(script.SubscriberCount(), 0u);
  EXPECT_EQ(changes, 0);

  EXPECT_TRUE(behavior.AddScriptData(script, 0));
  // Attaching the same script again succeeds but does not list it twice.
  EXPECT_TRUE(behavior.AddScriptData(script, 0));
  // The [1] is a position in the dictionary, not a key: the second entry is the layer with key 0.
  EXPECT_EQ(behavior.GetLayerDict()[1].second->ScriptCount(), 1u);
  changes = 0;
  script.OnChange();
  EXPECT_EQ(changes, 1) << "one forwarded change, however often it was attached";
}

TEST_F(BehaviorTest, ScriptDataIsListedAndDetachedByLayer) {
  Edit::Behavior& behavior = MakeBehavior(2);
  Edit::ScriptData& first = MakeScript();
  Edit::ScriptData& second = MakeScript();
  behavior.AddScriptData(first, -1);
  behavior.AddScriptData(second, -1);
  // The list keeps the order in which the scripts were attached, and RemoveScriptData counts its
  // positions in that order.
  EXPECT_EQ(behavior.GetEditScriptDataList(-1), (std::vector<Edit::ScriptData*>{&first, &second}));
  EXPECT_TRUE(behavior.GetEditScriptDataList(0).empty());

  LogCapture log;
  // An unknown layer and a layer without scripts both give an empty list. Only the logged error
  // tells them apart.
  EXPECT_TRUE(behavior.GetEditScriptDataList(7).empty());
  EXPECT_TRUE(
      log.Contains("TambleEngine.Edit.Behavior.GetEditScriptDataList: Unable to find layer (7).", LogType::Error));
  EXPECT_FALSE(behavior.RemoveScriptData(7, 0));
  EXPECT_TRUE(
      log.Contains("TambleEngine.Edit.Behavior.RemoveScriptData: Unable to remove script data.", LogType::Error));
  // The layer exists, but its two scripts have positions 0 and 1, so position 2 is refused.
  EXPECT_FALSE(behavior.RemoveScriptData(-1, 2));

  changes = 0;
  EXPECT_TRUE(behavior.RemoveScriptData(-1, 0));
  EXPECT_EQ(behavior.GetEditScriptDataList(-1), (std::vector<Edit::ScriptData*>{&second}));
  // Detaching also gives back the layer's reference to the script.
  EXPECT_EQ(first.GetReferenceCount(), 0);
  EXPECT_EQ(changes, 1);
}

TEST_F(BehaviorTest, TheHighestExposeLevelIsTakenOverAllLayers) {
  Edit::Behavior& behavior = MakeBehavior(2);
  EXPECT_EQ(behavior.GetHighestExposeLevel(), 0);
  // The levels 1, 3 and 2 put the highest in the middle, so taking just the first or the last
  // script would give a wrong answer.
  behavior.AddScriptData(MakeScript(1), -1);
  behavior.AddScriptData(MakeScript(3), 0);
  behavior.AddScriptData(MakeScript(2), 0);
  EXPECT_EQ(behavior.GetHighestExposeLevel(), 3);
}

TEST_F(BehaviorTest, ACopyCarriesLayersScriptsAndCounter) {
  Edit::Behavior& behavior = MakeBehavior(3);
  NameLayers(behavior);
  behavior.SetName("Walker");
  behavior.SetTag(Play::TagItem::TAG::Platform);
  behavior.SetPhysicsLayer(4);
  Edit::ScriptData& script = MakeScript();
  behavior.AddScriptData(script, 0);

  LogCapture log;
  Edit::Behavior* copy = behavior.Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Contains("Use Serialize/Deserialize.", LogType::Warning));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_EQ(copy->GetProject(), &project);
  EXPECT_EQ(copy->GetName(), "Walker");
  EXPECT_EQ(copy->GetTag(), Play::TagItem::TAG::Platform);
  // The physics layer is not carried over: the original has 4, the copy starts without one.
  EXPECT_EQ(copy->GetPhysicsLayer(), Play::Behavior::noPhysicsLayer);
  EXPECT_EQ(Keys(*copy), (KeyList{-1, 0, 1}));
  EXPECT_EQ(Names(*copy), Names(behavior));
  // The copy holds the very same script object. Scripts are shared between the two behaviours, not
  // duplicated.
  EXPECT_EQ(copy->GetEditScriptDataList(0), (std::vector<Edit::ScriptData*>{&script}));
  // The counter came along as well. Had it started again at -1, this layer would collide with a
  // copied one.
  EXPECT_EQ(copy->AddLayer().GetLayerIndex(), 2);

  int copyChanges = 0;
  copy->AddSubscriber(Play::Resource::OnChangeDelegate(copy, &copyChanges, [&](Key) { ++copyChanges; }));
  script.OnChange();
  EXPECT_EQ(copyChanges, 1) << "the copy follows its scripts too";
}

TEST_F(BehaviorTest, AReadBehaviourNeverFilesTwoLayersUnderOneKey) {
  const Json layers = Json::parse(R"([{"key": "-1", "layerData": {}}, {"key": "0", "layerData": {}},
                                      {"key": "1", "layerData": {}}])");
  struct Case {
    Json counter;
    int next;
  };
  // The next key is the larger of the stored counter and the highest layer key plus one. With
  // layers up to key 1, a missing counter, 0 and -1 all give 2, while 7 is kept although it leaves
  // a gap.
  for (const Case& c : {Case{nullptr, 2}, Case{0, 2}, Case{-1, 2}, Case{7, 7}}) {
    Json stored = {{"layers", layers}};
    // The null case leaves the field out altogether instead of storing a null.
    if (!c.counter.is_null()) stored["layerCounter"] = c.counter;
    Edit::Behavior& behavior = Read(stored);
    EXPECT_EQ(behavior.AddLayer().GetLayerIndex(), c.next) << stored.dump();
  }
  // A play-only save carries no counter: the layers decide.
  EXPECT_EQ(Read({{"layers", layers}, {"layerCounter", 0}}, Flag::Play).AddLayer().GetLayerIndex(), 2);
}

TEST_F(BehaviorTest, TheCounterIsStoredWithTheEditFlagOnly) {
  Edit::Behavior& behavior = MakeBehavior(2);
  BinaryCollectionArray collection;
  EXPECT_FALSE(behavior.Serialize(collection, Flag::Play).contains("layerCounter"));
  const Json stored = behavior.Serialize(collection, Flag::Edit);
  // Two layers leave the counter at 1. The default of -5 makes a missing field fail the check.
  EXPECT_EQ(stored.value("layerCounter", -5), 1);
  EXPECT_EQ(Read(stored).GetLayerCounter(), 1);
}

}  // namespace
