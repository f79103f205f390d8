// The stored forms and rules of the concrete resource classes.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "level/Animation.h"
#include "level/AudioSource.h"
#include "level/Behavior.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/Controller.h"
#include "level/Dummy.h"
#include "level/LevelFormatError.h"
#include "level/ScriptData.h"
#include "level/Sound.h"
#include "level/Tamble.h"
#include "support/TestProject.h"

using namespace LevelTest;
using Play::Resource;
using TestSupport::LogCapture;
using LogType = Debug::LogType;

namespace {

class ResourceTypesTest : public ::testing::Test {
protected:
  // Creates a T in the project and then reads the JSON into it. The project owns the result, so
  // the reference stays good until the fixture is torn down. The resource is created before the
  // text is read, so a read that throws has already added a T to the project.
  template <class T>
  T& Read(const std::string& json) {
    T& resource = project.Create<T>();
    resource.Deserialize(Json::parse(json), collection, Flag::Edit);
    return resource;
  }

  // Has to be constructed before the project and destroyed after it, so member order matters here.
  TestSupport::FakeFactories factories;
  TestProject project;
  BinaryCollectionArray collection;
};

struct ChangeCounter {
  int calls = 0;
  void Changed(Resource::Key) { ++calls; }
};

}  // namespace

TEST_F(ResourceTypesTest, BlueprintHoldsItsResourcesInTheOrderRead) {
  const Resource::Key camera[] = {typeid(Play::Camera)};
  Play::Blueprint& made = project.Create<Play::Blueprint>(true, camera);
  // With true as the first argument, Tamble and Behavior come ahead of the types that were passed
  // in.
  EXPECT_EQ(made.GetResourceTypes(), (std::vector<Resource::Key>{typeid(Play::Tamble), typeid(Play::Behavior),
                                                                 typeid(Play::Camera)}));
  // The key is left out while no idle animation is set.
  EXPECT_FALSE(Stored(made).contains("animationHandle"));

  auto& read = Read<Play::Blueprint>(R"({"resources": [{"index": 0, "id": "Behavior"}, {"index": 2, "id": "Tamble"}],
                                         "sortZIndex": 3})");
  // The stored order wins over the order of a newly made blueprint: Behavior stays ahead of Tamble
  // here, and on writing too.
  EXPECT_EQ(read.GetResourceTypes(), (std::vector<Resource::Key>{typeid(Play::Behavior), typeid(Play::Tamble)}));
  ASSERT_EQ(read.GetResourceHandles().size(), 2u);
  EXPECT_EQ(read.GetResourceHandles()[0].second->GetIndex(), 0);
  EXPECT_EQ(read.GetResourceHandles()[1].second->GetIndex(), 2);
  EXPECT_EQ(read.SortZIndex(), 3);
  EXPECT_EQ(read.GetIdleAnimationHandle(), nullptr);
  EXPECT_EQ(read.GetGameObject()->GetResourceID(), read.GetResourceNumber());
  const Json written = Stored(read);
  EXPECT_EQ(written["resources"].dump(), R"([{"index":0,"id":"Behavior"},{"index":2,"id":"Tamble"}])");
  // A blueprint holds one resource per type, so a second Tamble entry makes the read throw even
  // though its index differs.
  EXPECT_THROW(Read<Play::Blueprint>(R"({"resources": [{"index": 0, "id": "Tamble"}, {"index": 1, "id": "Tamble"}]})"),
               Play::LevelFormatError);
}

