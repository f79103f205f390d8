/*
 * Drives game objects backed by an engine object and checks both sides of the pair: the wrapper's
 * own state, and the engine object's name, layer, components and activity. A GameObjectLink
 * component on the engine object points back to its wrapper and must follow it through creation,
 * cloning and destruction. Stored data is read in two halves, the base keys by Deserialize and the
 * engine side by DeserializeInternalGameObject, with the engine object and its sheet put in place
 * between them. Destroying a wrapper sends a pooled engine object back to its pool, while a cloned
 * or wrapped one is really destroyed.
 */
#include <gtest/gtest.h>

#include "engine_objects/Native/Utility/EngineObjectCopy.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "platform/engine/World.h"
#include "foundation/support/LogCapture.h"
#include "platform/physics/Collider2D.h"
#include "support/Fakes.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using TambleEngine::Debug;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
namespace Kinds = Native::Utility::Kinds;

namespace {

class NativeGameObject : public NativeFixture {
protected:
  // Keeps the order of the list, so comparing the names also checks the order of the components.
  static std::vector<std::string> Kinds(const Native::GameObject::ComponentList& list) {
    std::vector<std::string> names;
    for (const auto& kind : list) names.emplace_back(kind.fullName);
    return names;
  }
  // The index set on the script and the dictionary key are the same layer. The dictionary takes
  // over ownership of the script.
  static void AddScript(GameObject& object, int layer, const char* name) {
    auto script = Creator::Script(name, object);
    script->SetLayerIndex(layer);
    object.GetScriptDictionary()[layer].push_back(std::move(script));
  }
};

// Used only for its type identity: a resource type that the code under test cannot know.
struct BehaviourResource {};

}  // namespace

// The link is there even with no resources at all. A sheet adds the body and its client behind the
// link, and the unknown behaviour type adds nothing.
TEST_F(NativeGameObject, ComponentSetFollowsTheResourceTypes) {
  using List = std::vector<std::string>;
  EXPECT_EQ(Kinds(Native::GameObject::ResourceTypesToComponentTypes({})),
            List{"TambleEngine.DataType.Native.Utility.GameObjectLink"});
  const std::vector<std::type_index> drawnWithBehaviour{typeid(SheetResource), typeid(BehaviourResource)};
  EXPECT_EQ(Kinds(Native::GameObject::ResourceTypesToComponentTypes(drawnWithBehaviour)),
            (List{"TambleEngine.DataType.Native.Utility.GameObjectLink", "Platform.Physics.Rigidbody2D",
                  "TambleEngine.DataType.Native.Utility.Rigidbody2DClient"}));

  Native::GameObject& object = Make(drawnWithBehaviour);
  SceneObject* engineObject = object.GetGameObject();
  ASSERT_NE(engineObject, nullptr);
  // The trailing space is part of the expected name of an object that has not been named.
  EXPECT_EQ(engineObject->Name(), "Game Object ");
  EXPECT_EQ(engineObject->GetComponent<Native::Utility::GameObjectLink>()->link, &object);
  EXPECT_EQ(object.GetRigidbody(), nullptr) << "the body is taken with the colliders";
}

