// What particle effects need of the engine object pools: pooled copies of
// the effect templates with their particle systems. The pools layer
// registers its operations at start-up and registers each effect template's
// name in the asset catalogue; until then no effect can be taken.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace TambleEngine::DataType {
class GameObject;
}

namespace TambleEngine::DataType::Native {

// The engine side of one pooled effect copy.
class EngineParticleSystem {
public:
  virtual ~EngineParticleSystem() = default;
  // Attaches the copy under the engine object of an engine-backed game object.
  virtual void SetParent(DataType::GameObject& parent) = 0;
};

class ParticleEffectPool {
public:
  struct Operations {
    // A deactivated copy of the template at the path (a catalogued name),
    // or none when it has no particle system.
    std::function<std::shared_ptr<EngineParticleSystem>(const std::string& path)> take;
    // Gives a copy back to the pool of its template.
    std::function<void(std::shared_ptr<EngineParticleSystem> system, const std::string& path)> recycle;
  };

  static void Register(Operations operations);
  // None while nothing is registered.
  static std::shared_ptr<EngineParticleSystem> Take(const std::string& path);
  static void Recycle(std::shared_ptr<EngineParticleSystem> system, const std::string& path);
};

}  // namespace TambleEngine::DataType::Native
