/*
 * Makes play systems and control schemes through functions held in one program-wide Factories
 * object. Install swaps that object whole, and the making calls read it each time they run, so a
 * later Install changes what is made next and leaves existing systems as they are. Controller and
 * pooling systems bypass it and are built directly.
 */
#include "level/Systems/Creator.h"

#include "level/Systems/ControllerSystem.h"
#include "level/Systems/PoolingSystem.h"

namespace TambleEngine::Play::Systems {
namespace {

// Built on the first call, so Install works even from another file's static initialisation.
Creator::Factories& Installed() {
  static Creator::Factories factories;
  return factories;
}

template <class T>
std::unique_ptr<T> MakeWith(const Creator::Make<T>& make, Project& project) {
  return make ? make(project) : std::make_unique<T>(project);
}

}  // namespace

std::unique_ptr<ScriptSystem> Creator::ScriptSystem(Project& p) { return MakeWith(Installed().script, p); }
std::unique_ptr<PhysicsSystem> Creator::PhysicsSystem(Project& p) { return MakeWith(Installed().physics, p); }
std::unique_ptr<EffectSystem> Creator::EffectSystem(Project& p) { return MakeWith(Installed().effect, p); }
std::unique_ptr<CameraSystem> Creator::CameraSystem(Project& p) { return MakeWith(Installed().camera, p); }
std::unique_ptr<SpeechSystem> Creator::SpeechSystem(Project& p) { return MakeWith(Installed().speech, p); }
std::unique_ptr<ControllerSystem> Creator::ControllerSystem(Project& p) {
  // The Systems:: is needed: inside Creator the bare name means this function, not the class.
  return std::make_unique<Systems::ControllerSystem>(p);
}
std::unique_ptr<PoolingSystem> Creator::PoolingSystem(Project& p) { return std::make_unique<Systems::PoolingSystem>(p); }

std::unique_ptr<DataType::ControlScheme> Creator::ControlScheme(Controller& controller,
                                                                DataType::GameObject& gameObject) {
  const MakeControlScheme& make = Installed().controlScheme;
  return make ? make(controller, gameObject) : nullptr;
}

void Creator::Install(Factories factories) { Installed() = std::move(factories); }

}  // namespace TambleEngine::Play::Systems
