/*
 * Answers overlap and cast queries in two stages: Box2D proposes fixtures, then the filter and a
 * shape test decide. The overlap queries gather matches in m_found, which SortFound reduces to one
 * entry per collider, orders, copies to the caller's vector and empties for the next query. The
 * casts write hits straight into the caller's vector, turn distances into fractions and let
 * SortHits reduce and order them in place. Each query clears the result vector before checking its
 * input, so rejected input gives an empty vector and 0. Since m_found is shared, overlap queries
 * on one object must not run concurrently.
 */
#include "platform/physics/internal/Queries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/physics/internal/State.h"

namespace Platform::Physics::Internal {

namespace {

// Casts longer than this are cut to it.
constexpr float kMaxCastDistance = 1.0e6f;

// The fixture's user data must point to its ColliderState, because OfFixture dereferences it
// unchecked. A null exclude rules out no body.
bool Passes(const b2Fixture& fixture, const QueryFilter& filter, const b2Body* exclude) {
  if (fixture.GetBody() == exclude) return false;
  const ColliderState& collider = OfFixture(&fixture);
  if ((filter.layerMask & LayerBit(collider.layer)) == 0) return false;
  return filter.includeTriggers || !collider.trigger;
}

// Radius of a shape beyond its core: circles only; polygon skins are an
// engine detail that queries leave out.
float RoundRadius(const b2Shape& shape) { return shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f; }

// Distance between the shapes without their radii: a circle counts as its centre point, a polygon
// as its bare outline. Overlapping cores give 0, so callers add the radii they want to their own
// comparison.
float CoreDistance(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  b2DistanceInput input;
  input.proxyA.Set(&a, 0);
  input.proxyB.Set(&b, 0);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = false;
  b2SimplexCache cache;
  // b2Distance reads the cache as a warm start, so a zero count is needed when there is no earlier
  // result to resume from.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance;
}

// Distance from a point to a fixture's surface, 0 inside.
float DistanceTo(const b2Fixture& fixture, const b2Vec2& point) {
  // The probe is a circle of radius 0 under an identity transform, so its centre can be given
  // directly in world coordinates.
  b2CircleShape probe;
  probe.m_radius = 0.0f;
  probe.m_p = point;
  const b2Shape& shape = *fixture.GetShape();
  const float d = CoreDistance(probe, b2Transform(b2Vec2_zero, b2Rot(0.0f)), shape, fixture.GetBody()->GetTransform());
  // For a circle of radius 2, a point 5 from the centre gives 3, and a point 1 from it gives -1,
  // which is clamped to 0.
  return std::max(0.0f, d - RoundRadius(shape));
}

// Adapts a callable to Box2D's callback interface. The fixtures it receives are candidates whose
// stored, slightly enlarged boxes meet the query box, so the callable has to do the exact test
// itself.
template <class Visit>
class AabbVisitor final : public b2QueryCallback {
public:
  explicit AabbVisitor(Visit visit) : m_visit(visit) {}
  bool ReportFixture(b2Fixture* fixture) override {
    m_visit(*fixture);
    // Returning false would end the query at the first candidate.
    return true;
  }

private:
  Visit m_visit;
};

template <class Visit>
void ForEachInBox(b2World& world, const b2AABB& box, Visit visit) {
  AabbVisitor<Visit> visitor(visit);
  world.QueryAABB(&visitor, box);
}

// Collects one hit per fixture the ray crosses, so a collider of several pieces can appear more
// than once until SortHits runs. It keeps references to the filter and the hit vector, which must
// outlive the cast.
class RayVisitor final : public b2RayCastCallback {
public:
  RayVisitor(const QueryFilter& filter, float length, std::vector<RaycastHit>& hits)
      : m_filter(filter), m_length(length), m_hits(hits) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // To Box2D, -1 means carry on as if this fixture were not there.
    if (!Passes(*fixture, m_filter, nullptr)) return -1.0f;
    RaycastHit hit;
    hit.collider = OfFixture(fixture).self;
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.centroid = hit.point;
    // Box2D's fraction runs from 0 to 1 along the segment it was given, so the length passed in
    // must be that segment's length.
    hit.distance = fraction * m_length;
    m_hits.push_back(hit);
    return 1.0f;  // keep the whole ray: every collider is wanted
  }

private:
  const QueryFilter& m_filter;
  float m_length;
  std::vector<RaycastHit>& m_hits;
};

// The direction of a cast is a unit vector, so t is also the distance the circle's centre has
// travelled. The normal points from the piece towards the moving circle, and the point lies on the
// piece's surface.
struct CastHit {
  float t;
  b2Vec2 normal;
  b2Vec2 point;
};

// First time t >= 0 at which |o + t d - c| = r, if any.
std::optional<float> RayCircle(const b2Vec2& o, const b2Vec2& d, const b2Vec2& c, float r) {
  // With d a unit vector the condition becomes t² + 2bt + k = 0. For o = (0, 0), d = (1, 0), c =
  // (5, 0) and r = 2, b is -5, k is 21 and disc is 4, so t = 5 - 2 = 3.
  const b2Vec2 m = o - c;
  const float b = b2Dot(m, d);
  const float k = b2Dot(m, m) - r * r;
  const float disc = b * b - k;
  if (disc < 0.0f) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  // The smaller root is negative when the circle lies behind the start or already contains it;
  // neither counts as a hit.
  if (t < 0.0f) return std::nullopt;
  return t;
}

// A circle of radius r moving from o along unit d against one convex
// piece; the caller has ruled out an overlap at the start.
std::optional<CastHit> CastAgainst(const b2Fixture& fixture, const b2Vec2& o, const b2Vec2& d, float r) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  const b2Shape* shape = fixture.GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    const b2Vec2 c = b2Mul(xf, circle->m_p);
    // Moving a circle against a circle equals moving its centre point against one with the summed
    // radius: radii 2 and 1 make a target of radius 3.
    const auto t = RayCircle(o, d, c, circle->m_radius + r);
    if (!t) return std::nullopt;
    b2Vec2 normal = o + *t * d - c;
    normal.Normalize();
    return CastHit{*t, normal, c + circle->m_radius * normal};
  }
  const auto* polygon = static_cast<const b2PolygonShape*>(shape);
  std::optional<CastHit> best;
  // Edges and corners both propose hits, and the earliest one wins.
  const auto consider = [&](float t, const b2Vec2& normal, const b2Vec2& point) {
    if (!best || t < best->t) best = CastHit{t, normal, point};
  };
  const int n = polygon->m_count;
  for (int i = 0; i < n; ++i) {
    const b2Vec2 v = b2Mul(xf, polygon->m_vertices[i]);
    const b2Vec2 w = b2Mul(xf, polygon->m_vertices[(i + 1) % n]);
    const b2Vec2 normal = b2Mul(xf.q, polygon->m_normals[i]);
    const float approach = b2Dot(d, normal);
    // An edge can only be entered against its outward normal; edges facing away from or parallel
    // to the motion are skipped.
    if (approach < 0.0f) {
      // Solves for the moment the centre is r away from the edge's line. Starting 5 away with r =
      // 1 and moving straight at it, approach is -1 and t = (1 - 5) / -1 = 4.
      const float t = (r - b2Dot(o - v, normal)) / approach;
      if (t >= 0.0f) {
        const b2Vec2 foot = o + t * d - r * normal;
        const b2Vec2 edge = w - v;
        // Position of the touching point along the edge, 0 at v and 1 at w. Outside that range the
        // circle meets the edge's line beyond the edge itself, and a corner may be hit instead.
        const float u = b2Dot(foot - v, edge) / b2Dot(edge, edge);
        if (u >= 0.0f && u <= 1.0f) consider(t, normal, foot);
      }
    }
    // Corners act as circles of radius r around the vertices, which rounds off the outline the
    // centre moves against. With r = 0 there is nothing to round, and the edges suffice.
    if (r > 0.0f) {
      if (const auto t = RayCircle(o, d, v, r)) {
        b2Vec2 out = o + *t * d - v;
        out.Normalize();
        consider(*t, out, v);
      }
    }
  }
  return best;
}

