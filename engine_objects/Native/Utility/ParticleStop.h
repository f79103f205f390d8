// How a game object's particle stop reaches the level's effect system,
// which lives a layer above: the play simulation installs the handler.
// Without one no effect is stopped. Main thread only.
#pragma once

#include <functional>

namespace TambleEngine::Play {
class Project;
}
namespace TambleEngine::DataType {
class GameObject;
}

namespace TambleEngine::DataType::Native::Utility {

class ParticleStop {
public:
  // Stops the playing effect whose object is given and pools it; false when
  // the effect system does not know it.
  using Handler = std::function<bool(Play::Project& project, DataType::GameObject& effectObject)>;

  static void Install(Handler handler);
  static bool Stop(Play::Project& project, DataType::GameObject& effectObject);
};

}  // namespace TambleEngine::DataType::Native::Utility
