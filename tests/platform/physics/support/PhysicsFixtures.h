// Small builders and recorders shared by the physics layer's tests.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/World.h"

namespace PhysicsTest {

using namespace Platform::Physics;

// Seconds per step, so 50 steps make one simulated second.
inline constexpr float kStep = 0.02f;

inline void StepFor(World& world, float seconds) {
  // Adding 0.5 rounds to the nearest whole step; plain truncation could lose one when the float
  // division lands just under an integer.
  for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) world.Step(kStep);
}

// A static box whose top face is at `top`.
inline BoxCollider& AddGround(World& world, float top = 0.0f, float width = 40.0f, float thickness = 1.0f) {
  // The body sits at the box's centre, half the thickness below the top: top 0 and thickness 1 put
  // it at y = -0.5.
  Body& body = world.CreateBody(BodyType::Static, {0.0f, top - thickness * 0.5f});
  BoxCollider& box = body.AddBoxCollider();
  box.SetSize({width, thickness});
  return box;
}

// Makes one body with one box collider, size being the full width and height. The collider is
// returned because the body can be reached from it through AttachedBody().
inline BoxCollider& AddBox(World& world, Vec2 position, Vec2 size = {1.0f, 1.0f},
                           BodyType type = BodyType::Dynamic) {
  Body& body = world.CreateBody(type, position);
  BoxCollider& box = body.AddBoxCollider();
  box.SetSize(size);
  return box;
}

inline CircleCollider& AddCircle(World& world, Vec2 position, float radius, BodyType type = BodyType::Dynamic) {
  Body& body = world.CreateBody(type, position);
  CircleCollider& circle = body.AddCircleCollider();
  circle.SetRadius(radius);
  return circle;
}

// Every report a collider hears, in order.
struct Recorder : ContactListener {
  // A snapshot of one report. The contact points are copied, so they can be read after the
  // callback has returned, but other is a plain pointer and is only usable while that collider
  // exists.
  struct Entry {
    std::string kind;
    Collider* other;
    std::vector<ContactPoint> points;
    Vec2 relativeVelocity;
  };
  std::vector<Entry> entries;

  void Add(const std::string& kind, const Collision& c) {
    entries.push_back({kind, c.otherCollider, {c.Contacts().begin(), c.Contacts().end()}, c.RelativeVelocity()});
  }
  void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
  void OnCollisionStay(const Collision& c) override { Add("stay", c); }
  void OnCollisionExit(const Collision& c) override { Add("exit", c); }
  // Trigger callbacks bring no Collision, so their entries have no points and a default velocity.
  void OnTriggerEnter(Collider&, Collider& other) override { entries.push_back({"trigger-enter", &other, {}, {}}); }
  void OnTriggerStay(Collider&, Collider& other) override { entries.push_back({"trigger-stay", &other, {}, {}}); }
  void OnTriggerExit(Collider&, Collider& other) override { entries.push_back({"trigger-exit", &other, {}, {}}); }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  // Returns the earliest entry of that kind, or null if there is none. The pointer leads into
  // entries, so a further report may invalidate it.
  const Entry* First(const std::string& kind) const {
    for (const Entry& e : entries) {
      if (e.kind == kind) return &e;
    }
    return nullptr;
  }
};

}  // namespace PhysicsTest
