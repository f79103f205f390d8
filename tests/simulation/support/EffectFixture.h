// A level on the real engine objects with the engine-backed effect and
// speech systems, one particle template of a 2 s run that does not loop
// ("particles/test2s") and one that loops ("particles/testloop"), each
// behind a particle-system resource, a caller object to play them on, and
// a blueprint and a scene to place instances in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine_objects/Native/ParticleEffect.h"
#include "engine_objects/Native/ParticleTemplates.h"
#include "engine_objects/support/NativeFixture.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/ParticleSystem.h"
#include "level/Scene.h"
#include "level/Systems/Creator.h"
#include "level/media/MediaFactory.h"
#include "level/Systems/PoolingSystem.h"
#include "level/support/TestProject.h"
#include "shell/utility/Utility.h"
#include "simulation/Systems/GameplaySoundPlayer.h"
#include "simulation/Systems/Native/EffectSystem.h"
#include "simulation/Systems/Native/SpeechSystem.h"

namespace SimulationTest {

using namespace TambleEngine;
using NativeEffects = Play::Systems::Native::EffectSystem;

class EffectFixture : public TestSupport::NativeFixture {
protected:
  void SetUp() override {
    NativeFixture::SetUp();
    GraphicalInterface::Utility::TryInitialize();
    DataType::Native::ParticleTemplates::Register("particles/test2s", 2.0f, false);
    DataType::Native::ParticleTemplates::Register("particles/testloop", 1.0f, true);
    NativeEffects::RegisterEngineParts();
    Play::Systems::Creator::Factories factories;
    factories.effect = [](Play::Project& p) { return std::make_unique<NativeEffects>(p); };
    factories.speech = [](Play::Project& p) { return std::make_unique<Play::Systems::Native::SpeechSystem>(p); };
    Play::Systems::Creator::Install(std::move(factories));
    project = std::make_unique<LevelTest::TestProject>();
    twoSeconds = EffectResource("particles/test2s");
    looping = EffectResource("particles/testloop");
    caller = &Make({}, 100);
    caller->SetActive(true);
    blueprint = &project->Create<Play::Blueprint>();
    scene = &project->Create<Play::Scene>();
  }

  // A placed instance of the blueprint read from its stored form, as a
  // level file gives it.
  Play::Instance& Place(std::uint32_t guid) {
    Play::Instance* instance = scene->AddToInstanceList(std::make_unique<Play::Instance>(*scene));
    const Json stored = {{"blueprint", {{"index", project->GetIndexOfResource(*blueprint)}}},
                         {"gameObject", {{"guid", guid}}}};
    instance->Deserialize(stored, collection, SerializeAttribute::Flag::Edit);
    instance->Initialize();
    return *instance;
  }

  void TearDown() override {
    project.reset();
    Play::MediaFactory::Register(Play::MediaFactory::Kind::ParticleEffect, {});
    Play::Systems::Creator::Install({});
    NativeFixture::TearDown();
  }

  std::uint32_t EffectResource(const std::string& path) {
    auto& resource = project->Create<Play::ParticleSystem>();
    static_cast<DataType::Native::ParticleEffect*>(resource.GetParticleEffect())->LoadDefault(path);
    return resource.GetResourceNumber();
  }

  NativeEffects& Effects() { return static_cast<NativeEffects&>(*project->GetEffectSystem()); }
  Play::Systems::PoolingSystem& Pool() { return *project->GetPoolingSystem(); }

  // Plays at the caller's place and gives the id.
  std::uint32_t PlayAtPoint(std::uint32_t resource, float speed = 1) {
    const std::uint32_t id = Effects().GenerateParticleID();
    auto at = DataType::Creator::Vector3(0, 0, 0);
    auto up = DataType::Creator::Vector2(0, 1);
    Effects().PlayParticleSystemAtPoint(*caller, resource, id, *at, *up, 1, speed);
    return id;
  }

  TambleEngine::BinaryCollectionArray collection;
  std::unique_ptr<LevelTest::TestProject> project;
  Play::Blueprint* blueprint = nullptr;
  Play::Scene* scene = nullptr;
  std::uint32_t twoSeconds = 0;
  std::uint32_t looping = 0;
  DataType::Native::GameObject* caller = nullptr;
};

}  // namespace SimulationTest
