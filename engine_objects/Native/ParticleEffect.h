// The engine-backed particle effect: a pooled copy of a built-in effect
// template, stored as the template's name.
#pragma once

#include <memory>
#include <string>

#include "engine_objects/Native/ParticleEffectPool.h"
#include "engine_objects/ParticleEffect.h"

namespace TambleEngine::DataType::Native {

class ParticleEffect : public DataType::ParticleEffect {
public:
  using DataType::EngineMedia::Deserialize;
  using DataType::EngineMedia::Serialize;

  // An effect copy that did not come from a template (no path).
  explicit ParticleEffect(std::shared_ptr<EngineParticleSystem> particleSystem);
  explicit ParticleEffect(const std::string& path);
  ~ParticleEffect() override;
  ParticleEffect(const ParticleEffect&) = delete;
  ParticleEffect& operator=(const ParticleEffect&) = delete;

  const std::shared_ptr<EngineParticleSystem>& GetParticleEffect() const { return particleSystem; }
  const std::string& ResourcePath() const { return resourcePath; }

  // A copy still held goes back to its pool first. A name the catalogue
  // does not hold, or whose template has no particle system, is logged and
  // leaves the effect empty.
  void LoadDefault(const std::string& path) override;
  void SetParent(DataType::GameObject& parent) override;

  // {"path": name} while a copy is held, else {"none": ""}.
  Json Serialize(BinaryCollection& collection) override;
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  // Returns the copy to the pool of its template.
  void Destroy() override;
  void Clear() override { particleSystem.reset(); }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.ParticleEffect"; }

private:
  std::shared_ptr<EngineParticleSystem> particleSystem;
  std::string resourcePath;
};

}  // namespace TambleEngine::DataType::Native
