// The edit-time blueprint: setting, replacing and emptying slots, following
// the resources it holds, the `sampled` rules of a behaviour change and of a
// drawing change, script-variable values, removal by the project, and the
// flag's stored form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/Animation.h"
#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Camera.h"
#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "editing/Sound.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "level/LevelDocument.h"

namespace {

using namespace TambleEngine;
using TestSupport::LogCapture;
using Flag = SerializeAttribute::Flag;
using LogType = Debug::LogType;
using Key = Play::Resource::Key;
using Samples = std::vector<std::shared_ptr<DataType::Vector2>>;

// Fixture for blueprints in one project. A test fills a blueprint's slots with drawings and
// behaviours made here, fires OnChange on one of them, and looks at three things: the `sampled`
// flag, the number of notices in `changes`, and how often the fake template object was given a
// drawing. Setting a slot and a change of the resource in it are separate events with different
// effects on the flag.
class BlueprintTest : public ::testing::Test {
protected:
  void TearDown() override { project.Destroy(); }

  Edit::Blueprint& MakeBlueprint() {
    Edit::Blueprint& made = Edit::Blueprint::CreateBlueprint(project, true, {});
    // Every blueprint made here adds to the same counter, so a test with several of them compares
    // differences or resets it first.
    made.AddSubscriber(Play::Resource::OnChangeDelegate(&made, &changes, [this](Key) { ++changes; }));
    return made;
  }
  // A drawing of sample layers, each with the given number of samples.
  Edit::Tamble& MakeTamble(const std::vector<int>& samplesPerLayer) {
    auto& tamble = project.Create<Edit::Tamble>();
    Play::Tamble::LayerList layers;
    for (const int count : samplesPerLayer) {
      Samples samples;
      // Only the number of samples matters to the tests, so they all share one position. A count
      // of 0 gives a layer without samples.
      for (int i = 0; i < count; ++i) samples.push_back(DataType::Creator::Vector2(0.5f, 0.5f));
      layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(true, true, false, Play::Tamble::LayerMode::Polygon,
                                                                   std::move(samples), nullptr, nullptr));
    }
    // The drawing takes over the layers; the local list is not used after this.
    tamble.SetLayerList(std::move(layers));
    return tamble;
  }
  // A behaviour whose layers have exactly these keys.
  Edit::Behavior& MakeBehavior(const std::vector<int>& keys) {
    // The keys are read from JSON because AddLayer numbers from -1 upwards and could not make a
    // behaviour with the keys 0, 1 and 2 alone.
    auto& behavior = project.Create<Edit::Behavior>();
    Json stored = Json::parse(R"({"layers": []})");
    for (const int key : keys)
      stored["layers"].push_back(Json{{"key", std::to_string(key)}, {"layerData", Json::object()}});
    BinaryCollectionArray none;
    behavior.Deserialize(stored, none, Flag::Edit);
    return behavior;
  }
  // A blueprint of a drawing with one sample and a behaviour, marked sampled
  // by a change of its drawing.
  struct Sampled {
    // References only: the project owns both resources, so this can be returned by value and taken
    // apart with a structured binding.
    Edit::Blueprint& blueprint;
    Edit::Tamble& tamble;
  };
  Sampled MakeSampledBlueprint(const std::vector<int>& behaviorKeys = {-1}) {
    Edit::Blueprint& blueprint = MakeBlueprint();
    Edit::Tamble& tamble = MakeTamble({1});
    blueprint.SetResource(&tamble, typeid(Play::Tamble));
    blueprint.SetResource(&MakeBehavior(behaviorKeys), typeid(Play::Behavior));
    // Filling the slots does not set the flag; the drawing's change does. It has to come after the
    // behaviour is set, because a blueprint without a behaviour stays unsampled.
    tamble.OnChange();
    EXPECT_TRUE(blueprint.GetSampled());
    return {blueprint, tamble};
  }
  // Casting to a reference throws if the template is not the fake object, so a wrong factory ends
  // the test instead of giving a made-up count.
  int FakeTambleCalls(const Edit::Blueprint& blueprint) const {
    return dynamic_cast<TestSupport::FakeGameObject&>(*blueprint.GetGameObject()).tambleCalls;
  }

  // The factories outlive the project, being declared before it.
  TestSupport::FakeFactories factories;
  Edit::Project project{false};
  int changes = 0;
};