struct CastSetup {
  b2Vec2 origin;
  b2Vec2 direction;  // unit
  float length;
};

// Validates and normalises the input shared by both casts. Nothing is returned for non-finite
// vectors, a NaN distance, a zero or negative length, a direction too short to normalise or an
// origin out of range.
std::optional<CastSetup> PrepareCast(Vec2 origin, Vec2 direction, float distance) {
  if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(distance)) return std::nullopt;
  // An infinite distance is accepted and becomes the maximum. Hit fractions are later taken of
  // this cut length, not of the distance the caller asked for.
  const float length = std::min(distance, kMaxCastDistance);
  const float norm = direction.Length();
  // The components can be finite while their length overflows, hence the check on norm itself.
  if (!(length > 1.0e-6f) || !(norm > 1.0e-12f) || !std::isfinite(norm)) return std::nullopt;
  if (std::abs(origin.x) > kMaxMagnitude || std::abs(origin.y) > kMaxMagnitude) return std::nullopt;
  return CastSetup{ToB2(origin), b2Vec2(direction.x / norm, direction.y / norm), length};
}

// Hit for a cast that begins in contact: the point is the origin and the normal faces back along
// the cast. The distance keeps its default value.
RaycastHit StartInside(Collider* collider, const CastSetup& cast) {
  RaycastHit hit;
  hit.collider = collider;
  hit.point = FromB2(cast.origin);
  hit.centroid = hit.point;
  hit.normal = FromB2(-cast.direction);
  return hit;
}

