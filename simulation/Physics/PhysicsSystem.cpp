/*
 * Steps the physics world and translates between game objects and physics bodies: a query goes in
 * through an object's physics client, and a collider leads back to its game object through the
 * link on its body. Simulate is the main path: it hands over the script time, runs the
 * start-of-run overlap pass if Start has reset it, steps the world and then updates the ignore
 * list. Requests to ignore a pair end up in that list once both objects are known to have a body.
 */
#include "simulation/Physics/PhysicsSystem.h"

#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/Physics2DClient.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"

namespace TambleEngine::Play::Systems::Native {

using DataType::Native::Utility::GameObjectLink;
using DataType::Native::Utility::Physics2DClient;
using Platform::Physics::BodyType;
using Platform::Physics::Collider2D;
using Platform::Physics::Rigidbody2D;

namespace {

// The engine-backed object with a body, or null.
PhysicsSystem::NativeGameObject* WithBody(DataType::GameObject& gameObject) {
  // Callers cannot tell the two refusals apart: another kind of game object and one without a body
  // both give null.
  auto* native = dynamic_cast<PhysicsSystem::NativeGameObject*>(&gameObject);
  return native != nullptr && native->GetRigidbody() != nullptr ? native : nullptr;
}

bool BodyOf(const Collider2D* collider, const Rigidbody2D* body) {
  // The null test on the body matters: a collider attached to no body would otherwise match a
  // missing one.
  return collider != nullptr && body != nullptr && collider->AttachedRigidbody() == body;
}

}  // namespace

PhysicsSystem::IgnoreCollisionData PhysicsSystem::IgnoredPair::Copy() const {
  return {gameObjectA->GetIdentifier(), gameObjectB->GetIdentifier(), timer};
}

PhysicsSystem::PhysicsSystem(Project& initialProject) : Systems::PhysicsSystem(initialProject) {
  overlapBuffer.reserve(50);
  rayBuffer.reserve(50);
}

PhysicsSystem::NativeGameObject* PhysicsSystem::GameObjectOf(const Platform::Physics::Collider& collider) {
  const Collider2D* component = Collider2D::Of(collider);
  const Rigidbody2D* body = component != nullptr ? component->AttachedRigidbody() : nullptr;
  const auto* link = body != nullptr ? GameObjectLink::On(body->GetSceneObject()) : nullptr;
  return link != nullptr ? link->link : nullptr;
}

// --- Hooks ---

void PhysicsSystem::OnRegisterInstance(Instance& instance) {
  const Scene* scene = instance.GetScene();
  // Objects of the starting state have their dynamic bodies held out of the simulation here.
  // StartSimulation brings them in later, when their overlaps can be looked up.
  if (scene != nullptr && scene->IsInitialSaveState() && instance.GetGameObject() != nullptr) {
    IgnoreUntilFree(*instance.GetGameObject());
  }
}

void PhysicsSystem::OnUnregisterInstance(Instance& instance) {
  // Other kinds of game object need no cleanup, since the list takes only native ones.
  if (auto* native = dynamic_cast<NativeGameObject*>(instance.GetGameObject())) ignoreList.Free(*native);
}

void PhysicsSystem::Clear() {
  // The list goes first: switching collisions back on needs the colliders held by the physics
  // clients, which are cleared next.
  ignoreList.Clear();
  Physics2DClient::ClearAll();
}

void PhysicsSystem::Start() { simulationStarted = false; }

// --- Stepping ---

void PhysicsSystem::SyncScriptSystemTime() const {
  const auto* scripts = dynamic_cast<const Lua::ScriptSystem*>(project.GetScriptSystem());
  if (scripts == nullptr) return;
  const float now = scripts->GetTotalTime();
  // Compared before the new time is stored, or the old one would be lost. Going from 12.5 to 0
  // counts as back; an unchanged time does not.
  const bool wentBack = now < Physics2DClient::ScriptSystemTime();
  Physics2DClient::SetScriptSystemTime(now);
  if (!wentBack) return;
  for (Physics2DClient* client : Physics2DClient::AllClients()) {
    client->Refresh();
    client->Clear();
  }
}

void PhysicsSystem::Simulate(float time) {
  SyncScriptSystemTime();
  // Has to come before the step, so that overlapping objects already ignore each other when the
  // world first moves.
  if (!simulationStarted) StartSimulation();
  Rigidbody2D::Simulate(time);
  Profiler::BeginSample("ResloveIgnoreList");
  // After the step, so that until-free pairs are judged by the positions it produced.
  ignoreList.Update(time);
  Profiler::EndSample();
}

void PhysicsSystem::StartSimulation() {
  Profiler::BeginSample("Physics skip simulate");
  // Every active scene: objects of a second one would otherwise never move.
  for (const Scene* scene : project.GetActiveSceneList()) {
    for (const auto& instance : scene->GetInstanceList()) {
      auto* native = dynamic_cast<NativeGameObject*>(instance->GetGameObject());
      if (native == nullptr || native->GetStatic() || native->GetLayerCount() == 0 || native->Simulated()) continue;
      Rigidbody2D* body = native->GetRigidbody();
      if (body == nullptr) continue;
      // Released before its query, so the body takes part in the world when its overlaps are
      // looked up. Objects are released and queried one after another.
      native->Simulate();
      Rigidbody2D::SimulationWorld().OverlapBody(body->GetBody(), contactFilter, overlapBuffer);
      for (const Platform::Physics::Collider* collider : overlapBuffer) {
        // Static partners are refused, so an object that starts in contact with static ground
        // still collides with it. The buffer lists colliders, so a partner with two overlapping
        // colliders gets two records; both end by the same test.
        if (NativeGameObject* other = GameObjectOf(*collider)) IgnoreUntilFree(*native, *other, false);
      }
    }
  }
  overlapBuffer.clear();
  simulationStarted = true;
  Profiler::EndSample();
}

// --- Ignoring ---

void PhysicsSystem::IgnoreUntilFree(DataType::GameObject& gameObject) {
  NativeGameObject* native = WithBody(gameObject);
  if (native == nullptr) return;
  Rigidbody2D& body = *native->GetRigidbody();
  // Bodies of other types go on taking part in the simulation.
  if (body.Type() == BodyType::Dynamic) body.SetSimulated(false);
}

bool PhysicsSystem::IgnoreUntilFree(DataType::GameObject& a, DataType::GameObject& b, bool allowStatic) {
  return AddIgnore(a, b, IgnoreCollisionData::untilFree, allowStatic);
}

bool PhysicsSystem::IgnoreFor(DataType::GameObject& a, DataType::GameObject& b, float time, bool allowStatic) {
  return AddIgnore(a, b, time, allowStatic);
}

bool PhysicsSystem::AddIgnore(DataType::GameObject& a, DataType::GameObject& b, float time, bool allowStatic) {
  // An object never ignores itself. Here and below, false means that no record was added.
  if (&a == &b) return false;
  NativeGameObject* nativeA = WithBody(a);
  NativeGameObject* nativeB = WithBody(b);
  if (nativeA == nullptr || nativeB == nullptr) return false;
  if (!allowStatic && (nativeA->GetRigidbody()->Type() == BodyType::Static ||
                       nativeB->GetRigidbody()->Type() == BodyType::Static)) {
    return false;
  }
  ignoreList.Add(*nativeA, *nativeB, time);
  return true;
}

void PhysicsSystem::Ignore(const IgnoreCollisionData& data) {
  NativeGameObject* a = FindGameObject(data.identifierA);
  NativeGameObject* b = FindGameObject(data.identifierB);
  if (a == nullptr || b == nullptr || a == b) {
    Debug::Log("TambleEngine.Play.Systems.Native.PhysicsSystem.Ignore: No pair of objects " +
               std::to_string(data.identifierA) + " and " + std::to_string(data.identifierB) + " to ignore.");
    return;
  }
  // Goes past the static check of AddIgnore, because saved data may hold pairs that were let in
  // with allowStatic. The timer is taken as it stands, so a timed pair goes on with the seconds it
  // had left.
  ignoreList.Add(*a, *b, data.timer);
}

PhysicsSystem::NativeGameObject* PhysicsSystem::FindGameObject(std::uint32_t guid) const {
  const Instance* instance = project.FindInstance(guid, false);
  DataType::GameObject* gameObject = instance != nullptr ? instance->GetGameObject() : nullptr;
  return gameObject != nullptr ? WithBody(*gameObject) : nullptr;
}

// --- Queries ---

int PhysicsSystem::GetGameObjectsTouchingLayer(DataType::GameObject& gameObject, int layer,
                                               std::span<DataType::GameObject* const>& gameObjects) {
  // Emptied first, so that every early return leaves the caller with an empty view.
  gameObjects = {};
  auto* native = dynamic_cast<NativeGameObject*>(&gameObject);
  if (native == nullptr || native->GetLayerCount() == 0) return 0;
  SyncScriptSystemTime();
  Physics2DClient* client = native->GetPhysicsClient(layer);
  if (client == nullptr) return 0;
  Profiler::BeginSample("GetGameObjectsTouchingLayer");
  for (const auto& collider : client->GetContactColliders()) {
    const Rigidbody2D* body = collider ? collider->AttachedRigidbody() : nullptr;
    GameObjectLink* link = body != nullptr ? GameObjectLink::On(body->GetSceneObject()) : nullptr;
    // The fetched mark keeps out repeats without a search: an object touched through three
    // colliders is listed once.
    if (link == nullptr || link->link == nullptr || link->fetched) continue;
    linkContainer.Append(link);
    connectGameObjectsContainer.Append(link->link);
    link->fetched = true;
  }
  // The marks sit on the links themselves and outlast this call. Left on, they would make the next
  // query skip these objects.
  for (GameObjectLink* link : linkContainer.Array().first(static_cast<std::size_t>(linkContainer.Count()))) {
    link->fetched = false;
  }
  linkContainer.Clear();
  const int count = connectGameObjectsContainer.Count();
  // Callers read this view after the container is cleared below, so Clear must leave the array's
  // contents in place. The next query writes over the same array, so the result has to be used or
  // copied before then.
  gameObjects = connectGameObjectsContainer.Array().first(static_cast<std::size_t>(count));
  connectGameObjectsContainer.Clear();
  Profiler::EndSample();
  return count;
}

bool PhysicsSystem::GetContactInformation(DataType::GameObject& a, DataType::GameObject& b,
                                          ContactInformation& contact) {
  contact = {};
  NativeGameObject* nativeA = WithBody(a);
  NativeGameObject* nativeB = WithBody(b);
  if (nativeA == nullptr || nativeB == nullptr) {
    Debug::LogError(a.GetName() + " vs " + b.GetName() +
                    ": Tried to get the normal of an object without a rigidbody, this should never happen!");
    return false;
  }
  Physics2DClient* client = nativeA->GetPhysicsClient(-1);
  if (client == nullptr) return false;
  SyncScriptSystemTime();
  Profiler::BeginSample("GetContactInformation");
  const Rigidbody2D* bodyB = nativeB->GetRigidbody();
  bool triggerOfB = false;
  for (const auto& collider : client->GetContactColliders()) {
    // Touching a trigger of B is enough for success even when no contact point is found. Normal,
    // point and impulse then keep their reset values.
    if (collider && collider->IsTrigger() && BodyOf(collider.Get(), bodyB)) triggerOfB = true;
  }
  const auto points = client->GetContactPoints();
  // Picks the end to search from at random, as the first point belonging to B wins. Three points
  // are visited as 0, 1, 2 or as 2, 1, 0, so either end may supply the normal when several points
  // differ.
  const bool forward = std::uniform_real_distribution<float>(0, 1)(random) > 0.5f;
  bool found = false;
  for (std::size_t i = 0; i < points.size() && !found; ++i) {
    const auto& point = points[forward ? i : points.size() - 1 - i];
    if (point.otherCollider == nullptr || !BodyOf(Collider2D::Of(*point.otherCollider), bodyB)) continue;
    contact.xNormal = point.normal.x;
    contact.yNormal = point.normal.y;
    contact.xPoint = point.point.x;
    contact.yPoint = point.point.y;
    contact.impulse = point.normalImpulse;
    found = true;
  }
  Profiler::EndSample();
  if (!found && !triggerOfB) return false;
  if (!points.empty()) {
    contact.xImpactVelocity = points[0].relativeVelocity.x;
    contact.yImpactVelocity = points[0].relativeVelocity.y;
  }
  return true;
}

bool PhysicsSystem::Raycast(float originX, float originY, float dirX, float dirY, float distance,
                            std::optional<RaycastData>& hit) {
  hit.reset();
  // Triggers are included, as in the overlap filter.
  const Platform::Physics::QueryFilter rays{Platform::Physics::kDefaultRaycastLayers, true};
  Rigidbody2D::SimulationWorld().Raycast({originX, originY}, {dirX, dirY}, distance, rays, rayBuffer);
  if (rayBuffer.empty()) return false;
  // Only the first hit is looked at. If it leads to no game object, the ray reports nothing, even
  // when later hits would. The object is fetched before the buffer holding the hit is cleared.
  NativeGameObject* gameObject = GameObjectOf(*rayBuffer.front().collider);
  rayBuffer.clear();
  if (gameObject == nullptr) return false;
  hit = RaycastData{gameObject};
  return true;
}

}  // namespace TambleEngine::Play::Systems::Native