TEST_F(BlueprintTest, ABehaviourChangeComparesTheSamplingLayersWithTheDrawingsLayers) {
  struct Case {
    std::vector<int> keys;
    bool sampled;
  };
  // The drawing has three layers, and a behaviour's layer with key -1 is not counted. The keys -1
  // to 2 and the keys 0 to 2 both leave three sampling layers, which match. The keys -1 to 1 leave
  // two, which do not, although that behaviour also has three layers in all.
  for (const Case& c : {Case{{-1, 0, 1, 2}, true}, Case{{0, 1, 2}, true}, Case{{-1, 0, 1}, false}}) {
    Edit::Blueprint& blueprint = MakeBlueprint();
    Edit::Behavior& behavior = MakeBehavior(c.keys);
    // No layer has a sample, so the flag can only come from comparing the layer counts.
    ASSERT_TRUE(blueprint.SetResource(&MakeTamble({0, 0, 0}), typeid(Play::Tamble)));
    ASSERT_TRUE(blueprint.SetResource(&behavior, typeid(Play::Behavior)));
    EXPECT_FALSE(blueprint.GetSampled());
    behavior.OnChange();
    EXPECT_EQ(blueprint.GetSampled(), c.sampled) << c.keys.size() << " layers";
  }
}

TEST_F(BlueprintTest, ADrawingChangeLooksForSamplesWhateverTheLayerCounts) {
  struct Case {
    bool withBehavior;
    std::vector<int> samplesPerLayer;
    bool sampled;
  };
  // Without a behaviour, samples do not help. With one, a single sample in the last layer is
  // enough, and none at all leaves the flag off. The behaviour has just the layer -1 against three
  // drawing layers, so the comparison used for a behaviour change would say no in the last case.
  for (const Case& c : {Case{false, {1, 2}, false}, Case{true, {0, 0, 0}, false}, Case{true, {0, 0, 1}, true}}) {
    Edit::Blueprint& blueprint = MakeBlueprint();
    Edit::Tamble& tamble = MakeTamble(c.samplesPerLayer);
    ASSERT_TRUE(blueprint.SetResource(&tamble, typeid(Play::Tamble)));
    if (c.withBehavior) blueprint.SetResource<Edit::Behavior>(&MakeBehavior({-1}));
    // Both numbers are taken after the slots are filled, so that only the drawing's change is
    // measured.
    const int calls = FakeTambleCalls(blueprint);
    const int before = changes;
    tamble.OnChange();
    EXPECT_EQ(blueprint.GetSampled(), c.sampled);
    EXPECT_EQ(FakeTambleCalls(blueprint), calls + 1) << "the template shows the changed drawing";
    EXPECT_EQ(changes, before + 1);
  }
}

TEST_F(BlueprintTest, OtherResourcesRefreshTheTemplateWithoutTouchingSampled) {
  // The flag is already on here, so a camera or sound that cleared it would be noticed.
  auto [blueprint, tamble] = MakeSampledBlueprint({-1, 0});

  auto& camera = project.Create<Edit::Camera>();
  auto& sound = project.Create<Edit::Sound>();
  for (Play::Resource* resource : std::vector<Play::Resource*>{&camera, &sound}) {
    int before = changes;
    // The resource itself names the slot it belongs in, which lets one loop serve both types.
    ASSERT_TRUE(blueprint.SetResource(resource, resource->GetStorageKey()));
    EXPECT_EQ(changes, before + 1);
    before = changes;
    resource->OnChange();
    EXPECT_EQ(changes, before + 1);
    EXPECT_TRUE(blueprint.GetSampled());
  }
}

TEST_F(BlueprintTest, SettingTheHeldResourceAgainKeepsOneSubscriptionAndReportsOnce) {
  Edit::Blueprint& blueprint = MakeBlueprint();
  Edit::Tamble& tamble = MakeTamble({1});
  blueprint.SetResource(&tamble, typeid(Play::Tamble));
  changes = 0;
  // Setting the same drawing again is still reported once, but it adds neither a second
  // subscription nor a second reference.
  ASSERT_TRUE(blueprint.SetResource(&tamble, typeid(Play::Tamble)));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tamble.SubscriberCount(), 1u);
  EXPECT_EQ(tamble.GetReferenceCount(), 1);
  EXPECT_FALSE(blueprint.GetSampled());
  // A doubled subscription would show here as two notices: the count must go from 1 to 2, not to
  // 3.
  tamble.OnChange();
  EXPECT_EQ(changes, 2);
}

