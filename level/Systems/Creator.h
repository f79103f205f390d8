// The factory of the play systems. The simulation installs the classes it
// provides; a kind nobody installed is made as its do-nothing base, so a
// level always owns seven systems.
#pragma once

#include <functional>
#include <memory>

#include "level/Systems/ControlScheme.h"
#include "level/Systems/PlaySystems.h"

namespace TambleEngine::Play {
class Controller;
}
namespace TambleEngine::DataType {
class GameObject;
}

namespace TambleEngine::Play::Systems {

class ControllerSystem;
class PoolingSystem;

class Creator {
public:
  template <class T>
  using Make = std::function<std::unique_ptr<T>(Project&)>;
  using MakeControlScheme =
      std::function<std::unique_ptr<DataType::ControlScheme>(Controller&, DataType::GameObject&)>;

  struct Factories {
    Make<Systems::ScriptSystem> script;
    Make<Systems::PhysicsSystem> physics;
    Make<Systems::EffectSystem> effect;
    Make<Systems::CameraSystem> camera;
    Make<Systems::SpeechSystem> speech;
    MakeControlScheme controlScheme;
  };

  static std::unique_ptr<Systems::ScriptSystem> ScriptSystem(Project& project);
  static std::unique_ptr<Systems::PhysicsSystem> PhysicsSystem(Project& project);
  static std::unique_ptr<Systems::ControllerSystem> ControllerSystem(Project& project);
  static std::unique_ptr<Systems::EffectSystem> EffectSystem(Project& project);
  static std::unique_ptr<Systems::CameraSystem> CameraSystem(Project& project);
  static std::unique_ptr<Systems::SpeechSystem> SpeechSystem(Project& project);
  static std::unique_ptr<Systems::PoolingSystem> PoolingSystem(Project& project);
  // None when no scheme factory is installed.
  static std::unique_ptr<DataType::ControlScheme> ControlScheme(Controller& controller,
                                                                DataType::GameObject& gameObject);

  // Replaces every factory (empty ones fall back to the bases).
  static void Install(Factories factories);
};

}  // namespace TambleEngine::Play::Systems
