/*
 * Turns sound and particle requests from a level into engine calls. A particle request goes
 * through Play: Begin checks the limit and fetches a pooled or new object, Play places and scales
 * it, and StartEffect activates it, hands it to the base class's active list and sets a stop
 * timer. The timers are kept in stopCoroutines and capture this system, so they must not outlive
 * it. A stop, timed or requested, halts the engine particle systems before the base class does its
 * own part.
 */
#include "simulation/Systems/Native/EffectSystem.h"

#include <algorithm>
#include <cmath>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/ParticleEffect.h"
#include "engine_objects/Native/ParticleSystemComponent.h"
#include "engine_objects/Native/ParticleTemplates.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "engine_objects/Native/Utility/ParticleStop.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "level/ParticleSystem.h"
#include "level/media/MediaFactory.h"
#include "level/Project.h"
#include "level/Systems/ControllerSystem.h"
#include "level/Systems/PoolingSystem.h"
#include "platform/engine/SceneObject.h"
#include "shell/utility/UtilityCoroutine.h"
#include "simulation/Systems/GameplaySoundPlayer.h"

namespace TambleEngine::Play::Systems::Native {
namespace {

using ParticleSystemComponent = DataType::Native::ParticleSystemComponent;

// Gives an empty list when the object is not engine-backed or has no scene object, so the loops of
// the callers do nothing and no stop timer is set.
std::vector<ParticleSystemComponent*> ParticleSystemsOf(const DataType::GameObject& effectObject) {
  const auto* native = dynamic_cast<const DataType::Native::GameObject*>(&effectObject);
  Platform::Engine::SceneObject* object = native != nullptr ? native->GetGameObject() : nullptr;
  if (object == nullptr) return {};
  return object->GetComponentsInChildren<ParticleSystemComponent>(true);
}

// The template name of the resource's effect, or none.
const std::string* EffectPath(Project& project, std::uint32_t resourceNumber) {
  // None when the resource is missing, its effect is not the engine-backed kind, or that effect
  // holds nothing. The result points at a string owned elsewhere, so use it at once and do not
  // keep it.
  auto* resource = project.GetResourceFromResourceNr<ParticleSystem>(resourceNumber);
  if (resource == nullptr) return nullptr;
  auto* effect = dynamic_cast<DataType::Native::ParticleEffect*>(resource->GetParticleEffect());
  if (effect == nullptr || !effect->GetParticleEffect()) return nullptr;
  return &effect->ResourcePath();
}

}  // namespace

// Pending timers hold a pointer to this system and would run on a destroyed object if they were
// left.
EffectSystem::~EffectSystem() { ClearAutomaticStop(); }

void EffectSystem::RegisterEngineParts() {
  MediaFactory::Register(MediaFactory::Kind::ParticleEffect, [] { return DataType::Creator::ParticleEffect(""); });
  DataType::Native::ParticleTemplates::RegisterBuiltIn();
  // The effect system is looked up at each stop, not captured, so one handler serves every level.
  // It answers false for a level without an effect system.
  DataType::Native::Utility::ParticleStop::Install([](Project& level, DataType::GameObject& effectObject) {
    Systems::EffectSystem* effects = level.GetEffectSystem();
    return effects != nullptr && effects->StopParticleSystem(effectObject);
  });
}

// At 15 units this gives 1 - 10 / 20 = 0.5. The clamp keeps 3 units at 1 and 30 units at 0 instead
// of going above or below.
float EffectSystem::VolumeMultiplier(float distance) {
  return 1.0f - std::clamp((distance - 5.0f) / 20.0f, 0.0f, 1.0f);
}

void EffectSystem::PlaySound(DataType::GameObject& gameObject, const std::string& soundName) {
  // Without a player there is no distance: full volume.
  float multiplier = 1;
  const ControllerSystem* controllers = project.GetControllerSystem();
  const Instance* player = controllers != nullptr ? controllers->GetPlayerInstance() : nullptr;
  if (player != nullptr && player->GetGameObject() != nullptr) {
    float ox = 0, oy = 0, oz = 0, px = 0, py = 0, pz = 0;
    gameObject.GetPosition(ox, oy, oz);
    player->GetGameObject()->GetPosition(px, py, pz);
    // Only x and y count: an object 3 across and 4 up is 5 units away and still at full volume,
    // however far apart the two are in z.
    multiplier = VolumeMultiplier(std::hypot(ox - px, oy - py));
  }
  GameplaySoundPlayer::Current().PlayGameplaySound(soundName, multiplier);
}

std::unique_ptr<DataType::GameObject> EffectSystem::InstantiateParticleSystem(std::uint32_t resourceNumber,
                                                                             float simulationSpeed) {
  std::unique_ptr<DataType::GameObject> effectObject;
  PoolingSystem* pool = project.GetPoolingSystem();
  // A pooled object skips the whole block, so name, object id and resource id are set here only
  // for a newly created one.
  if (pool == nullptr || !pool->GetInstance(resourceNumber, effectObject)) {
    const std::string* path = EffectPath(project, resourceNumber);
    if (path == nullptr) return nullptr;
    const std::string name = DataType::Native::GameObject::particleSystemName;
    Platform::Engine::SceneObject* copy = DataType::Native::Utility::GameObjectUtility::CreateGameObject(name, *path, nullptr);
    if (copy == nullptr) return nullptr;
    effectObject = DataType::Creator::GameObject(project.GenerateGameObjectID(), *copy);
    effectObject->SetName(name);
    effectObject->SetResourceID(resourceNumber);
  }
  // Set for pooled objects too, since an earlier run may have left them at another speed.
  for (ParticleSystemComponent* system : ParticleSystemsOf(*effectObject)) system->SetSimulationSpeed(simulationSpeed);
  return effectObject;
}

// The limit is checked before anything is fetched or created, so a refused effect leaves nothing
// to undo. With 128 active the next one is refused, and limitLogged keeps that warning to one for
// the life of this system. The caller must handle none.
std::unique_ptr<DataType::GameObject> EffectSystem::Begin(std::uint32_t resourceNumber, float simulationSpeed) {
  if (activeParticleSystems.size() >= maxActiveParticleSystems) {
    if (!limitLogged) {
      Debug::LogWarning(std::string(className) + ".PlayParticleSystem: " + std::to_string(maxActiveParticleSystems) +
                        " particle effects are playing; further effects of this level are not played.");
      limitLogged = true;
    }
    return nullptr;
  }
  std::unique_ptr<DataType::GameObject> effectObject;
  // A number that names no particle-system resource never reaches the pool.
  if (project.GetResourceFromResourceNr<ParticleSystem>(resourceNumber) != nullptr) {
    effectObject = InstantiateParticleSystem(resourceNumber, simulationSpeed);
  }
  if (!effectObject) Debug::LogWarning("Particle effect not found");
  return effectObject;
}

// Needs an object that is not null and already placed. The reference is taken first because the
// pointer is moved into the active list. The object must be in that list under its id before the
// timer is set, since the timer finds it by that id.
void EffectSystem::StartEffect(std::unique_ptr<DataType::GameObject> effectObject, std::uint32_t particleID,
                         float simulationSpeed) {
  DataType::GameObject& started = *effectObject;
  started.SetActive(true);
  for (ParticleSystemComponent* system : ParticleSystemsOf(started)) system->Play();
  AddActiveParticleSystem(std::move(effectObject), particleID);
  StartAutomaticStop(started, particleID, simulationSpeed);
}

// The offset is added to the object's position as it is, without the object's rotation or scale:
// an object at (10, 2, 0) with offset (1, 0.5, 0) puts the effect at (11, 2.5, 0).
void EffectSystem::PlayParticleSystemLocal(DataType::GameObject& gameObject, std::uint32_t resourceNumber,
                                           std::uint32_t particleID, const DataType::Vector3& localPosition,
                                           const DataType::Vector2& up, float scaleMultiplier, float simulationSpeed) {
  float x = 0, y = 0, z = 0;
  gameObject.GetPosition(x, y, z);
  Play(gameObject, &gameObject, resourceNumber, particleID, x + localPosition.X(), y + localPosition.Y(),
       z + localPosition.Z(), up, scaleMultiplier, simulationSpeed);
}

// x and y are taken as world values, but z is relative to the object: a z of 1 for an object at z
// 5 gives 6. Without a parent the effect does not follow the object.
void EffectSystem::PlayParticleSystemAtPoint(DataType::GameObject& gameObject, std::uint32_t resourceNumber,
                                             std::uint32_t particleID, const DataType::Vector3& position,
                                             const DataType::Vector2& up, float scaleMultiplier, float simulationSpeed) {
  float x = 0, y = 0, z = 0;
  gameObject.GetPosition(x, y, z);
  Play(gameObject, nullptr, resourceNumber, particleID, position.X(), position.Y(), position.Z() + z, up,
       scaleMultiplier, simulationSpeed);
}

// Placing comes before StartEffect, so the particles start at their final position, direction and
// size. The one scale value goes to all three axes: an x scale of 2 with a multiplier of 1.5 gives
// 3, whatever the object's y and z scales are.
void EffectSystem::Play(DataType::GameObject& gameObject, DataType::GameObject* parent, std::uint32_t resourceNumber,
                        std::uint32_t particleID, float x, float y, float z, const DataType::Vector2& up,
                        float scaleMultiplier, float simulationSpeed) {
  std::unique_ptr<DataType::GameObject> effectObject = Begin(resourceNumber, simulationSpeed);
  if (!effectObject) return;
  float sx = 1, sy = 1, sz = 1;
  gameObject.GetScale(sx, sy, sz);
  effectObject->SetParent(parent);
  effectObject->SetPosition(x, y, z);
  effectObject->SetUpVector(up);
  const float scale = sx * scaleMultiplier;
  effectObject->SetScale(scale, scale, scale);
  StartEffect(std::move(effectObject), particleID, simulationSpeed);
}

// The first particle system decides for the whole effect: its loop flag says whether a timer is
// set, and its duration says when it fires. A duration of 3 at speed 2 stops after 1.5. Writing
// the test as not greater than zero also turns away a speed that is not a number, and keeps the
// division below from dividing by zero.
void EffectSystem::StartAutomaticStop(DataType::GameObject& effectObject, std::uint32_t particleID,
                                      float simulationSpeed) {
  const std::vector<ParticleSystemComponent*> systems = ParticleSystemsOf(effectObject);
  // A looping effect plays until it is stopped; so does one that does not
  // advance.
  if (systems.empty() || systems.front()->Loop() || !(simulationSpeed > 0)) return;
  const float delay = systems.front()->Duration() / simulationSpeed;
  // Finished timers are dropped each time a new one is set, so the list does not grow with every
  // effect played.
  std::erase_if(stopCoroutines, [](const Platform::Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
  // The id makes sure a timer of an earlier run does not stop the object
  // when the pool has handed it to a later effect.
  DataType::GameObject* stopped = &effectObject;
  stopCoroutines.push_back(GraphicalInterface::Utility::Coroutine::Invoke(
      [this, stopped, particleID] {
        // The pointer is compared first and used only on a match, so an effect that has already
        // ended is left alone. The stop goes through the game object and comes back to this
        // level's effect system by the handler set in RegisterEngineParts.
        if (FindParticleSystem(particleID) == stopped) stopped->StopParticleSystem(project);
      },
      delay));
}

// The engine systems are stopped while the object is still at hand, before the base class takes it
// over. The result is the base class's answer.
bool EffectSystem::StopParticleSystem(DataType::GameObject& effectObject) {
  for (ParticleSystemComponent* system : ParticleSystemsOf(effectObject)) system->Stop();
  return Systems::EffectSystem::StopParticleSystem(effectObject);
}

// Cancels the timers only; the effects themselves are not stopped here.
void EffectSystem::ClearAutomaticStop() {
  for (const Platform::Engine::RoutineHandle& handle : stopCoroutines) {
    GraphicalInterface::Utility::Coroutine::StopCoroutine(handle, false);
  }
  stopCoroutines.clear();
}

}  // namespace TambleEngine::Play::Systems::Native