TEST_F(BlueprintTest, EmptyingASlotReportsOnlyWhenItHeldSomething) {
  Edit::Blueprint& empty = MakeBlueprint();
  // Emptying an empty slot succeeds without a notice, since nothing changed.
  EXPECT_TRUE(empty.SetResource(nullptr, typeid(Play::Tamble)));
  EXPECT_EQ(changes, 0);

  auto [blueprint, tamble] = MakeSampledBlueprint();
  changes = 0;
  // Emptying a filled slot clears the flag, ends the subscription on the drawing and gives back
  // its reference, all with one notice.
  EXPECT_TRUE(blueprint.SetResource<Play::Tamble>(nullptr));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(blueprint.GetResource<Play::Tamble>(), nullptr);
  EXPECT_FALSE(blueprint.GetSampled());
  EXPECT_EQ(tamble.SubscriberCount(), 0u);
  EXPECT_EQ(tamble.GetReferenceCount(), 0);

  // Removing by type has the same effect as setting null, and adds one more notice.
  blueprint.RemoveResource<Play::Behavior>();
  EXPECT_EQ(blueprint.GetResource<Play::Behavior>(), nullptr);
  EXPECT_EQ(changes, 2);
}

TEST_F(BlueprintTest, AResourceOfAnotherProjectIsRefusedAndNothingChanges) {
  auto [blueprint, tamble] = MakeSampledBlueprint();
  changes = 0;

  // TearDown destroys only the fixture's project, so the test destroys this one itself at its end.
  Edit::Project other(false);
  auto& foreign = other.Create<Edit::Tamble>();
  LogCapture log;
  // The project is checked before the slot is touched: the old drawing stays in place, the flag
  // stays on, and the foreign drawing gains no subscriber.
  EXPECT_FALSE(blueprint.SetResource(&foreign, typeid(Play::Tamble)));
  EXPECT_TRUE(
      log.Contains("TambleEngine.Edit.Blueprint.SetResource: Can not set resource from other project.", LogType::Log));
  EXPECT_EQ(blueprint.GetResource<Play::Tamble>(), &tamble);
  EXPECT_TRUE(blueprint.GetSampled());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(foreign.SubscriberCount(), 0u);
  other.Destroy();
}

TEST_F(BlueprintTest, NonResourceTypesAreReported) {
  Edit::Blueprint& blueprint = MakeBlueprint();
  LogCapture log;
  // The return value is true here although the type is no resource; the logged error is what
  // reports it.
  EXPECT_TRUE(blueprint.SetResource(nullptr, typeid(int)));
  EXPECT_TRUE(
      log.Contains("TambleEngine.Edit.Blueprint.SetResource: Type is not subclass of Resource.", LogType::Error));
  blueprint.RemoveResource(typeid(std::string));
  EXPECT_TRUE(log.Contains(
      "TambleEngine.Edit.Blueprint.RemoveResource: Can not remove resource using a type which is not a resource.",
      LogType::Error));
  EXPECT_EQ(changes, 0);
}

TEST_F(BlueprintTest, LettingGoOfAResourceRemovesOnlyThisBlueprintsListener) {
  Edit::Blueprint& first = MakeBlueprint();
  int secondChanges = 0;
  // Made without MakeBlueprint so that its notices go to a counter of their own and the two
  // blueprints can be told apart.
  Edit::Blueprint& second = Edit::Blueprint::CreateBlueprint(project, true, {});
  second.AddSubscriber(Play::Resource::OnChangeDelegate(&second, &secondChanges, [&](Key) { ++secondChanges; }));
  Edit::Behavior& behavior = MakeBehavior({-1});
  first.SetResource(&behavior, typeid(Play::Behavior));
  second.SetResource(&behavior, typeid(Play::Behavior));
  ASSERT_EQ(behavior.SubscriberCount(), 2u);

  first.RemoveResource<Play::Behavior>();
  EXPECT_EQ(behavior.SubscriberCount(), 1u);
  // Removing the resource was itself a change of the first blueprint, so both counters start again
  // before the behaviour changes.
  changes = secondChanges = 0;
  behavior.OnChange();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(secondChanges, 1);
}

