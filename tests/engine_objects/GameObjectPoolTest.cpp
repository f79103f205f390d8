/*
 * Checks how scene objects are pooled, reused and destroyed. Objects built from a list of
 * component kinds go back to the pool for that list, and copies of a template go back to the pool
 * for its path. Recycling resets an object and parks it under the manager's root until it is
 * handed out again. Destroying is different: the object leaves its parent and its body at once but
 * lives until the frame ends. Frames are advanced by hand, so the timing is exact.
 */
#include <gtest/gtest.h>

#include "engine_objects/GameObjectManager.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using TambleEngine::GraphicalInterface::GameObjectManager;
using Native::Utility::ComponentList;
using Native::Utility::GameObjectUtility;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
namespace Kinds = Native::Utility::Kinds;

namespace {

class GameObjectPoolTest : public NativeFixture {};

}  // namespace

TEST_F(GameObjectPoolTest, ComponentOrderMakesThePool) {
  // Both lists hold the same two kinds, but the order is part of the pool's identity, so they name
  // two different pools.
  const ComponentList boxFirst{Kinds::BoxCollider(), Kinds::Collider2DClient()};
  const ComponentList clientFirst{Kinds::Collider2DClient(), Kinds::BoxCollider()};
  SceneObject* a = GameObjectUtility::CreateGameObject("a", nullptr, boxFirst);
  SceneObject* b = GameObjectUtility::CreateGameObject("b", nullptr, clientFirst);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->ComponentCount(), 3u) << "a Transform, then the listed kinds";
  EXPECT_NE(Transform::Of(*a), nullptr);
  // A refusal leaves the object in use, which is why the next call with the right list can still
  // succeed.
  EXPECT_FALSE(GameObjectUtility::RecycleGameObject(*a, clientFirst));
  EXPECT_TRUE(GameObjectUtility::RecycleGameObject(*a, boxFirst));
  // Accepting it twice would put one object into the pool two times and later hand it to two
  // users.
  EXPECT_FALSE(GameObjectUtility::RecycleGameObject(*a, boxFirst)) << "already back";
  EXPECT_FALSE(GameObjectUtility::RecycleGameObject(*b, {Kinds::CircleCollider()})) << "no pool for that list";
  EXPECT_TRUE(GameObjectUtility::RecycleGameObject(*b)) << "the kinds read off the object, after its Transform";
  const std::string info = GameObjectManager::GetInfo();
  // The pool holds one item, not two: b was made with the client first and went back to the other
  // pool.
  EXPECT_NE(info.find("Component pool (Platform.Physics.BoxCollider2D, "
                      "TambleEngine.DataType.Native.Utility.Collider2DClient). Items in pool 1\n"),
            std::string::npos)
      << info;
}

TEST_F(GameObjectPoolTest, RecycledObjectIsResetAndHandedOutAgain) {
  const ComponentList list{Kinds::GameObjectLink()};
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* object = GameObjectUtility::CreateGameObject("thing", parent, list);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Parent(), parent);
  EXPECT_TRUE(object->ActiveInHierarchy());
  // Position, scale and layer are moved off their defaults so that the reset below has something
  // to undo.
  Transform::Of(*object)->SetLocalPosition({3, 4, 5});
  Transform::Of(*object)->SetLocalScale({2, 2, 2});
  object->SetLayer(13);
  SceneObject::Create("child", object);

  ASSERT_TRUE(GameObjectUtility::RecycleGameObject(*object, list));
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(object->Parent(), &GameObjectManager::Root());
  EXPECT_EQ(object->Name(), "Pool Object");
  EXPECT_EQ(object->Layer(), 0);
  EXPECT_EQ(Transform::Of(*object)->LocalPosition(), (Platform::Engine::Vec3{}));
  EXPECT_EQ(Transform::Of(*object)->LocalScale(), (Platform::Engine::Vec3{1, 1, 1}));
  EXPECT_EQ(object->ChildCount(), 1u) << "children stay attached for the next user to clear";

  SceneObject* again = GameObjectManager::Get(list);
  EXPECT_EQ(again, object);
  EXPECT_TRUE(again->ActiveSelf());
  // Get returns the object active but without a parent and still under its pool name, so a direct
  // caller has to set both.
  EXPECT_EQ(again->Parent(), nullptr);
  EXPECT_EQ(again->Name(), "Pool Object");
}

TEST_F(GameObjectPoolTest, FillSpreadsCreationOverFramesWithinTheBudget) {
  // Each copy of this template takes 1 ms to make.
  Platform::Engine::Templates::Register("Test/Slow", [](SceneObject&) { Platform::Engine::Clock::AdvanceManual(0.001); });
  // Start runs the first turn at once, before a frame passes. At 1 ms a copy, a turn ends after 34
  // copies, the next brings 68, and the last makes the remaining 32. A further frame adds none.
  auto routine = GameObjectManager::Fill(100, std::string("Test/Slow"));
  Platform::Engine::Routines::Start(std::move(routine));
  const auto& pool = *GameObjectManager::PrefabPools().back();
  EXPECT_EQ(pool.FreeCount(), 34u);
  Frames(1);
  EXPECT_EQ(pool.FreeCount(), 68u);
  Frames(1);
  EXPECT_EQ(pool.FreeCount(), 100u);
  Frames(1);
  EXPECT_EQ(pool.FreeCount(), 100u);
  EXPECT_NE(GameObjectManager::GetInfo().find("Prefab pool (Test/Slow). Items in pool 100\n"), std::string::npos);

  SceneObject* copy = GameObjectUtility::CreateGameObject("copy", "Test/Slow", nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "copy");
  EXPECT_TRUE(GameObjectUtility::RecycleGameObject(*copy, "Test/Slow"));
  EXPECT_FALSE(GameObjectUtility::RecycleGameObject(*copy, "Test/Other"));
  EXPECT_EQ(GameObjectUtility::CreateGameObject("none", "Test/Missing", nullptr), nullptr);
  // Registered templates outlast the test, and this one moves the clock whenever it is copied.
  Platform::Engine::Templates::Unregister("Test/Slow");
}

TEST_F(GameObjectPoolTest, DestroyedObjectsLeaveAtOnceAndTheirCollidersWithThem) {
  Native::GameObject& owner = MakeBox(0, 0, 1, 1);
  SceneObject* layer = owner.GetGeometryObject()->Child(0);
  auto* collider = layer->GetComponent<Platform::Physics::Collider2D>();
  ASSERT_NE(collider, nullptr);
  ASSERT_NE(collider->Attached(), nullptr);
  // The raw pointer may be used until the frame ends. After that the handle is the one to ask,
  // because it can tell that its object is gone.
  const Platform::Engine::Handle<SceneObject> handle(layer);
  GameObjectUtility::DestroyObject(layer);
  EXPECT_EQ(layer->Parent(), nullptr);
  EXPECT_EQ(collider->Attached(), nullptr) << "no longer part of the body while it waits for the frame's end";
  EXPECT_FALSE(handle.IsDestroyed());
  Frames(1);
  EXPECT_TRUE(handle.IsDestroyed());
  // Null is accepted and ignored.
  GameObjectUtility::DestroyObject(nullptr);
}
