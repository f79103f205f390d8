// The movement routines of the control scheme's step: jump input, ground
// and roof checks (stage 11), then jump, gravity and horizontal movement
// with the wall check and the help over cliffs and steps (stage 17).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "foundation/Profiler.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "simulation/Control/ControlScheme.h"
#include "simulation/Control/GraphicsObject.h"

namespace TambleEngine::DataType::Native {
namespace {

// The effective values at the speed increase of 0.3.
constexpr float jumpMaxDuration = 0.4917752f;
constexpr float jumpMinDuration = 0.13875f;
constexpr float jumpVelocity = 26.877f;
constexpr float gravityAcceleration = -82.85134f;
constexpr float fallMaxVelocity = -45.4f;
constexpr float groundMaxVelocity = 12.3959f;
constexpr float airMaxVelocity = 13.31f;
constexpr float cliffHelpVelocity = 14.42f;
constexpr int cliffHelpTag = static_cast<int>(Play::TagItem::TAG::CliffHelp);

// Zero gives 0, not a side: UpdateHorizontalMovement relies on this to tell standing still from
// moving left or right.
float Sign(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

}  // namespace

void ControlScheme::SetVelocity(float x, float y, float z) { gameObject->SetVelocity(x, y, z); }

// --- Stage 11 ---

void ControlScheme::UpdateJumpInput() {
  // A press does not jump at once: it queues the jump, and the push starts in a later step, once
  // the anticipation has run out. Queued at 2.00 s, it starts in the first step after 2.05 s, and
  // no new one can be queued until after 2.15 s.
  Profiler::BeginSample("Update Jump Input");
  // Only the step in which the button goes down counts as a press, so holding it does not queue
  // one jump after another.
  const bool fresh = jumpInput && !lastJumpInput;
  const bool wanted = fresh || nextCoyoteTime > accumTime;
  if (wanted && !jumpAnticipationQueued && !jumpLocked && jumpCooldownRefreshTime < accumTime &&
      jumpCounter < MAXNRJUMPS) {
    jumpAnticipationQueued = true;
    jumpAnticipationNextTime = accumTime + JUMPANTICIPATIONTIME;
    if (auto* animation = Animation()) animation->PlayJump();
    // Made once: the names are longer than a string holds without the heap.
    static const std::string groundJump = "Player_Jump_Ground";
    static const std::string airJump = "Player_Jump_Air";
    PlaySound(jumpCounter == 0 ? groundJump : airJump);
    nextCoyoteTime = -1;
    jumpCooldownRefreshTime = accumTime + JUMPCOOLDOWNTIME;
  }
  // A lock also drops a jump that is already queued, so it does not fire when the lock ends.
  if (jumpLocked) {
    jumpAnticipationQueued = false;
  } else if (jumpAnticipationQueued && jumpAnticipationNextTime < accumTime) {
    jumping = true;
    jumpTimer = 0;
    lastJumpTimePoint = accumTime;
    if (auto* effects = Effects()) effects->PlayJumpEffect();
    // Counted when the push starts, not when it is queued. UpdateJump sets the count back to 0,
    // and until then no further jump can be queued.
    ++jumpCounter;
    jumpAnticipationQueued = false;
  }
  Profiler::EndSample();
}

void ControlScheme::UpdateGrounded() {
  Profiler::BeginSample("Update Grounded");
  grounded = false;
  groundedLong = false;
  // The rays start at the origin, so the distance down to the feet is added to the threshold. With
  // min.y at -0.5, g is 0.8 and the side rays are 2 long, which is just the reach of GroundedLong.
  // The middle ray is 20 long so that groundDistance is also known high in the air.
  const float g = std::abs(min.y) + GROUNDEDTHRESHOLD;
  const float side = GROUNDRAYRADIUS * gameObject->Scale().x * 0.5f;
  groundDistance = std::numeric_limits<float>::max();
  const std::array<std::pair<float, float>, 3> rays = {{{0, 20}, {side, 2.5f * g}, {-side, 2.5f * g}}};
  for (const auto& [offset, length] : rays) {
    Ray::CastRay({origin.x + offset, origin.y}, down, length, groundedCullingLayermask, hits);
    float closest = std::numeric_limits<float>::max();
    const GroundHit hit = ValidateGroundHitData(hits, g, closest);
    // Holds the nearest tagged hit of the three rays, even one too steep or too far to stand on.
    // It stays at the largest float when nothing is met.
    groundDistance = std::min(groundDistance, closest);
    if (hit == GroundHit::Grounded) grounded = true;
    if (hit != GroundHit::InAir) groundedLong = true;
  }

  groundedAntiStuck = false;
  // Finds a character that hangs on something the rays do not accept as ground: its height stays
  // within 0.04 of the last sample while it is not grounded. UpdateJump then gives the jump back,
  // so the player can get free.
  if (std::abs(groundedAntiStuckLastYPos - origin.y) < 0.04f) {
    if (!grounded) {
      antiStuckSamePositionTime += deltaTime;
      if (antiStuckSamePositionTime > 0.6f || groundDistance < 4 * std::abs(min.y)) groundedAntiStuck = true;
    }
  } else {
    antiStuckSamePositionTime = 0;
  }
  // The sample is renewed after the comparison and only every 0.2 s. Renewed each step, it would
  // make a slow fall look like standing still.
  if (groundedAntiStuckNextCheck < accumTime) {
    groundedAntiStuckLastYPos = origin.y;
    groundedAntiStuckNextCheck = accumTime + 0.2f;
  }
  // Counts the time near the ground, not only on it, as it follows groundedLong.
  groundedDuration = groundedLong ? groundedDuration + deltaTime : 0;
  Profiler::EndSample();
}

// Judges only the nearest accepted hit, so a steep face in front hides a floor behind it. With a
// groundedDistance of 0.8, a hit at 0.7 is Grounded, one at 1.5 is GroundedLong and one at 2.0 is
// InAir. The parameter closest is left untouched when no hit is accepted, so the caller has to
// preset it.
ControlScheme::GroundHit ControlScheme::ValidateGroundHitData(Hits& found, float groundedDistance, float& closest) {
  Ray::Hit* best = nullptr;
  // From the end towards the front, as the lists are filtered in place.
  for (std::size_t i = found.size(); i-- > 0;) {
    Ray::Hit& hit = found[i];
    if (hit.identifier == gameObject->GetIdentifier() || !HasGroundTag(hit) || !ValidateOneWayHitData(hit)) continue;
    if (best == nullptr || hit.distance <= best->distance) best = &hit;
  }
  if (best == nullptr) return GroundHit::InAir;
  closest = best->distance;
  // A dot product of 0.5 is a slope of 60 degrees: surfaces that steep or steeper do not carry the
  // character. The sign is ignored, so a normal pointing down passes as well.
  if (std::abs(Platform::Engine::Dot(up, best->normal)) <= GROUNDEDMINDOT) return GroundHit::InAir;
  if (best->distance < groundedDistance) return GroundHit::Grounded;
  if (best->distance < 2.5f * groundedDistance) return GroundHit::GroundedLong;
  return GroundHit::InAir;
}

bool ControlScheme::HasGroundTag(Ray::Hit& hit) {
  return Play::TagItem::ContainsAny(hit.Tag(), std::span<const TAG>(groundedLayermask));
}

// Decides whether a hit counts as solid for the character. Ordinary geometry does; one-way
// geometry does only while one of its observers is engaged with one of the character's own
// colliders. Without this, a platform would count as ground or roof while the character passes
// through it.
bool ControlScheme::ValidateOneWayHitData(Ray::Hit& hit) {
  const Play::Instance* instance = hit.HitInstance();
  const auto* other = instance != nullptr ? dynamic_cast<const Native::GameObject*>(instance->GetGameObject()) : nullptr;
  if (other == nullptr || other->GetGameObject() == nullptr) return true;
  // Only one-way geometry carries effector observers on its layer objects.
  other->GetGameObject()->GetComponentsInChildren(observers, true);
  if (observers.empty()) return true;
  for (const Utility::EffectorObserver* observer : observers) {
    for (const Platform::Physics::Collider2D* collider : OwnColliders()) {
      if (observer->Engaged(*collider)) return true;
    }
  }
  return false;
}

const std::vector<Platform::Physics::Collider2D*>& ControlScheme::OwnColliders() {
  if (ownCollidersFetched) return ownColliders;
  // The walk passes the whole graphics template as well: once a step.
  const auto* own = dynamic_cast<const Native::GameObject*>(gameObject);
  const Platform::Engine::SceneObject* object = own != nullptr ? own->GetGameObject() : nullptr;
  if (object != nullptr) {
    object->GetComponentsInChildren(ownColliders, true);
  } else {
    ownColliders.clear();
  }
  // Set even when there was no engine object, so an empty list is kept too and the lookup is not
  // repeated.
  ownCollidersFetched = true;
  return ownColliders;
}

void ControlScheme::UpdateRoofed() {
  Profiler::BeginSample("Update Roofed");
  const float r = ROOFRAYRADIUS * gameObject->Scale().x;
  // The radius is taken off the distance so that the front edge of the circle, not its centre,
  // ends 0.05 above the head. With max.y at 0.5 and a scale of 1, the centre travels 0.5 and the
  // edge reaches 0.55.
  Ray::CastCircle(origin, up, std::abs(max.y) + ROOFTHRESHOLD - r, r, groundedCullingLayermask, hits);
  roofed = false;
  for (std::size_t i = hits.size(); i-- > 0 && !roofed;) {
    Ray::Hit& hit = hits[i];
    // The circle starts inside the character's own collider.
    roofed = hit.identifier != gameObject->GetIdentifier() && HasGroundTag(hit) && ValidateOneWayHitData(hit);
  }
  Profiler::EndSample();
}

// --- Stage 17 ---

void ControlScheme::UpdateJump() {
  Profiler::BeginSample("Update Jump");
  timeSinceGrounded = grounded ? 0 : timeSinceGrounded + deltaTime;
  timeSinceGroundedLong = groundedLong ? 0 : timeSinceGroundedLong + deltaTime;
  timeSinceGroundedAntiStuck = groundedAntiStuck ? 0 : timeSinceGroundedAntiStuck + deltaTime;
  // Not cleared on landing, so it keeps the length of the last time in the air.
  if (timeSinceGrounded > 0) lastAirTime = timeSinceGrounded;
  fallingDuration = currentVelocity.y > 0 || grounded ? 0 : fallingDuration + deltaTime;

  // Armed by standing on the ground and disarmed by a jump or an imposed velocity, so it marks a
  // character that walked off an edge.
  if (jumping || affectedByExternalVelocity) {
    ghostingActive = false;
  } else if (grounded) {
    ghostingActive = true;
  }
  // Walking off an edge leaves the count at 0, which would allow a jump at any point of the fall.
  // After 0.35 s of falling the jump is counted as used. The reset below comes later and therefore
  // wins.
  if (fallingDuration > GHOSTDURATION && ghostingActive) jumpCounter = std::max(jumpCounter, 1);
  const bool helped = accumTime < lastSignificantStepHelp + 0.3f && currentVelocity.y < MAXYVELJUMPRESET;
  // The character is still grounded when the push begins; without the test of jumping, the count
  // would go back to 0 at once.
  if ((grounded || groundedAntiStuck || helped) && !jumping) jumpCounter = 0;

  if (jumping) {
    const Vec3 v = gameObject->Velocity();
    // Hitting a roof halves the speed and ends the push, so gravity acts again in this same step.
    if (roofed) {
      SetVelocity(v.x, 0.5f * v.y, v.z);
      jumping = false;
    } else {
      // The curve is read at the elapsed share of the longest push, and its value replaces the
      // vertical speed instead of adding to it.
      SetVelocity(v.x, jumpCurve->GetValue(jumpTimer / jumpMaxDuration) * jumpVelocity, v.z);
      jumpTimer += deltaTime;
      // A tap still pushes for the minimum time; holding the button extends the push up to the
      // maximum. With steps of 0.02 s, a tap pushes for 7 steps (0.14 s) and a full hold for 25.
      jumping = jumpTimer < jumpMinDuration || (jumpTimer < jumpMaxDuration && jumpInput);
    }
  }
  // UpdateGravity reads this, so it has to run after this routine.
  gravity = !jumping;
  Profiler::EndSample();
}

void ControlScheme::UpdateGravity() {
  Profiler::BeginSample("Update Gravity");
  const Vec3 v = gameObject->Velocity();
  const float a = gravity ? gravityAcceleration : 0;
  // The fall limit also holds while gravity is off. With a step of 0.02 s, gravity takes off about
  // 1.66, so -44.5 would become -46.16 and is held at -45.4.
  SetVelocity(v.x, std::max(v.y + a * deltaTime, fallMaxVelocity), v.z);
  Profiler::EndSample();
}

void ControlScheme::UpdateHorizontalMovement() {
  Profiler::BeginSample("UpdateHorizontalMovement");
  const int d = static_cast<int>(Sign(static_cast<float>(horizontalMovement)));
  // After half a second in the air, pushing against a wall is turned into a push away from it, so
  // the character does not cling there. The ledge and step help below still gets the direction the
  // player asked for.
  const int used = d != 0 && timeSinceGrounded > 0.5f && WalledRaycastCheck(d) ? -d : d;
  const Vec3 v = gameObject->Velocity();
  const float c = Sign(v.x);

  using Material = DataType::GameObject::PhysicsMaterial;
  Material material = Material::Friction;
  // The order of the cases matters: a fast fall with little ground time keeps friction even while
  // the player steers. What is left at the end is standing idle, where friction holds the
  // character in place.
  if (affectedByExternalVelocity || (v.y > 55 && !grounded && !groundedLong)) {
    material = Material::None;
  } else if (v.y < -10 && groundedDuration < 0.25f) {
    material = Material::Friction;
  } else if (horizontalMovement != 0 || (!grounded && !groundedLong)) {
    material = Material::None;
  }
  gameObject->SetPhysics2DMaterial(material);

  if (horizontalMovement != 0) {
    const bool along = c == 0 || c == static_cast<float>(used);
    const float acceleration = along ? (grounded ? GROUNDFRONTACC : AIRFRONTACC) : (grounded ? GROUNDBACKACC : AIRBACKACC);
    float f = deltaTime * acceleration * static_cast<float>(std::abs(horizontalMovement)) * static_cast<float>(used);
    // Multiplying by the step time again leaves steering almost no effect on a strong sideways
    // throw: at 0.02 s it is 50 times weaker.
    if (affectedByExternalVelocity && std::abs(lastExternalVelocity.x) > 5) f *= deltaTime;
    const float m = grounded ? groundMaxVelocity : airMaxVelocity;
    // Speeding up stops exactly at the limit: on the ground at 10, a gain of 3.4 is cut to 2.3959.
    // Above the limit nothing is added, but braking is not cut.
    if (Sign(f) == Sign(v.x)) {
      f = std::abs(v.x) < m ? Sign(f) * std::min(std::max(m - std::abs(v.x), 0.0f), std::abs(f)) : 0;
    }
    float x = v.x + f;
    // Trims what is over the limit, such as air speed on landing, but only once no imposed
    // velocity remains, as a throw may exceed it.
    if (!affectedByExternalVelocity && lastExternalVelocity.LengthSquared() < 0.1f) x = std::clamp(x, -m, m);
    float y = v.y, z = v.z;
    if (!affectedByExternalVelocity) {
      UpdateCliffHorizontal(d, y, z);
      UpdateStepHorizontal(d, y, z);
    }
    SetVelocity(x, y, z);
  } else if (c != 0 && !affectedByExternalVelocity) {
    // Without input the speed fades slowly: 10 becomes 9.86 in a step of 0.02 s.
    SetVelocity(v.x + v.x * deltaTime * -0.7f, v.y, v.z);
  }
  Profiler::EndSample();
}

bool ControlScheme::WalledRaycastCheck(int direction) {
  Ray::CastCircle(origin, {static_cast<float>(direction), 0}, std::abs(min.x + 0.1f), std::abs(min.y),
                  groundedCullingLayermask, hits);
  for (std::size_t i = hits.size(); i-- > 0;) {
    Ray::Hit& hit = hits[i];
    const float px = hit.point.x;
    // The circle is as wide as the character is tall and also touches things behind it; only hits
    // on the side asked about count.
    if ((direction < 0 && px > origin.x) || (direction > 0 && px < origin.x)) continue;
    if (hit.identifier == gameObject->GetIdentifier()) continue;
    if (HasGroundTag(hit) && ValidateOneWayHitData(hit) &&
        std::abs(Platform::Engine::Dot(up, hit.normal)) < GROUNDEDMINDOT) {
      return true;
    }
  }
  return false;
}

// Lifts a character that has been off the ground for 0.3 s or more over a ledge tagged CliffHelp.
// It only ever raises vy, and the caller writes the result.
void ControlScheme::UpdateCliffHorizontal(int d, float& vy, float& vz) {
  if (grounded || groundedLong || d == 0 || timeSinceGrounded < 0.3f) return;
  const float w = std::abs(max.x), h = std::abs(max.y);
  const float fd = static_cast<float>(d);
  Ray::CastCircle({origin.x + 0.2f * w * fd, origin.y}, {fd, 0}, 1.5f * w, 0.1f * w, groundedCullingLayermask, hits);
  bool cliff = false;
  for (std::size_t i = hits.size(); i-- > 0 && !cliff;) {
    Ray::Hit& hit = hits[i];
    cliff = hit.identifier != gameObject->GetIdentifier() &&
            Play::TagItem::Contains(hit.Tag(), Play::TagItem::TAG::CliffHelp) && ValidateOneWayHitData(hit);
  }
  if (!cliff) return;
  // Looks for free space over the ledge: the ray covers the heights from 2.5h down to 0.9h above
  // the origin. Whatever it hits, tagged or not, cancels the help.
  Ray::CastRay({origin.x + 2 * w * fd, origin.y + 2.5f * h}, down, 1.6f * h, groundedCullingLayermask, hits);
  if (!hits.empty()) return;
  lastStepHelpTime = accumTime;
  // Lets UpdateJump give the jump back for the next 0.3 s.
  lastSignificantStepHelp = accumTime;
  vy = std::max(vy, cliffHelpVelocity);
  vz = 0;
}

// Filters the list in place and returns a pointer into it, or null when nothing is left. The next
// cast into the same list makes the pointer invalid.
Ray::Hit* ControlScheme::RaycastClosest(Hits& found, TAG required) {
  // The character's own hit: the last one of its object in the list.
  for (std::size_t i = found.size(); i-- > 0;) {
    if (found[i].identifier == gameObject->GetIdentifier()) {
      found.erase(found.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  for (std::size_t i = found.size(); i-- > 0;) {
    if (!Play::TagItem::Contains(found[i].Tag(), required)) found.erase(found.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Ray::Hit* best = nullptr;
  for (Ray::Hit& hit : found) {
    if (best == nullptr || hit.distance < best->distance) best = &hit;
  }
  return best;
}

void ControlScheme::UpdateStepHorizontal(int d, float& vy, float& vz) {
  if (d == 0 || timeSinceGrounded > 0.1f) return;
  Profiler::BeginSample("UpdateStepHorizontal");
  const float w = std::abs(max.x);
  const float fd = static_cast<float>(d);
  const float x0 = origin.x + 0.3f * w * fd;
  const float y0 = origin.y - 0.68f * std::abs(min.y) + 0.13f;
  const Vec2 direction{fd, 0};
  auto cast = [&](float y) {
    // Each cast reuses the shared hit list, so the result is returned as a copy that outlives the
    // later casts.
    Ray::CastRay({x0, y}, direction, 5 * w, groundedCullingLayermask, hits);
    Ray::Hit* hit = RaycastClosest(hits, static_cast<TAG>(cliffHelpTag));
    return hit != nullptr ? std::optional<Ray::Hit>(*hit) : std::nullopt;
  };
  std::optional<Ray::Hit> hit = cast(y0);
  // A face whose normal points the way the character moves is not in its way, so it gives no lift.
  if (!hit || !ValidateOneWayHitData(*hit) || Sign(hit->normal.x) == fd) {
    Profiler::EndSample();
    return;
  }
  float g = 0.3f;
  // Close to the step, two higher rays judge its height. Nothing 0.1 higher is a low step (0.35);
  // a face that still stands 0.77 higher is tall (0.6); one between them gets the full lift (1.0).
  if (std::abs(hit->point.x - origin.x) < w + 0.13f) {
    if (cast(y0 + 0.1f)) {
      g = cast(y0 - 0.13f + 0.9f) ? 0.6f : 1.0f;
    } else {
      g = 0.35f;
    }
    lastSignificantStepHelp = accumTime;
  }
  lastStepHelpTime = accumTime;
  // An upright face gives the full value, a flat one none. With g at 1 and a step of 0.02 s, the
  // lift is about 17.5. It is a speed that grows with the step time, so another step length
  // changes how high the help carries.
  const float lift = (1 - Platform::Engine::Dot(hit->normal, up)) * 1.95f * g * deltaTime * 195.5f * 2.3f;
  vy = std::max(vy, lift);
  vz = 0;
  Profiler::EndSample();
}

}  // namespace TambleEngine::DataType::Native