TEST_F(BlueprintTest, ScriptVariablesFollowTheBehavioursScripts) {
  Edit::Blueprint& blueprint = MakeBlueprint();
  auto& script = project.Create<Edit::ScriptData>();
  Edit::Behavior& behavior = MakeBehavior({-1});
  // The script has no variables yet when it is attached, so the blueprint starts with none to
  // offer.
  behavior.AddScriptData(script, -1);
  blueprint.SetResource(&behavior, typeid(Play::Behavior));

  // A new script version reaches the blueprint through its behaviour.
  Edit::ScriptMetaData::Variables exposed = {{"speed", std::make_shared<Edit::VariableMetaData>("numbervariable")}};
  // The change travels from the script to the behaviour it is attached to, and from there to the
  // blueprint, which then lists the new variable.
  script.SetCode(Edit::ScriptMetaData("Walker", false, false, exposed));
  ASSERT_EQ(blueprint.GetVariableInstanceList()->Count(), 1u);

  changes = 0;
  EXPECT_TRUE(blueprint.SetVariable("speed", 7.0f));
  EXPECT_EQ(changes, 1);
  float speed = 0;
  EXPECT_TRUE(blueprint.GetVariable("speed", speed));
  EXPECT_EQ(speed, 7.0f);
  // A name no script declares is refused for writing and for reading, and causes no notice.
  EXPECT_FALSE(blueprint.SetVariable("jump", 1.0f));
  EXPECT_FALSE(blueprint.GetVariable("jump", speed));
  EXPECT_EQ(changes, 1);
  // The template's own value outlives a rebuild.
  behavior.OnChange();
  EXPECT_TRUE(blueprint.GetVariable("speed", speed));
  EXPECT_EQ(speed, 7.0f);
}

TEST_F(BlueprintTest, AResourceTheProjectRemovesLeavesItsSlot) {
  Edit::Blueprint& blueprint = MakeBlueprint();
  Edit::Tamble& tamble = MakeTamble({1});
  blueprint.SetResource(&tamble, typeid(Play::Tamble));
  LogCapture log;
  // The removal goes through although the blueprint still holds the drawing. The slot empties and
  // the handle leaves the list without an error.
  ASSERT_TRUE(tamble.Remove(true));
  EXPECT_EQ(blueprint.GetResource<Play::Tamble>(), nullptr);
  EXPECT_TRUE(blueprint.GetResourceHandles().empty());
  EXPECT_EQ(log.Count(LogType::Error), 0u);

  // The idle animation: its handle leaves once, also when the blueprint is cleared later.
  auto& animation = project.Create<Edit::Animation>();
  blueprint.SetIdleAnimation(&animation);
  ASSERT_TRUE(animation.Remove(true));
  EXPECT_EQ(blueprint.GetIdleAnimationHandle(), nullptr);
  // Clear goes through the remaining handles. One left over from the removed animation would be
  // taken out a second time, which the error count below would show.
  blueprint.Clear();
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(BlueprintTest, SampledIsStoredAndReadWithTheEditFlagOnly) {
  auto [blueprint, tamble] = MakeSampledBlueprint();

  BinaryCollectionArray collection;
  EXPECT_FALSE(blueprint.Serialize(collection, Flag::Play).contains("sampled"));
  const Json stored = blueprint.Serialize(collection, Flag::Edit);
  ASSERT_EQ(stored.value("sampled", false), true);
  // The same stored document, with the flag in it, is read both ways. A play read ignores the
  // field even though it is there.
  for (const Flag flag : {Flag::Edit, Flag::Play}) {
    auto& read = project.Create<Edit::Blueprint>();
    read.Deserialize(stored, collection, flag);
    EXPECT_EQ(read.GetSampled(), flag == Flag::Edit);
  }
}

TEST_F(BlueprintTest, ALoadedBlueprintFollowsItsResourcesOnceInitialised) {
  Edit::Blueprint& blueprint = MakeBlueprint();
  Edit::Tamble& tamble = MakeTamble({1});
  blueprint.SetResource(&tamble, typeid(Play::Tamble));
  BinaryCollectionArray collection;
  const Json stored = blueprint.Serialize(collection, Flag::Edit);

  auto& read = project.Create<Edit::Blueprint>();
  read.Deserialize(stored, collection, Flag::Edit);
  // Reading fills the slot but does not subscribe. The one subscriber is the first blueprint.
  EXPECT_EQ(tamble.SubscriberCount(), 1u) << "not before its initialisation";
  // A slot set before the initialisation is followed once.
  Edit::Behavior& behavior = MakeBehavior({-1});
  // This slot is followed as soon as it is set, so Initialize must subscribe to the drawing it
  // finds without adding a second listener to the behaviour.
  read.SetResource(&behavior, typeid(Play::Behavior));
  read.Initialize();
  EXPECT_EQ(tamble.SubscriberCount(), 2u);
  EXPECT_EQ(behavior.SubscriberCount(), 1u);
  // Clear ends the subscriptions of this blueprint only; the first one goes on following the
  // drawing.
  read.Clear();
  EXPECT_EQ(tamble.SubscriberCount(), 1u);
  EXPECT_EQ(behavior.SubscriberCount(), 0u);
}

}  // namespace