TEST_F(ResourceTypesTest, BlueprintInitialisesAndHandsOverWhatItHolds) {
  Play::Tamble& tamble = project.Create<Play::Tamble>();
  // Index 0 refers to the project's first Tamble, which is why the sheet is created before the
  // blueprint is read.
  auto& blueprint = Read<Play::Blueprint>(R"({"resources": [{"index": 0, "id": "Tamble"}]})");
  ASSERT_FALSE(blueprint.IsInitialized());
  // Reading marks a resource uninitialised, so the check below shows that the blueprint
  // initialised the sheet it holds.
  tamble.Deserialize(Stored(tamble), collection, Flag::Edit);
  blueprint.Initialize();
  EXPECT_TRUE(tamble.IsInitialized());
  // The drawing reaches the game object once, not once for the read and again for Initialize.
  EXPECT_EQ(static_cast<TestSupport::FakeGameObject*>(blueprint.GetGameObject())->tambleCalls, 1);
  EXPECT_EQ(blueprint.GetResource<Play::Tamble>(), &tamble);
  EXPECT_EQ(blueprint.GetResource<Play::Behavior>(), nullptr);
}

// Held resources that would make the blueprint initialise itself, or a scene,
// or that would be lost when the level is saved again.
TEST_F(ResourceTypesTest, BlueprintHoldingABlueprintASceneOrAnUnknownTypeIsRefused) {
  for (const char* stored :
       {R"({"resources": [{"index": 0, "id": "Blueprint"}]})", R"({"resources": [{"index": 0, "id": "Scene"}]})",
        R"({"resources": [{"index": 0, "id": "Tambles"}]})"}) {
    EXPECT_THROW(Read<Play::Blueprint>(stored), Play::LevelFormatError) << stored;
  }
}

TEST_F(ResourceTypesTest, BehaviourLayersAreKeyedByTheirStoredKey) {
  // Covers three ways of naming a layer. The first has no key and lands at -1 in spite of its
  // layerIndex 5, the second has only a key, and the third has a key 2 that overrules its
  // layerIndex 5.
  auto& behavior = Read<Play::Behavior>(R"({"layers": [
      {"layerData": {"layerIndex": 5, "name": "body", "scripts": []}},
      {"key": "0", "layerData": {"opaque": false}},
      {"key": "2", "layerData": {"layerIndex": 5, "description": "spikes"}}]})");
  const auto& layers = behavior.GetLayerDict();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].first, -1);
  EXPECT_EQ(layers[0].second->GetName(), "body");
  EXPECT_EQ(layers[2].second->GetLayerIndex(), 2) << "the key decides the layer index";
  // The layer at key 0 gives nothing but opaque, so the other values checked here are the
  // defaults.
  const Play::Behavior::Layer& plain = *layers[1].second;
  EXPECT_FALSE(plain.GetOpaque());
  EXPECT_TRUE(plain.GetGeometry());
  EXPECT_FALSE(plain.GetTrigger());
  EXPECT_EQ(plain.GetDescription(), "TODO");
  // The layers at 0 and 2 are listed; the one at -1 is not a sampling layer.
  EXPECT_EQ(behavior.GetSamplingLayers(), (std::vector<Play::Behavior::Layer*>{layers[1].second.get(),
                                                                               layers[2].second.get()}));
  EXPECT_EQ(behavior.GetPhysicsLayer(), Play::Behavior::noPhysicsLayer);
  const Json written = Stored(behavior);
  // The key missing from the text is written out as -1, and keys are written as strings.
  EXPECT_EQ(written["layers"][0]["key"], "-1");
  EXPECT_EQ(written["layers"][2]["key"], "2");
  // The string "1" and the number 1 mean the same key, so this pair is a duplicate. The line after
  // it has a key that is no number. Both make the read throw.
  EXPECT_THROW(Read<Play::Behavior>(R"({"layers": [{"key": "1"}, {"key": 1}]})"), Play::LevelFormatError);
  EXPECT_THROW(Read<Play::Behavior>(R"({"layers": [{"key": "one"}]})"), Play::LevelFormatError);
}