// A game object with scripts, a colour and a sheet writes, reads and writes
// again to the same text.
TEST_F(NativeGameObject, StoredFormRoundTripsThroughText) {
  Native::GameObject& written = MakeBox(2.5f, -1, 2, 1);
  // Only the colour comes from JSON; the other state is set through the setters below, with values
  // unlike one another so that mixed-up keys would change the result.
  written.Deserialize(Json::parse(R"({"color": {"x": 1, "y": 0.25, "z": 0, "w": 0.5}})"), collection);
  AddScript(written, 0, "walk");
  AddScript(written, 2, "jump");
  written.SetName("Hero");
  written.SetRotation(0, 0, 30);
  written.SetScale(2, 3, 1);
  written.SetPhysicsLayer(13);
  written.SetVelocity(3, -2, 0);
  written.SetAngularVelocity(-45);
  const std::string text = written.Serialize(collection).dump();
  const Json json = Json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // Taking the last nine keys leaves the base keys before them out of the comparison. The expected
  // list is not alphabetical, so it also relies on Json keeping the order in which keys were
  // written.
  const std::vector<std::string> tail(keys.end() - 9, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"scriptLayers", "name", "active", "position", "rotation", "scale",
                                            "physicsLayer", "velocity", "angularVelocity"}));
  EXPECT_TRUE(json.contains("color"));
  EXPECT_TRUE(json.contains("tambleLocalBoundSize"));
  EXPECT_EQ(json["angularVelocity"], -45.0f);

  // Read the way a placed instance is: base keys, its engine object, its sheet, the engine side.
  auto made = Creator::GameObjectWithoutInternal(0);
  Native::GameObject& read = Keep(std::move(made));
  read.Deserialize(json, collection);
  read.CreateInternalGameObject(std::vector<std::type_index>{typeid(SheetResource)});
  // The same 2 by 1 rectangle as the written box. The sheet is attached by hand here, and the text
  // compared below includes the bound size.
  Native::Geometry sheet(Layers(Outline({Rectangle(2, 1)})));
  read.AttachGeometry(sheet, Native::GameObject::CollisionDetectionMode::Continuous);
  read.DeserializeInternalGameObject(json, collection);
  // Comparing whole texts covers every key that was written, including those without a check of
  // their own.
  EXPECT_EQ(read.Serialize(collection).dump(), text);
  EXPECT_EQ(read.GetGameObject()->Name(), "Hero");
  EXPECT_EQ(read.GetGameObject()->Layer(), 13);
  EXPECT_FLOAT_EQ(read.GetAngularVelocity(), -45);
}

// Clockwise spin is as much motion as anticlockwise: either restores the velocities.
TEST_F(NativeGameObject, StoredVelocitiesAreRestoredWhenTheObjectMoves) {
  struct Case {
    const char* velocity;
    bool restored;
  };
  // A drift of (0.02, 0.02) is about 0.028 long and too slow to be restored by itself, but a spin
  // of 90 in either direction brings it back. A velocity of (0.5, 0) is enough with no spin
  // stored. A spin without a velocity key restores nothing.
  const Case cases[] = {
      {R"("velocity": {"x": 0.02, "y": 0.02}, "angularVelocity": -90)", true},
      {R"("velocity": {"x": 0.02, "y": 0.02}, "angularVelocity": 90)", true},
      {R"("velocity": {"x": 0.02, "y": 0.02}, "angularVelocity": 0)", false},
      {R"("velocity": {"x": 0.5, "y": 0})", true},
      {R"("angularVelocity": 90)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity);
    // A new object for each row, so a body taken in one row cannot make the next one pass.
    Native::GameObject& object = Make();
    object.DeserializeInternalGameObject(Json::parse(std::string("{") + c.velocity + "}"), collection);
    EXPECT_EQ(object.GetRigidbody() != nullptr, c.restored) << "the body is taken only to restore motion";
    if (c.restored) {
      const auto stored = Json::parse(std::string("{") + c.velocity + "}");
      EXPECT_FLOAT_EQ(object.GetVelocity()->X(), stored["velocity"]["x"].get<float>());
      // The (0.5, 0) row has no angularVelocity key, so its expected spin is 0.
      EXPECT_FLOAT_EQ(object.GetAngularVelocity(), stored.value("angularVelocity", 0.0f));
    }
  }
}

TEST_F(NativeGameObject, ClearedObjectWritesNoneAndReadsBackWithoutEngineObject) {
  TestSupport::LogCapture log;
  Native::GameObject& object = Make();
  object.Clear();
  EXPECT_TRUE(object.IsCleared());
  const Json json = object.Serialize(collection);
  EXPECT_EQ(json["none"], "");
  EXPECT_FALSE(json.contains("name"));
  // Fourteen base keys plus "none". A new base key changes this number; the engine-side keys such
  // as the name must stay out.
  EXPECT_EQ(json.size(), 15u) << "the base keys and none";

  // This object starts with an engine object, so being cleared afterwards is the work of the read.
  Native::GameObject& read = Make();
  read.DeserializeInternalGameObject(json, collection);
  EXPECT_TRUE(read.IsCleared());
  // The capture has been running since the start of the test, so making, clearing and writing the
  // objects must not add a Log entry either.
  EXPECT_EQ(log.Count(Debug::LogType::Log), 1u);
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.Deserialize: Loading null game object.",
                           Debug::LogType::Log));
}