b2AABB BoxAround(const b2Vec2& center, float half) {
  b2AABB box;
  box.lowerBound = center - b2Vec2(half, half);
  box.upperBound = center + b2Vec2(half, half);
  return box;
}

}  // namespace

// Sorting by id first puts a collider's entries side by side, nearest first, so unique keeps the
// nearest. Entries (id 7, 4), (id 3, 3), (id 7, 2) become (id 3, 3), (id 7, 2), and the second
// sort puts 7 before 3.
std::size_t Queries::SortFound(std::vector<Collider*>& results) {
  const auto byCollider = [](const Found& l, const Found& r) {
    const std::uint32_t li = l.collider->Id();
    const std::uint32_t ri = r.collider->Id();
    return li != ri ? li < ri : l.distance < r.distance;
  };
  std::sort(m_found.begin(), m_found.end(), byCollider);
  m_found.erase(std::unique(m_found.begin(), m_found.end(),
                            [](const Found& l, const Found& r) { return l.collider == r.collider; }),
                m_found.end());
  // Breaking ties by id makes the order independent of the order in which the broad phase reported
  // the fixtures.
  std::sort(m_found.begin(), m_found.end(), [](const Found& l, const Found& r) {
    return l.distance != r.distance ? l.distance < r.distance : l.collider->Id() < r.collider->Id();
  });
  for (const Found& found : m_found) results.push_back(found.collider);
  m_found.clear();
  // This equals the number found because the callers clear results first.
  return results.size();
}

// Same two sorts as SortFound, done directly on the hits. It drops the extra hits of colliders
// with several pieces, and those of a collider both crossed by the ray and containing its start.
std::size_t Queries::SortHits(std::vector<RaycastHit>& results) {
  std::sort(results.begin(), results.end(), [](const RaycastHit& l, const RaycastHit& r) {
    const std::uint32_t li = l.collider->Id();
    const std::uint32_t ri = r.collider->Id();
    return li != ri ? li < ri : l.distance < r.distance;
  });
  results.erase(std::unique(results.begin(), results.end(),
                            [](const RaycastHit& l, const RaycastHit& r) { return l.collider == r.collider; }),
                results.end());
  std::sort(results.begin(), results.end(), [](const RaycastHit& l, const RaycastHit& r) {
    return l.distance != r.distance ? l.distance < r.distance : l.collider->Id() < r.collider->Id();
  });
  return results.size();
}

std::size_t Queries::OverlapPoint(Vec2 point, const QueryFilter& filter, std::vector<Collider*>& results) {
  results.clear();
  if (!point.IsFinite()) return 0;
  const b2Vec2 p = ToB2(point);
  ForEachInBox(m_world.world, BoxAround(p, b2_linearSlop), [&](const b2Fixture& fixture) {
    // Each match is stored at distance 0, so the results come out ordered by id.
    if (Passes(fixture, filter, nullptr) && fixture.TestPoint(p)) m_found.push_back({0.0f, OfFixture(&fixture).self});
  });
  return SortFound(results);
}

std::size_t Queries::OverlapCircle(Vec2 center, float radius, const QueryFilter& filter,
                                   std::vector<Collider*>& results) {
  results.clear();
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0.0f || radius > kMaxMagnitude) return 0;
  b2CircleShape probe;
  probe.m_p = ToB2(center);
  probe.m_radius = radius;
  const b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
  ForEachInBox(m_world.world, BoxAround(probe.m_p, radius), [&](const b2Fixture& fixture) {
    if (!Passes(fixture, filter, nullptr)) return;
    const b2Shape& shape = *fixture.GetShape();
    const float core = CoreDistance(probe, identity, shape, fixture.GetBody()->GetTransform());
    // Both radii are added here because the core distance leaves them out; exact touching counts
    // as overlap.
    if (core > radius + RoundRadius(shape)) return;
    // The stored distance runs from the query's centre to the surface, not from the query circle's
    // rim, so overlapping colliders still get a useful order.
    m_found.push_back({std::max(0.0f, core - RoundRadius(shape)), OfFixture(&fixture).self});
  });
  return SortFound(results);
}

