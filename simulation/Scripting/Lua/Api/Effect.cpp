/*
 * Turns script calls for sounds, animations and particles into actions queued on the context, so
 * the effect system is not asked to play or stop anything during the call itself. When an action
 * runs it looks up the effect system and the object anew and does nothing if either is missing.
 * Particle effects also draw an ID during the call and pass through a limit counted per step,
 * which both particle methods share.
 */
#include "simulation/Scripting/Lua/Api/Effect.h"

#include "engine_objects/Creator.h"
#include "level/Instance.h"
#include "level/Project.h"

namespace TambleEngine::Play::Systems::Api {

Effect::Effect(ScriptApiContext& initialContext)
    : context(initialContext),
      particles(std::string(className) + ".PlayParticleEffect", "particle effects", maxParticlesPerStep,
                SpawnLimit::unlimited) {}

Systems::EffectSystem* Effect::Effects() const { return context.GetProject().GetEffectSystem(); }

// Without an effect system the ID is 0.
std::uint32_t Effect::NextID() const {
  Systems::EffectSystem* effects = Effects();
  return effects != nullptr ? effects->GenerateParticleID() : 0;
}

void Effect::PlaySound(std::uint32_t, std::string soundName) {
  context.RegisterAsyncAction([this, soundName = std::move(soundName)](Instance& caller) {
    if (Systems::EffectSystem* effects = Effects(); effects && caller.GetGameObject()) {
      effects->PlaySound(*caller.GetGameObject(), soundName);
    }
  });
}

void Effect::PlayAnimation(std::uint32_t, std::uint32_t animationResourceNumber) {
  context.RegisterAsyncAction([this, animationResourceNumber](Instance& caller) {
    if (Systems::EffectSystem* effects = Effects(); effects && caller.GetGameObject()) {
      effects->PlayAnimation(*caller.GetGameObject(), animationResourceNumber);
    }
  });
}

void Effect::StopAnimation(std::uint32_t) {
  // Stops the animation on the object directly, so it works without an effect system.
  context.RegisterAsyncAction([](Instance& caller) {
    if (DataType::GameObject* object = caller.GetGameObject()) object->StopAnimation();
  });
}

std::uint32_t Effect::PlayParticleEffect(std::uint32_t, std::uint32_t particleResourceNumber, bool asChild, float x,
                                         float y, float z, float xUp, float yUp, float scaleMult,
                                         float simulationSpeed) {
  // The ID is drawn before the limit is checked, so the script gets a number even when the effect
  // is refused and nothing is queued.
  const std::uint32_t id = NextID();
  if (!particles.Take(context.StepNumber())) return id;
  // The ID is captured by value, so the effect starts under the same number the script was given.
  context.RegisterAsyncAction([=, this](Instance& caller) {
    Systems::EffectSystem* effects = Effects();
    DataType::GameObject* object = caller.GetGameObject();
    if (effects == nullptr || object == nullptr) return;
    const auto at = DataType::Creator::Vector3(x, y, z);
    const auto up = DataType::Creator::Vector2(xUp, yUp);
    // As a child the effect is played in the object's local form; otherwise it is played at a
    // point.
    if (asChild) {
      effects->PlayParticleSystemLocal(*object, particleResourceNumber, id, *at, *up, scaleMult, simulationSpeed);
    } else {
      effects->PlayParticleSystemAtPoint(*object, particleResourceNumber, id, *at, *up, scaleMult, simulationSpeed);
    }
  });
  return id;
}

std::uint32_t Effect::PlayParticleEffectOnObject(std::uint32_t objectID, std::uint32_t particleResourceNumber, float x,
                                                 float y, float z, float xUp, float yUp, float scaleMult,
                                                 float simulationSpeed) {
  const std::uint32_t id = NextID();
  // Counts against the same limit as PlayParticleEffect: effects started by one method leave fewer
  // for the other in that step.
  if (!particles.Take(context.StepNumber())) return id;
  context.RegisterAsyncAction([=, this](Instance&) {
    Systems::EffectSystem* effects = Effects();
    // The target is looked up when the action runs, not when the script calls, so an object that
    // cannot be found by then is skipped.
    Instance* target = context.GetProject().FindInstance(objectID);
    if (effects == nullptr || target == nullptr || target->GetGameObject() == nullptr) return;
    const auto at = DataType::Creator::Vector3(x, y, z);
    const auto up = DataType::Creator::Vector2(xUp, yUp);
    effects->PlayParticleSystemLocal(*target->GetGameObject(), particleResourceNumber, id, *at, *up, scaleMult,
                                     simulationSpeed);
  });
  return id;
}

void Effect::StopParticleEffect(std::uint32_t particleID) {
  context.RegisterAsyncAction([this, particleID](Instance&) {
    if (Systems::EffectSystem* effects = Effects()) effects->StopParticleSystem(particleID);
  });
}

}  // namespace TambleEngine::Play::Systems::Api
