/*
 * Checks which circle colliders report contacts with each other, and two debugging components that
 * build on those contacts. Gravity is off, so bodies do not fall away from where they are put.
 * Contacts come from the physics step, so each test calls Simulate first and only then asks a
 * collider or runs a frame of the components. Plain log messages are gathered by a callback, as
 * one of the components reports its result there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"
#include "platform/render/MeshRenderer.h"
#include "simulation/DevTools/NestedCollidersTest.h"
#include "simulation/DevTools/PhysicsTest.h"
#include "simulation/DevTools/RealtimeScripter.h"
#include "support/EngineFixture.h"

using namespace Platform::Physics;
using Platform::Engine::Log;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Render::MeshRenderer;
using namespace TambleEngine::Play::DevTools;

namespace {

class DevToolsTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Rigidbody2D::SimulationWorld().SetGravity({0, 0});
    logId = Log::AddCallback([this](std::string_view message, std::string_view, Log::Type type) {
      // Warnings and errors are left out, so they cannot shift the positions the tests look at.
      // The view is copied into a string, as it need not stay valid after the call.
      if (type == Log::Type::Log) logged.emplace_back(message);
    });
  }
  void TearDown() override {
    // The callback captures this fixture, so it must be gone before the fixture is.
    Log::RemoveCallback(logId);
    EngineFixture::TearDown();
  }

  // The position is local to the parent; without a parent it is the place in the world.
  static SceneObject& Object(const char* name, Platform::Engine::Vec3 position, SceneObject* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->AddComponent<Transform>().SetLocalPosition(position);
    return *object;
  }

  // A body of its own with a unit circle and a renderer.
  static SceneObject& Ball(Platform::Engine::Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& object = Object("ball", position, parent);
    object.AddComponent<Rigidbody2D>().SetType(BodyType::Dynamic);
    // Two balls touch when their centres are less than 1 apart: 0.8 touches, 1.6 does not.
    object.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    object.AddComponent<MeshRenderer>();
    return object;
  }

  // The colour is read from the renderer's own property block, which is empty until something sets
  // it. The object needs a MeshRenderer, as those made by Ball have.
  static bool IsRed(SceneObject& object) {
    const auto& block = object.GetComponent<MeshRenderer>()->GetRenderer().PropertyBlock();
    return !block.IsEmpty() && block.GetVector("_Color") == Platform::Render::Vector4{1, 0, 0, 1};
  }

  int logId = 0;
  std::vector<std::string> logged;
};

}  // namespace

TEST_F(DevToolsTest, TouchingCollidersAreReportedOncePerPairSideAndFarOnesNot) {
  SceneObject& a = Ball({0, 0, 0});
  SceneObject& b = Ball({0.8f, 0, 0});
  SceneObject& c = Ball({1.6f, 0, 0});
  SceneObject& far = Ball({10, 0, 0});
  Rigidbody2D::Simulate(0.02f);

  std::vector<Collider2D*> contacts;
  // The middle ball touches both neighbours, while the outer two are 1.6 apart and touch only the
  // middle one.
  EXPECT_EQ(b.GetComponent<CircleCollider2D>()->GetContacts(contacts), 2u);
  EXPECT_EQ(a.GetComponent<CircleCollider2D>()->GetContacts(contacts), 1u);
  // The list held two entries before this call, so a size of 1 shows that GetContacts replaces the
  // content and does not append.
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0], b.GetComponent<CircleCollider2D>());
  EXPECT_EQ(far.GetComponent<CircleCollider2D>()->GetContacts(contacts), 0u);
  EXPECT_TRUE(contacts.empty());
  (void)c;

  // A disabled collider touches nothing and is touched by nobody.
  b.GetComponent<CircleCollider2D>()->SetEnabled(false);
  // Another step is run before asking again, so that the contacts reflect the disabled collider.
  Rigidbody2D::Simulate(0.02f);
  EXPECT_EQ(b.GetComponent<CircleCollider2D>()->GetContacts(contacts), 0u);
  EXPECT_EQ(a.GetComponent<CircleCollider2D>()->GetContacts(contacts), 0u);
}

TEST_F(DevToolsTest, NestedCollidersTestReddensWhatTheCollidersUnderItsObjectTouch) {
  SceneObject& group = Object("group", {0, 0, 0});
  // The only collider is on the child, so the component has to search below its object and not
  // just on it.
  SceneObject& inner = Ball({0, 0, 0}, &group);
  SceneObject& touched = Ball({0.8f, 0, 0});
  SceneObject& untouched = Ball({10, 0, 0});
  // The component sits on an object of its own, outside the group it examines.
  SceneObject& probe = Object("probe", {0, 0, 0});
  auto& test = probe.AddComponent<NestedCollidersTest>();
  test.object1 = &group;

  Rigidbody2D::Simulate(0.02f);
  Frames(1);
  ASSERT_EQ(test.colliders1.size(), 1u);
  EXPECT_EQ(test.colliders1[0].Get(), inner.GetComponent<CircleCollider2D>());
  EXPECT_TRUE(IsRed(touched));
  EXPECT_FALSE(IsRed(untouched));
  // The group's own collider is only asked, not touched by another of the
  // group.
  EXPECT_FALSE(IsRed(inner));
  // The working list is left empty once the frame is done.
  EXPECT_TRUE(test.contacts.empty());
  EXPECT_FALSE(logged.empty());

  // A collider destroyed between frames is skipped.
  Platform::Engine::World::DestroyImmediate(&inner);
  Rigidbody2D::Simulate(0.02f);
  // There is nothing to expect here: the frame just has to finish although a listed collider is
  // gone.
  Frames(1);
}

TEST_F(DevToolsTest, PhysicsTestLogsTheAverageContactsOfTheSceneCircles) {
  Ball({0, 0, 0});
  Ball({0.8f, 0, 0});
  Ball({1.6f, 0, 0});
  Ball({10, 0, 0});
  SceneObject& probe = Object("probe", {0, 0, 0});
  auto& test = probe.AddComponent<PhysicsTest>();
  // Has no expectation of its own; it only has to run through the frame beside the other
  // component.
  probe.AddComponent<RealtimeScripter>();

  Rigidbody2D::Simulate(0.02f);
  Frames(1);
  // The ball at 10 is collected too, so it counts in the average although it touches nothing. Two
  // touching pairs, each seen from both sides, make 4 contacts, and 4 / 4 is 1.
  ASSERT_EQ(test.colliders.size(), 4u);
  // Stops the test before logged is indexed below.
  ASSERT_GE(logged.size(), 3u);
  EXPECT_EQ(logged[0], "4");
  // Contacts 1 + 2 + 1 + 0 over four circles.
  EXPECT_EQ(logged.back(), "Average contacts: 1.000000");
}