std::size_t Queries::OverlapBox(Vec2 center, Vec2 size, const QueryFilter& filter, std::vector<Collider*>& results) {
  results.clear();
  if (!center.IsFinite() || !size.IsFinite() || std::abs(size.x) > kMaxMagnitude || std::abs(size.y) > kMaxMagnitude) {
    return 0;
  }
  b2PolygonShape box;
  // Negative sizes are taken by magnitude. The box is axis-aligned and built in world coordinates,
  // which is why it is tested under an identity transform.
  const float hx = std::abs(size.x) * 0.5f;
  const float hy = std::abs(size.y) * 0.5f;
  box.SetAsBox(hx, hy, ToB2(center), 0.0f);
  const b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
  b2AABB bounds;
  bounds.lowerBound = ToB2(center) - b2Vec2(hx, hy);
  bounds.upperBound = ToB2(center) + b2Vec2(hx, hy);
  const b2Vec2 c = ToB2(center);
  ForEachInBox(m_world.world, bounds, [&](const b2Fixture& fixture) {
    if (!Passes(fixture, filter, nullptr)) return;
    const b2Shape& shape = *fixture.GetShape();
    if (CoreDistance(box, identity, shape, fixture.GetBody()->GetTransform()) > RoundRadius(shape)) return;
    // The overlap test uses the whole box, but the order comes from the distance to its centre.
    m_found.push_back({DistanceTo(fixture, c), OfFixture(&fixture).self});
  });
  return SortFound(results);
}

// Tests the pieces of the body's enabled colliders at its current transform and leaves out the
// body's own fixtures. Several pieces may find the same collider; SortFound merges them.
std::size_t Queries::OverlapBody(const Body& body, const QueryFilter& filter, std::vector<Collider*>& results) {
  results.clear();
  const BodyState& state = Access::Of(body);
  const b2Transform& xf = state.body->GetTransform();
  for (const auto& owned : state.colliders) {
    const ColliderState& collider = Access::Of(*owned);
    if (!collider.enabled) continue;
    for (const Piece& piece : collider.shape.pieces) {
      const b2Shape& mine = piece.Shape();
      b2AABB bounds;
      mine.ComputeAABB(&bounds, xf, 0);
      ForEachInBox(m_world.world, bounds, [&](const b2Fixture& fixture) {
        if (!Passes(fixture, filter, state.body)) return;
        const b2Shape& theirs = *fixture.GetShape();
        const float core = CoreDistance(mine, xf, theirs, fixture.GetBody()->GetTransform());
        if (core <= RoundRadius(mine) + RoundRadius(theirs)) m_found.push_back({0.0f, OfFixture(&fixture).self});
      });
    }
  }
  return SortFound(results);
}

std::size_t Queries::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter,
                             std::vector<RaycastHit>& results) {
  results.clear();
  const auto cast = PrepareCast(origin, direction, distance);
  if (!cast) return 0;
  RayVisitor visitor(filter, cast->length, results);
  m_world.world.RayCast(&visitor, cast->origin, cast->origin + cast->length * cast->direction);
  // Rays that start inside a collider hit it at once.
  ForEachInBox(m_world.world, BoxAround(cast->origin, b2_linearSlop), [&](const b2Fixture& fixture) {
    if (Passes(fixture, filter, nullptr) && fixture.TestPoint(cast->origin)) {
      results.push_back(StartInside(OfFixture(&fixture).self, *cast));
    }
  });
  for (RaycastHit& hit : results) hit.fraction = hit.distance / cast->length;
  return SortHits(results);
}

std::size_t Queries::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, const QueryFilter& filter,
                                std::vector<RaycastHit>& results) {
  results.clear();
  const auto cast = PrepareCast(origin, direction, distance);
  if (!cast || !std::isfinite(radius) || radius < 0.0f || radius > kMaxMagnitude) return 0;
  const b2Vec2 end = cast->origin + cast->length * cast->direction;
  b2AABB swept;
  swept.lowerBound = b2Min(cast->origin, end) - b2Vec2(radius, radius);
  swept.upperBound = b2Max(cast->origin, end) + b2Vec2(radius, radius);
  // The swept box covers the circle from start to end, including much that a diagonal cast never
  // touches; the tests below sort that out.
  ForEachInBox(m_world.world, swept, [&](const b2Fixture& fixture) {
    if (!Passes(fixture, filter, nullptr)) return;
    Collider* collider = OfFixture(&fixture).self;
    // CastAgainst relies on there being no overlap at the start, so this check has to come first.
    if (DistanceTo(fixture, cast->origin) <= radius) {
      results.push_back(StartInside(collider, *cast));
      return;
    }
    const auto hit = CastAgainst(fixture, cast->origin, cast->direction, radius);
    // CastAgainst treats the path as endless, so hits past the cast's length are dropped here.
    if (!hit || hit->t > cast->length) return;
    RaycastHit out;
    out.collider = collider;
    out.distance = hit->t;
    out.normal = FromB2(hit->normal);
    out.point = FromB2(hit->point);
    out.centroid = FromB2(cast->origin + hit->t * cast->direction);
    results.push_back(out);
  });
  for (RaycastHit& hit : results) hit.fraction = hit.distance / cast->length;
  return SortHits(results);
}

}  // namespace Platform::Physics::Internal
