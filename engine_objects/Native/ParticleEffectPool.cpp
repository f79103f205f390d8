/*
 * Forwards the taking and recycling of effect copies to the operations registered last, kept in
 * one function-local static. Before registration Take gives null and Recycle merely drops the
 * reference it was handed.
 */
#include "engine_objects/Native/ParticleEffectPool.h"

namespace TambleEngine::DataType::Native {
namespace {

ParticleEffectPool::Operations& Registered() {
  static ParticleEffectPool::Operations operations;
  return operations;
}

}  // namespace

void ParticleEffectPool::Register(Operations operations) { Registered() = std::move(operations); }

std::shared_ptr<EngineParticleSystem> ParticleEffectPool::Take(const std::string& path) {
  return Registered().take ? Registered().take(path) : nullptr;
}

void ParticleEffectPool::Recycle(std::shared_ptr<EngineParticleSystem> system, const std::string& path) {
  if (Registered().recycle) Registered().recycle(std::move(system), path);
}

}  // namespace TambleEngine::DataType::Native