TEST_F(NativeGameObject, DestroyRecyclesOnceAndReportsTheSecondTime) {
  TestSupport::LogCapture log;
  auto owned = Creator::GameObjectWithInternal(5, {});
  // Fetched before Destroy so that the engine object can still be looked at afterwards. That works
  // because it goes back to the pool and is not freed.
  SceneObject* engineObject = static_cast<Native::GameObject&>(*owned).GetGameObject();
  owned->Destroy();
  EXPECT_EQ(engineObject->Name(), "Pool Object") << "back in its pool";
  EXPECT_FALSE(engineObject->ActiveSelf());
  // The link is emptied, so an engine object waiting in the pool does not point at a wrapper that
  // is gone.
  EXPECT_EQ(engineObject->GetComponent<Native::Utility::GameObjectLink>()->link, nullptr);
  EXPECT_EQ(log.Count(Debug::LogType::Error), 0u);
  // The engine object was already handed back, so a second call has nothing to recycle and logs an
  // error.
  owned->Destroy();
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.Destroy: Couldn't recycle game object.",
                           Debug::LogType::Error));
  owned.reset();
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u) << "a destroyed wrapper goes quietly";

  // Never destroyed explicitly, so the wrapper's end is itself reported as an error, unlike that
  // of the destroyed one above.
  auto forgotten = Creator::GameObjectWithInternal(6, {});
  forgotten.reset();
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.~Finalizer: DataType was finalized without being "
                           "destroyed. Call the Destroy method before losing reference to the object.",
                           Debug::LogType::Error));
}

TEST_F(NativeGameObject, InstantiateClonesTheEngineObjectWithItsColliders) {
  int blockCopies = 0;
  // The callback is set for the whole program, not for one object, and it refers to the local
  // counter. It is therefore replaced by an empty one at the end, before the counter goes out of
  // scope.
  Native::Utility::EngineObjectCopy::SetPropertyBlockCopy([&](const SceneObject&, SceneObject&) { ++blockCopies; });
  Native::GameObject& original = MakeWithSheet(Layers(Outline({Rectangle(1, 1)}), Primitive(LayerData::Mode::Circle)), 4, 0);
  AddScript(original, 1, "tick");
  original.SetResourceID(77);
  Native::GameObject& clone = Keep(original.Instantiate(9));

  EXPECT_EQ(clone.GetIdentifier(), 9u);
  EXPECT_EQ(clone.GetResourceID(), 77u);
  EXPECT_EQ(clone.GetLayerCount(), 2);
  ASSERT_NE(clone.GetGameObject(), original.GetGameObject());
  // The copied link must be pointed at the clone; left as copied it would still lead to the
  // original.
  EXPECT_EQ(clone.GetGameObject()->GetComponent<Native::Utility::GameObjectLink>()->link, &clone);
  ASSERT_NE(clone.GetRigidbody(), nullptr);
  EXPECT_NE(clone.GetRigidbody(), original.GetRigidbody());
  ASSERT_NE(clone.GetPhysicsClient(1), nullptr);
  EXPECT_NE(clone.GetPhysicsClient(1), original.GetPhysicsClient(1));
  // Child 0 of the geometry root belongs to layer 0. Its collider must be attached to the clone's
  // own body, or contacts would be credited to the original.
  const auto* collider = clone.GetGeometryObject()->Child(0)->GetComponent<Platform::Physics::Collider2D>();
  EXPECT_TRUE(collider->Enabled());
  EXPECT_EQ(collider->AttachedRigidbody(), clone.GetRigidbody());
  float x = 0, y = 0, z = 0;
  clone.GetPosition(x, y, z);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(blockCopies, 4) << "the object, its geometry root and the two layer objects";
  EXPECT_EQ(clone.GetScriptDictionary().Find(1)->size(), 1u);

  // The handle can be asked about the object after it is gone, which a plain pointer cannot. The
  // question comes one frame after Destroy.
  const Platform::Engine::Handle<SceneObject> engineObject(clone.GetGameObject());
  clone.Destroy();
  Frames(1);
  EXPECT_TRUE(engineObject.IsDestroyed()) << "a clone is no pool object: it is destroyed";
  Native::Utility::EngineObjectCopy::SetPropertyBlockCopy({});
}