TEST_F(ResourceTypesTest, RemovingAScriptTwoLayersUseDropsItFromBoth) {
  Play::ScriptData& script = project.Create<Play::ScriptData>();
  auto& behavior = Read<Play::Behavior>(R"({"layers": [{"key": "-1"}, {"key": "0"}]})");
  for (auto& [key, layer] : behavior.GetLayerDict()) {
    layer->Add(script);
    layer->Add(script);
    EXPECT_EQ(layer->ScriptCount(), 1u) << "a script is added to a layer once";
  }
  ChangeCounter changes;
  behavior.AddSubscriber(Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(changes));
  LogCapture log;
  // With true the removal goes ahead although both layers use the script. The behaviour reports
  // two changes, one for each layer that drops it.
  EXPECT_TRUE(script.Remove(true));
  EXPECT_EQ(changes.calls, 2);
  for (auto& [key, layer] : behavior.GetLayerDict()) EXPECT_EQ(layer->ScriptCount(), 0u);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  // The counter is local and the behaviour outlives it, so the subscription must end here.
  behavior.RemoveSubscriber(Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(changes));
}

TEST_F(ResourceTypesTest, BehaviourFollowsItsScriptsOnceInitialised) {
  Play::ScriptData& script = project.Create<Play::ScriptData>();
  auto& behavior = Read<Play::Behavior>(R"({"layers": [{"key": "-1", "layerData": {"scripts": [{"index": 0}]}}]})");
  // The layer without a key of its own in other tests is the same one that is asked for here by
  // its number, -1; script index 0 is the project's only script.
  ASSERT_EQ(behavior.GetScriptDataList(-1), std::vector<Play::ScriptData*>{&script});
  behavior.Initialize();
  // Subscribed after Initialize, so changes reported while initialising are not counted. A change
  // to a held script is then passed on as a change of the behaviour: one SetTag gives one call.
  ChangeCounter changes;
  behavior.AddSubscriber(Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(changes));
  script.SetTag(Play::TagItem::TAG::Trap);
  EXPECT_EQ(changes.calls, 1);
  behavior.RemoveSubscriber(Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(changes));
}

TEST_F(ResourceTypesTest, SmallResourcesReadTheirKeysOrTheirDefaults) {
  EXPECT_EQ(Read<Play::Camera>("{}").GetSize(), 10);
  EXPECT_EQ(Read<Play::Camera>(R"({"size": 4.5})").GetSize(), 4.5);
  // Here the missing key reads as true, although a newly created controller is no player. The
  // default for reading and the one for creating differ, so they cannot be merged.
  EXPECT_TRUE(Read<Play::Controller>(R"({"prefabPath": "Hero"})").IsPlayer()) << "written before the key existed";
  EXPECT_FALSE(Read<Play::Controller>(R"({"prefabPath": "Hero", "player": false})").IsPlayer());
  EXPECT_FALSE(project.Create<Play::Controller>().IsPlayer());
  // Null is a stored value in its own right: it reads as no path and is written back as null
  // instead of being left out.
  auto& controller = Read<Play::Controller>(R"({"prefabPath": null})");
  EXPECT_FALSE(controller.GetPrefabPath().has_value());
  EXPECT_TRUE(Stored(controller)["prefabPath"].is_null());

  const std::vector<std::string> resourceKeys = {"tag", "selectionType", "name", "resourceNumber",
                                                 "description", "displayName", "sortPrioIndex"};
  // AudioSource adds no keys of its own to the common ones.
  EXPECT_EQ(Keys(Stored(project.Create<Play::AudioSource>())), resourceKeys);
  // Either key can switch collision data on: usesNormal by itself, or usesCollisionData while
  // usesNormal is false.
  auto& script = Read<Play::ScriptData>(R"({"usesNormal": true})");
  EXPECT_TRUE(script.UsesCollisionData());
  EXPECT_TRUE(Read<Play::ScriptData>(R"({"usesNormal": false, "usesCollisionData": true})").UsesCollisionData());
  // An empty dictionary is written as an empty object; the key is not dropped.
  EXPECT_EQ(Stored(script)["variableDict"].dump(), "{}");
}

