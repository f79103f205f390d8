/*
 * Holds one pooled effect copy and the template name it was taken under. Loading gives the old
 * copy back, checks the name in the catalogue and takes a new copy from the pool; reading a stored
 * token ends in either such a load or Destroy.
 */
#include "engine_objects/Native/ParticleEffect.h"

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/StoredMedia.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType::Native {

ParticleEffect::ParticleEffect(std::shared_ptr<EngineParticleSystem> system) : particleSystem(std::move(system)) {}

ParticleEffect::ParticleEffect(const std::string& path) { LoadDefault(path); }

ParticleEffect::~ParticleEffect() {
  if (particleSystem) Debug::Log(std::string(FullClassName()) + ".~Finalizer: Particle system was not destroyed.");
}

void ParticleEffect::LoadDefault(const std::string& path) {
  // The held copy is recycled under the old resourcePath, so this must come before the path is
  // replaced below.
  Destroy();
  const std::string operation = std::string(FullClassName()) + ".LoadDefault";
  if (AssetCatalogue::Contains(AssetCatalogue::Kind::ParticleEffect, path, operation)) {
    particleSystem = ParticleEffectPool::Take(path);
  }
  if (!particleSystem) {
    Debug::LogError(operation + ": Unable to find path (" + path + ").");
    return;
  }
  resourcePath = path;
}

void ParticleEffect::SetParent(DataType::GameObject& parent) {
  if (particleSystem) particleSystem->SetParent(parent);
}

Json ParticleEffect::Serialize(BinaryCollection&) {
  return StoredMedia::BuiltInToken(particleSystem != nullptr, resourcePath);
}

void ParticleEffect::Deserialize(const Json& token, BinaryCollection&) {
  if (const auto path = StoredMedia::BuiltInPath(token, resourcePath, FullClassName())) {
    LoadDefault(*path);
  } else {
    Destroy();
  }
}

void ParticleEffect::Destroy() {
  // Clear alone would only drop the reference, and the pool would not get the copy back.
  if (particleSystem) ParticleEffectPool::Recycle(std::move(particleSystem), resourcePath);
  Clear();
}

}  // namespace TambleEngine::DataType::Native
