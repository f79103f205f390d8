/*
 * Tells the level layer which editing class stands for each playable one, so that level code can
 * create editing objects without including their headers. The registration must run before the
 * first level is made for editing; calling it again does nothing, because a static initializer
 * does the work.
 */
#include "editing/Animation.h"
#include "editing/AudioSource.h"
#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Camera.h"
#include "editing/Controller.h"
#include "editing/Instance.h"
#include "editing/ParticleSystem.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/Sound.h"
#include "editing/Tamble.h"
#include "level/ResourceTypes.h"

namespace TambleEngine::Edit {

void RegisterResourceTypes() {
  // Once for the program; the tables keep them.
  static const bool registered = [] {
    using Play::ResourceTypes;
    // The editing type comes first, the playable type it derives from second.
    ResourceTypes::RegisterEditType<Scene, Play::Scene>();
    ResourceTypes::RegisterEditType<ScriptData, Play::ScriptData>();
    ResourceTypes::RegisterEditType<Sound, Play::Sound>();
    ResourceTypes::RegisterEditType<Animation, Play::Animation>();
    ResourceTypes::RegisterEditType<AudioSource, Play::AudioSource>();
    ResourceTypes::RegisterEditType<Behavior, Play::Behavior>();
    ResourceTypes::RegisterEditType<Blueprint, Play::Blueprint>();
    ResourceTypes::RegisterEditType<Camera, Play::Camera>();
    ResourceTypes::RegisterEditType<Controller, Play::Controller>();
    ResourceTypes::RegisterEditType<Tamble, Play::Tamble>();
    ResourceTypes::RegisterEditType<ParticleSystem, Play::ParticleSystem>();
    // Instances are registered with a factory instead, since each is constructed with its scene.
    Play::Instance::RegisterEditType([](Play::Scene& scene) { return std::make_unique<Instance>(scene); });
    return true;
  }();
  (void)registered;
}

}  // namespace TambleEngine::Edit
