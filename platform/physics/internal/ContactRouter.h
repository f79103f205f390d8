// Sits between Box2D and the colliders: filters pairs by layer matrix and
// ignore list, decides one-way platform contacts, keeps per collider pair
// how many of its contacts touch, and after each step turns the touching
// pairs into Enter / Stay / Exit reports for the colliders' listeners.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/ContactListener.h"
#include "platform/physics/internal/ColliderRef.h"
#include "platform/physics/internal/FlatMap.h"

namespace Platform::Physics::Internal {

struct WorldState;
struct ColliderState;

class ContactRouter final : public b2ContactListener, public b2ContactFilter {
public:
  explicit ContactRouter(WorldState& world);

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  // Called once after each step.
  void Dispatch();

  // For Collision: the points and relative velocity of a report being delivered.
  std::span<const ContactPoint> PointsOf(std::uint32_t event, bool otherSide);
  Vec2 RelativeVelocityOf(std::uint32_t event, bool otherSide);

private:
  enum class EventKind : std::uint8_t { Enter, Stay, Exit };
  struct PairState {
    int touching = 0;
    bool reported = false;  // an Enter went out and no Exit yet
  };
  // Colliders by reference: one destroyed before the exit goes out is left out.
  struct Ended {
    std::uint64_t key;
    ColliderRef low;
    ColliderRef high;
    bool trigger;
  };
  // A touching contact that counts (not let through by a one-way platform).
  struct Touching {
    b2Contact* contact;
    ColliderState* low;  // the collider with the lower id
    ColliderState* high;
    b2Body* lowBody;
    b2Body* highBody;
    std::uint64_t key;
    bool singlePieces;  // both colliders have one piece: the pair has this one contact
    bool trigger;
  };
  struct Entry {
    std::uint64_t key;
    std::uint32_t order;
    const Touching* touching;
  };
  static constexpr std::uint32_t kNotWorkedOut = 0xFFFFFFFFu;
  struct Event {
    EventKind kind = EventKind::Stay;
    bool trigger = false;
    ColliderState* low = nullptr;  // the collider with the lower id
    ColliderState* high = nullptr;
    std::uint32_t firstContact = 0;  // in m_eventContacts
    std::uint32_t contactCount = 0;
    std::uint32_t firstPoint = kNotWorkedOut;  // in m_points: low's side, then high's
    std::uint32_t pointCount = 0;              // on each side
    Vec2 relativeVelocity;  // high's centre minus low's
  };

  bool PassesThrough(b2Contact& contact, const b2Fixture& platform, const b2Fixture& other,
                     bool platformIsA) const;
  void PairBegan(const ColliderState& a, const ColliderState& b);
  void PairEnded(ColliderState& a, ColliderState& b, bool trigger);
  void CollectExits();
  void CollectTouching();
  void AddEvent(const Touching& head, std::uint32_t firstContact, std::uint32_t contactCount);
  void AddTouching(b2Contact* contact, ColliderState& a, ColliderState& b);
  void RemoveTouching(b2Contact* contact);
  void WorkOut(Event& event);
  void WorkOutAll();
  void AppendPoints(b2Contact& contact, const ColliderState& low, const ColliderState& high);
  void Deliver();
  void DeliverTo(std::uint32_t event, bool toLow);

  WorldState& m_world;
  FlatMap<b2Contact*, bool> m_passThrough;
  // Impulses of continuous (time of impact) solves, which the manifold does
  // not keep; a body landing fast is stopped by one of these.
  struct Impulses {
    std::array<float, b2_maxManifoldPoints> normal{};
    std::array<float, b2_maxManifoldPoints> tangent{};
  };
  FlatMap<b2Contact*, Impulses> m_impactImpulses;
  FlatMap<std::uint64_t, PairState> m_pairs;
  std::vector<std::uint64_t> m_begun;
  std::vector<std::uint64_t> m_begunWork;
  std::vector<Ended> m_ended;
  std::vector<Ended> m_endedWork;
  std::vector<Touching> m_touching;
  FlatMap<b2Contact*, std::uint32_t> m_touchingIndex;
  std::vector<Entry> m_entries;
  std::vector<Event> m_events;
  std::vector<b2Contact*> m_eventContacts;
  // Reserved before delivery so that spans handed out stay valid.
  std::vector<ContactPoint> m_points;
  // Set once a contact was destroyed during delivery: every report's points
  // were worked out before it went.
  bool m_allWorkedOut = false;
};

}  // namespace Platform::Physics::Internal