TEST_F(NativeGameObject, ParentActivityAndNames) {
  Native::GameObject& parent = Make({}, 1);
  Native::GameObject& child = Make({}, 2);
  parent.SetPosition(10, 0, 0);
  child.SetPosition(3, 4, 0);
  child.SetParent(&parent);
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(child.GetGameObject()->Parent(), parent.GetGameObject());
  // Parenting keeps the world position: had (3, 4) been taken as relative to the parent at x = 10,
  // x would now read 13.
  EXPECT_EQ(child.GetPosition()->X(), 3) << "the world place stays";
  child.SetParent(nullptr);
  EXPECT_EQ(child.GetGameObject()->Parent(), nullptr);

  // Starts after the valid parent changes, so the one error belongs to the refused parent.
  TestSupport::LogCapture log;
  // A game object with no engine object behind it, so there is nothing the child's engine object
  // could be attached to.
  TestSupport::FakeGameObject neutral(3);
  child.SetParent(&neutral);
  EXPECT_EQ(child.GetParent(), nullptr) << "only engine-backed parents";
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);

  Native::GameObject& sheet = MakeBox(0, 0, 1, 1);
  sheet.SetName("Crate");
  EXPECT_EQ(sheet.GetGameObject()->Name(), "Crate");
  // Hides the geometry root. SetActive(true) below switches that root on again, so a hidden state
  // does not outlast turning the object off and on.
  sheet.Hide(true, true);
  EXPECT_FALSE(sheet.GetGeometryObject()->ActiveSelf());
  sheet.SetActive(false);
  EXPECT_FALSE(sheet.IsActive());
  sheet.SetActive(true);
  EXPECT_TRUE(sheet.GetGeometryObject()->ActiveSelf()) << "showing the object undoes the hiding";
  EXPECT_TRUE(sheet.IsActive());
  // The object already counts as inactive once destruction has started, before Destroy is called.
  sheet.StartDestroy();
  EXPECT_FALSE(sheet.IsActive());
}

TEST_F(NativeGameObject, TheFactoryWrapsEngineObjectsAndMakesGeometry) {
  // Built directly and without a link, as an object from outside the pool would be.
  SceneObject* effect = SceneObject::Create("Particle System");
  effect->AddComponent<Transform>();
  Native::GameObject& wrapped = Keep(Creator::GameObject(12, *effect));
  EXPECT_EQ(wrapped.GetGameObject(), effect);
  EXPECT_EQ(wrapped.GetIdentifier(), 12u);
  ASSERT_NE(effect->GetComponent<Native::Utility::GameObjectLink>(), nullptr) << "the factory adds the link";
  EXPECT_EQ(effect->GetComponent<Native::Utility::GameObjectLink>()->link, &wrapped);
  const Platform::Engine::Handle<SceneObject> handle(effect);
  wrapped.Destroy();
  Frames(1);
  EXPECT_TRUE(handle.IsDestroyed()) << "a wrapped object is no pool object";

  auto geometry = Creator::Geometry();
  ASSERT_NE(dynamic_cast<Native::Geometry*>(geometry.get()), nullptr);
  // The factory gives the native geometry type, starting without layers.
  EXPECT_EQ(geometry->GetLayerCount(), 0u);
}

namespace {

// The quick look-up of the link finds what the general component search finds.
TEST_F(NativeGameObject, TheLinkIsFoundWhereverItSitsAmongTheComponents) {
  SceneObject* none = SceneObject::Create("none");
  none->AddComponent<Transform>();
  EXPECT_EQ(Native::Utility::GameObjectLink::On(*none), nullptr);

  SceneObject* first = SceneObject::Create("first");
  auto& firstLink = first->AddComponent<Native::Utility::GameObjectLink>();
  first->AddComponent<Transform>();
  EXPECT_EQ(Native::Utility::GameObjectLink::On(*first), &firstLink);

  // The link sits behind two other components and has a second link after it, so a look-up that
  // checks only the first slot, or that takes the last match, fails here.
  SceneObject* later = SceneObject::Create("later");
  later->AddComponent<Transform>();
  later->AddComponent<Native::Utility::Rigidbody2DClient>();
  auto& laterLink = later->AddComponent<Native::Utility::GameObjectLink>();
  later->AddComponent<Native::Utility::GameObjectLink>();
  EXPECT_EQ(Native::Utility::GameObjectLink::On(*later), &laterLink) << "the first of two, as GetComponent";
  EXPECT_EQ(Native::Utility::GameObjectLink::On(*later), later->GetComponent<Native::Utility::GameObjectLink>());
  // These were created directly and have no wrapper to destroy them, so the test removes them
  // itself.
  for (SceneObject* object : {none, first, later}) Platform::Engine::World::DestroyImmediate(object);
}

}  // namespace
