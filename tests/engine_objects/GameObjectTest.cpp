/*
 * Checks the part of a game object that works without an engine: its properties, stored JSON form,
 * script layers, copying, destroy countdown and listeners. The tests run on FakeGameObject and
 * FakeScript, which count calls and keep what they were given, and a fixture sets up the factories
 * that make them. Most storage tests write an object, read the text into another and compare field
 * by field. Scripts read from JSON come back as holders that carry their stored state but no name
 * or owner. Copied scripts, in contrast, belong to the copy.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine_objects/GameObject.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "support/Fakes.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using SerializeAttribute::Flag;
using TestSupport::FakeGameObject;
using TestSupport::FakeScript;

namespace {

class GameObjectTest : public ::testing::Test {
protected:
  // Declared in the fixture so that the factories are there before a test body runs; Instantiate,
  // Deserialize and Creator rely on them to make objects and scripts.
  TestSupport::FakeFactories factories;
  BinaryCollectionArray collection;

  // Adds to the end of the layer's list and creates the layer if it is new. The reference is taken
  // before the pointer is moved; it stays valid because the move hands over ownership and leaves
  // the script where it is.
  static FakeScript& AddScript(GameObject& object, int layer, const std::string& name, bool simulated) {
    auto script = std::make_unique<FakeScript>(name, &object, false);
    script->simulated = simulated;
    script->SetLayerIndex(layer);
    FakeScript& ref = *script;
    object.GetScriptDictionary()[layer].push_back(std::move(script));
    return ref;
  }
  // The layer must exist, as the result of Find is used unchecked, and each script must be a
  // FakeScript, since the cast is not verified.
  static FakeScript& ScriptAt(GameObject& object, int layer, std::size_t i) {
    return static_cast<FakeScript&>(*(*object.GetScriptDictionary().Find(layer))[i]);
  }
};

}  // namespace

// The text is compared whole, so the order of the keys counts too. The document read back has no
// "immortal" key, and the flag set at the start must survive it.
TEST(GameObjectProperties, JsonInOrderAndMissingKeysKeepFlags) {
  BinaryCollectionArray collection;
  GameObject::Properties properties;
  properties.SetImmortal(true);
  EXPECT_EQ(properties.Serialize(collection, Flag::Play).dump(),
            R"({"lockRotation":false,"lockX":false,"lockY":false,"immortal":true})");
  properties.Deserialize(Json::parse(R"({"lockRotation": false, "lockX": true, "lockY": false})"), collection, Flag::Edit);
  EXPECT_TRUE(properties.GetLockX());
  EXPECT_FALSE(properties.GetLockY());
  EXPECT_TRUE(properties.GetImmortal()) << "a missing key leaves its flag";
  const GameObject::Properties copy(properties);
  EXPECT_TRUE(copy.GetLockX());
  EXPECT_FALSE(GameObject::Properties::NonRestrictive().GetImmortal());
}

// Writes an object full of awkward values, checks the text, reads it into an object that starts
// with other values and checks each field. Number 4294967295 is the largest 32-bit one and would
// be spoilt by a signed type on the way.
TEST_F(GameObjectTest, JsonRoundTripWithEdgeValues) {
  FakeGameObject written(4294967295u);
  written.SetKinematic();
  // Negative zero equals zero in a comparison, so the reading side checks the sign bit instead.
  written.SetMass(-0.0f);
  written.SetLinearDrag(0.1f);
  written.SetAngularDrag(std::numeric_limits<float>::quiet_NaN());
  written.SetPhysics2DMaterial(GameObject::PhysicsMaterial::MediumFrictionBouncy);
  written.SetCollisionFunction(true);
  written.SetScaleMinMax(0.5f, 20);
  written.SetAssetValue(12.5f);
  written.SetTambleLocalBoundSize(1.5f, 2);
  written.GetProperties().SetLockY(true);
  // Puts the countdown at 1, so that a destruction under way is part of what is stored.
  written.StartDestroy();
  AddScript(written, 0, "run", true);
  AddScript(written, 0, "idle", false);
  AddScript(written, 2, "other", true);

  const Json json = written.Serialize(collection, Flag::Play);
  EXPECT_EQ(json.dump(), written.Serialize(collection, Flag::Edit).dump()) << "NaN compares unequal, its text does not";
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // The order is part of the stored form. There is no "color" key, because no colour was set on
  // this object.
  EXPECT_EQ(keys, (std::vector<std::string>{"properties", "kinematic", "isStatic", "mass", "linearDrag", "angularDrag",
                                            "destroyedState", "guid", "physicsMaterial", "hasCollisionFunction",
                                            "scaleMin", "scaleMax", "assetValue", "tambleLocalBoundSize",
                                            "scriptLayers"}));
  // "idle" was not simulated, so it has no state to store. It is written as an empty string, which
  // keeps its place in the list, so the scripts after it keep their positions.
  EXPECT_EQ(json["scriptLayers"].dump(),
            R"([{"layerIndex":0,"scripts":[{"scriptState":{"name":"run"}},""]},)"
            R"({"layerIndex":2,"scripts":[{"scriptState":{"name":"other"}}]}])");

  FakeGameObject read(0);
  // Goes through text instead of handing over the Json value, so that what printing and parsing do
  // to the numbers is tested as well.
  read.Deserialize(Json::parse(json.dump()), collection, Flag::Edit);
  EXPECT_EQ(read.GetIdentifier(), 4294967295u);
  EXPECT_TRUE(read.IsKinematic());
  EXPECT_FALSE(read.GetStatic());
  EXPECT_TRUE(std::signbit(read.GetMass()));
  // 0.1 has no exact binary form; comparing bits shows that the text carries enough digits to give
  // back the same float.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read.GetLinearDrag()), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_TRUE(std::isnan(read.GetAngularDrag()));
  EXPECT_EQ(read.GetSetPhysics2DMaterial(), GameObject::PhysicsMaterial::MediumFrictionBouncy);
  EXPECT_TRUE(read.HasCollisionFunction());
  EXPECT_EQ(read.GetScaleMin(), 0.5f);
  EXPECT_EQ(read.GetScaleMax(), 20);
  EXPECT_EQ(read.GetAssetValue(), 12.5f);
  EXPECT_EQ(read.GetDestroyedState(), 1) << "a countdown in progress is kept";
  EXPECT_TRUE(read.GetProperties().GetLockY());
  ASSERT_NE(read.GetTambleLocalBoundSize(), nullptr);
  EXPECT_EQ(read.GetTambleLocalBoundSize()->Components(), (std::array<float, 2>{1.5f, 2}));
  EXPECT_EQ(read.ColorField(), nullptr) << "no colour was written";
  // The field stays null, yet GetColor answers with white, so callers do not have to deal with a
  // missing colour.
  EXPECT_EQ(read.GetColor()->Components(), (std::array<float, 4>{1, 1, 1, 1}));

  ASSERT_EQ(read.GetScriptDictionary().Count(), 2u);
  FakeScript& run = ScriptAt(read, 0, 0);
  // A holder waits for the real script: it has the stored state, while name and owner are still
  // empty.
  EXPECT_TRUE(run.holder);
  EXPECT_EQ(run.name, "");
  EXPECT_EQ(run.owner, nullptr);
  EXPECT_EQ(run.loadedState, Json::parse(R"({"name": "run"})"));
  EXPECT_TRUE(ScriptAt(read, 0, 1).loadedState.is_null()) << "a script that never ran has no stored state";
  EXPECT_EQ(read.Serialize(collection)["scriptLayers"][0]["scripts"][0], "") << "holders are written as \"\"";
}

// The older true or false switch wins over "physicsMaterial" when both are there: the 2 is ignored
// and the result is Friction. False means None. With the switch absent the number decides, and
// with both absent the field keeps its value.
TEST_F(GameObjectTest, ColourAndOlderFrictionSwitch) {
  FakeGameObject object(1);
  object.Deserialize(Json::parse(R"({"color": {"x": 1, "y": 0.5}, "frictionPhysics2DMaterial": true, "physicsMaterial": 2})"),
                     collection);
  EXPECT_EQ(object.GetSetPhysics2DMaterial(), GameObject::PhysicsMaterial::Friction);
  ASSERT_NE(object.ColorField(), nullptr);
  // The colour was stored with x and y only; missing components read as 0, not as the 1 of the
  // default white.
  EXPECT_EQ(object.ColorField()->Components(), (std::array<float, 4>{1, 0.5f, 0, 0}));
  EXPECT_EQ(object.Serialize(collection)["color"].dump(), R"({"x":1.0,"y":0.5,"z":0.0,"w":0.0})");

  object.Deserialize(Json::parse(R"({"frictionPhysics2DMaterial": false})"), collection);
  EXPECT_EQ(object.GetSetPhysics2DMaterial(), GameObject::PhysicsMaterial::None);
  object.Deserialize(Json::parse(R"({"physicsMaterial": 1})"), collection);
  EXPECT_EQ(object.GetSetPhysics2DMaterial(), GameObject::PhysicsMaterial::MediumFrictionBouncy);
  object.Deserialize(Json::object(), collection);
  EXPECT_EQ(object.GetSetPhysics2DMaterial(), GameObject::PhysicsMaterial::MediumFrictionBouncy) << "missing keys keep fields";
  // No document here held a mass, so this is the value a new object starts with.
  EXPECT_EQ(object.GetMass(), -1);
}

// Three entries give two layers. Index 3 first gets two scripts, the entry without an index goes
// to layer 0, and the second entry for 3 replaces the earlier list with one script. Layer 3 keeps
// its place at the front.
TEST_F(GameObjectTest, RepeatedLayerIndexKeepsTheLastList) {
  FakeGameObject object(1);
  object.Deserialize(Json::parse(R"({"scriptLayers": [{"layerIndex": 3, "scripts": ["", ""]},
                                                      {"scripts": [""]},
                                                      {"layerIndex": 3, "scripts": [""]}]})"),
                     collection);
  ASSERT_EQ(object.GetScriptDictionary().Count(), 2u);
  EXPECT_EQ(object.GetScriptDictionary().begin()->layerIndex, 3);
  EXPECT_EQ(object.GetScriptDictionary().Find(3)->size(), 1u);
  EXPECT_EQ(object.GetScriptDictionary().Find(0)->size(), 1u) << "a missing layerIndex is 0";
}

// Copies an object with scripts on layers 0 and 2 and nothing on 1. The gap checks that layers are
// carried over by their index and not by their position.
TEST_F(GameObjectTest, InstantiateCopiesScriptsPropertiesAndResourceNumber) {
  FakeGameObject original(1);
  original.SetResourceID(77);
  original.SetTag(GameObject::TAG::Player);
  original.GetProperties().SetLockRotation(true);
  AddScript(original, 0, "a", true);
  AddScript(original, 2, "b", false);
  AddScript(original, 2, "c", false);

  std::unique_ptr<GameObject> copy = original.Instantiate(9);
  EXPECT_EQ(copy->GetIdentifier(), 9u);
  EXPECT_EQ(copy->GetResourceID(), 77u);
  EXPECT_EQ(copy->GetTag(), static_cast<GameObject::TAG>(0)) << "the blueprint sets the tag afterwards";
  EXPECT_TRUE(copy->GetProperties().GetLockRotation());
  std::vector<int> layers;
  for (const auto& layer : copy->GetScriptDictionary()) layers.push_back(layer.layerIndex);
  EXPECT_EQ(layers, (std::vector<int>{0, 2}));
  FakeScript& c = ScriptAt(*copy, 2, 1);
  EXPECT_EQ(c.name, "c");
  // The copied script must point to the copy. An owner left at the original would make the clone's
  // script act on the wrong object.
  EXPECT_EQ(c.owner, copy.get());
  EXPECT_EQ(c.GetLayerIndex(), 2);
  EXPECT_FALSE(c.IsSimulated());
}

// The state goes from 0, nothing planned, to 1 by StartDestroy, and HandleDestroy moves it on. The
// first HandleDestroy after the start still returns false, and the second returns true.
// DestroyedThisFrame holds only in state 1, and ToBeDestroyed holds after the first step.
TEST_F(GameObjectTest, DestroyCountdown) {
  FakeGameObject object(1);
  EXPECT_FALSE(object.HandleDestroy());
  EXPECT_EQ(object.GetDestroyedState(), 0);
  object.StartDestroy();
  EXPECT_TRUE(object.DestroyedThisFrame());
  object.StartDestroy();
  EXPECT_EQ(object.GetDestroyedState(), 1) << "a started countdown is left alone";
  EXPECT_FALSE(object.HandleDestroy());
  EXPECT_TRUE(object.ToBeDestroyed());
  EXPECT_FALSE(object.DestroyedThisFrame());
  EXPECT_TRUE(object.HandleDestroy());

  // Added as already simulated, so that the reset can be seen to take that mark away.
  FakeScript& script = AddScript(object, 0, "s", true);
  object.ResetStates();
  EXPECT_EQ(object.GetDestroyedState(), 0);
  EXPECT_EQ(script.resets, 1);
  EXPECT_EQ(script.startStates, 1);
  EXPECT_FALSE(script.IsSimulated());

  // The counter is fetched before the release, because the script reference can not be used once
  // ReleaseScripts has emptied the dictionary.
  const auto destroyed = script.destroyCount;
  object.ReleaseScripts();
  EXPECT_EQ(*destroyed, 1);
  EXPECT_EQ(object.GetScriptDictionary().Count(), 0u);
}

namespace {

// Implements both listener interfaces, so one recorder can stand in both of an object's lists, and
// keeps the values in the order in which they arrive.
struct Recorder : GameObject::SetVelocityListener, GameObject::AddForceListener {
  std::vector<std::array<float, 3>> velocities;
  std::vector<std::array<float, 2>> forces;
  void OnSetVelocity(float x, float y, float z) override { velocities.push_back({x, y, z}); }
  void OnAddForce(float x, float y) override { forces.push_back({x, y}); }
};

struct FakeResource : IGameObjectResource {
  FakeResource(std::string initialClassName, bool initialApplies)
      : className(std::move(initialClassName)), applies(initialApplies) {}
  std::string className;
  bool applies;
  std::string GetResourceClassName() const override { return className; }
  std::string GetResourceName() const override { return "Boing"; }
  // The return value tells SetResource whether a setter was found. When it applies, it calls
  // SetTamble, whatever the class name says, and the fake object counts that call.
  bool ApplyTo(GameObject& object) override {
    if (applies) object.SetTamble(nullptr);
    return applies;
  }
};

}  // namespace

// Velocity goes to both recorders, force only to the first. The force sent while catching is off
// reaches nobody and is not delivered later. After the first recorder is taken out, only the
// second hears the last velocity.
TEST_F(GameObjectTest, ListenersHearScriptChangesWhileCatchingCallbacks) {
  FakeGameObject object(1);
  Recorder first, second;
  object.UnRegisterOnSetVelocityCallback(&first);  // no list yet: nothing
  object.RegisterOnSetVelocityCallback(&first);
  object.RegisterOnSetVelocityCallback(&second);
  object.RegisterOnAddForceCallback(&first);
  object.SetVelocity(1, 2, 3);
  object.AddForce(4, 5);
  object.SetCatchCallbacks(false);
  object.AddForce(6, 7);
  object.SetCatchCallbacks(true);
  object.UnRegisterOnSetVelocityCallback(&first);
  object.SetVelocity(8, 9, 0);
  EXPECT_EQ(first.velocities, (std::vector<std::array<float, 3>>{{1, 2, 3}}));
  EXPECT_EQ(second.velocities, (std::vector<std::array<float, 3>>{{1, 2, 3}, {8, 9, 0}}));
  EXPECT_EQ(first.forces, (std::vector<std::array<float, 2>>{{4, 5}}));
}

// The object leaves the choice of the setter to the resource's ApplyTo. When that returns false,
// the message joins "Set" with the class name, giving SetSound, and the count of sheet calls stays
// at 1.
TEST_F(GameObjectTest, SetResourceReachesTheMatchingSetOrLogs) {
  FakeGameObject object(1);
  FakeResource drawing("Tamble", true);
  object.SetResource(drawing);
  EXPECT_EQ(object.tambleCalls, 1);

  FakeResource sound("Sound", false);
  TestSupport::LogCapture log;
  object.SetResource(sound);
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.SetResource: Unable to match method: SetSound "
                           "for resource with name: Boing",
                           Debug::LogType::Error));
  EXPECT_EQ(object.tambleCalls, 1);
}

// Creator knows no concrete classes: what it makes depends on what was registered. The casts hold
// because the fixture registered the fakes.
TEST_F(GameObjectTest, FactoryKindsComeFromTheirRegistrations) {
  const std::type_index types[] = {typeid(int), typeid(float)};
  auto withInternal = Creator::GameObjectWithInternal(5, types);
  EXPECT_EQ(static_cast<FakeGameObject&>(*withInternal).internalTypes, 2u);
  auto script = Creator::Script("Jump", *withInternal);
  EXPECT_EQ(static_cast<FakeScript&>(*script).owner, withInternal.get());
  // Replaces the registration with an empty one, so this comes last: from here on Creator can make
  // no game objects and throws.
  Creator::RegisterGameObjects({});
  EXPECT_THROW(Creator::GameObjectWithoutInternal(1), std::logic_error);
}

// Static, kinematic and dynamic exclude each other, so each setter has to clear what the one
// before it set. A new object is dynamic.
TEST_F(GameObjectTest, SettersKeepBodyTypeConsistent) {
  FakeGameObject object(1);
  EXPECT_TRUE(object.GetDynamic());
  object.SetStatic();
  EXPECT_TRUE(object.GetStatic());
  EXPECT_FALSE(object.IsKinematic());
  object.SetKinematic();
  EXPECT_FALSE(object.GetStatic());
  object.SetDynamic();
  EXPECT_TRUE(object.GetDynamic());
  object.FreezeRotation(true);
  EXPECT_TRUE(object.GetProperties().GetLockRotation());
  object.SetName("hero");
  EXPECT_EQ(object.GetName(), "hero");
  object.SetTambleLocalBoundSize(1, 2);
  // The second call replaces the size made by the first, so X is 3 and not 1.
  object.SetTambleLocalBoundSize(3, 4);
  EXPECT_EQ(object.GetTambleLocalBoundSize()->X(), 3);
}
