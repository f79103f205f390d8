/*
 * Defines the built-in effects as engine templates and supplies the pool operations that copy them
 * and take them back. Registering a template lists its name in the asset catalogue and installs
 * Take and Recycle, after which an effect can get a deactivated copy wrapped in a handle. The name
 * serves for both creating and recycling, so a copy must go back under the name it was taken with.
 */
#include "engine_objects/Native/ParticleTemplates.h"

#include <memory>

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/ParticleEffectPool.h"
#include "engine_objects/Native/ParticleSystemComponent.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

namespace TambleEngine::DataType::Native {
namespace {

using Platform::Engine::SceneObject;

// One pooled copy of a template; the handle notices a copy the engine has
// destroyed in the meantime.
class PooledParticleSystem final : public EngineParticleSystem {
public:
  explicit PooledParticleSystem(SceneObject& initialObject) : object(initialObject.GetHandle()) {}

  void SetParent(DataType::GameObject& parent) override {
    auto* native = dynamic_cast<Native::GameObject*>(&parent);
    SceneObject* copy = object.Get();
    if (native != nullptr && copy != nullptr) copy->SetParent(native->GetGameObject());
  }

  SceneObject* Object() const { return object.Get(); }

private:
  Platform::Engine::Handle<SceneObject> object;
};

std::shared_ptr<EngineParticleSystem> Take(const std::string& path) {
  SceneObject* copy = Utility::GameObjectUtility::CreateGameObject(path, path, nullptr);
  if (copy == nullptr) return nullptr;
  // A copy without a particle system goes straight back under its name, so a failed take leaves no
  // stray object behind.
  if (copy->GetComponent<ParticleSystemComponent>() == nullptr) {
    Utility::GameObjectUtility::RecycleGameObject(*copy, path);
    return nullptr;
  }
  copy->SetActive(false);
  return std::make_shared<PooledParticleSystem>(*copy);
}

// A system of another class, or a copy the engine has already destroyed, is passed over silently.
void Recycle(std::shared_ptr<EngineParticleSystem> system, const std::string& path) {
  auto* pooled = dynamic_cast<PooledParticleSystem*>(system.get());
  if (pooled == nullptr) return;
  if (SceneObject* copy = pooled->Object()) Utility::GameObjectUtility::RecycleGameObject(*copy, path);
}

}  // namespace

void ParticleTemplates::Register(const std::string& name, float duration, bool loop) {
  // Both values are captured by copy, so the builder does not depend on this call's parameters
  // once it has returned.
  Platform::Engine::Templates::Register(name, [duration, loop](SceneObject& root) {
    // Placed, parented and scaled like every game object.
    if (Platform::Engine::Transform::Of(root) == nullptr) root.AddComponent<Platform::Engine::Transform>();
    root.AddComponent<ParticleSystemComponent>(duration, loop);
  });
  AssetCatalogue::Register(AssetCatalogue::Kind::ParticleEffect, name);
  // Repeated for each template; it puts the same two functions in place again.
  ParticleEffectPool::Register({Take, Recycle});
}

void ParticleTemplates::RegisterBuiltIn() {
  Register("particles/sparkle", 1.0f, false);
  Register("particles/smoke", 2.0f, false);
  Register("particles/dust", 0.5f, false);
  Register("particles/fire", 1.0f, true);
}

}  // namespace TambleEngine::DataType::Native