TEST_F(ResourceTypesTest, MediaResourcesReleaseTheirItemOnce) {
  Play::Sound& sound = project.Create<Play::Sound>();
  ASSERT_NE(sound.GetAudioClip(), nullptr);
  // Remove lets go of the clip, so the getter gives null afterwards. The second call has nothing
  // left to release and must neither fail nor log.
  EXPECT_TRUE(sound.Remove(false));
  EXPECT_EQ(sound.GetAudioClip(), nullptr);
  LogCapture log;
  EXPECT_TRUE(sound.Remove(false));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourceTypesTest, DrawingReadsItsLayersAndDefaults) {
  auto& fresh = project.Create<Play::Tamble>();
  EXPECT_FALSE(fresh.GetContinuousCollisionDetection());
  // Without a display texture of its own the sheet shows its color texture, and the stored form
  // then leaves the key out.
  EXPECT_EQ(fresh.GetDisplayTexture(), fresh.GetColorTexture());
  EXPECT_FALSE(Stored(fresh).contains("displayTexture"));
  EXPECT_FALSE(Stored(fresh).contains("layers"));
  LogCapture log;
  // Without a layer list the result is an empty optional, with a plain log message and not an
  // error.
  EXPECT_FALSE(fresh.GetOpaqueLayers().has_value());
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Tamble.GetOpaqueLayers: Layer list is null!", LogType::Log));

  auto& read = Read<Play::Tamble>(R"({"layers": [
      {"geometry": true},
      {"type": "TambleEngine.Play.Tamble+PrimitiveLayer", "opaque": false, "mode": 2},
      {"type": "TambleEngine.Play.Tamble+SampleLayer", "samples": [{"x": 0.25, "y": 0.5}], "offset": {"x": 1}}]})");
  EXPECT_TRUE(read.GetContinuousCollisionDetection()) << "a stored sheet without the key uses it";
  EXPECT_FALSE(read.UseEdgeDetection());
  EXPECT_EQ(read.Reduction(), 20);
  ASSERT_EQ(read.GetLayerList().size(), 3u);
  // A layer without a type is read as a SampleLayer, and its missing keys come out as opaque,
  // Polygon and no samples.
  const auto* untyped = dynamic_cast<const Play::Tamble::SampleLayer*>(read.GetLayerList()[0].get());
  ASSERT_NE(untyped, nullptr);
  EXPECT_TRUE(untyped->opaque);
  EXPECT_EQ(untyped->mode, Play::Tamble::LayerMode::Polygon);
  EXPECT_TRUE(untyped->samples.empty());
  EXPECT_EQ(read.GetLayerList()[1]->mode, Play::Tamble::LayerMode::Circle);
  // One float per layer in list order, 1 where the flag is set. Opaque defaults to true and only
  // the second layer turns it off, giving 1, 0, 1. Geometry defaults to false and only the first
  // layer turns it on, giving 1, 0, 0.
  EXPECT_EQ(*read.GetOpaqueLayers(), (std::vector<float>{1, 0, 1}));
  EXPECT_EQ(*read.GetGeometryLayers(), (std::vector<float>{1, 0, 0}));
  const Json layers = Stored(read)["layers"];
  // An empty sample list is left out when writing. An offset that was read with x alone is written
  // in full, with y as 0.
  EXPECT_FALSE(layers[0].contains("samples"));
  EXPECT_EQ(layers[2]["samples"].dump(), R"([{"x":0.25,"y":0.5}])");
  EXPECT_EQ(layers[2]["offset"].dump(), R"({"x":1.0,"y":0.0})");

  // A type name that is no layer class makes the read throw; there is no fallback to SampleLayer
  // as there is for a missing type.
  EXPECT_THROW(Read<Play::Tamble>(R"({"layers": [{"type": "System.String"}]})"), Play::LevelFormatError);
  read.Clear();
  EXPECT_EQ(read.GetColorTexture(), nullptr);
  EXPECT_EQ(read.GetGeometry(), nullptr);
}
