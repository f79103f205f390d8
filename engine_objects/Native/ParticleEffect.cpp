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

void ParticleEffect::SetParent(GameObject& parent) {
  if (particleSystem) particleSystem->SetParent(parent);
}

Json ParticleEffect::Serialize(BinaryCollection&) {
  if (!particleSystem) return StoredMedia::NullToken();
  return Json{{"path", resourcePath}};
}

void ParticleEffect::Deserialize(const Json& token, BinaryCollection&) {
  if (StoredMedia::ReadNull(token, FullClassName())) {
    Destroy();
    return;
  }
  std::string path = resourcePath;
  if (!StoredMedia::ReadPath(token, path, FullClassName())) {
    Destroy();
    return;
  }
  LoadDefault(path);
}

void ParticleEffect::Destroy() {
  if (particleSystem) ParticleEffectPool::Recycle(std::move(particleSystem), resourcePath);
  Clear();
}

}  // namespace TambleEngine::DataType::Native
