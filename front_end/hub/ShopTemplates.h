// The shop's parts built in code: the dialogue characters and the avatar
// preview on the persistent host. Main thread only.
#pragma once

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface {

class ShopTemplates {
public:
  // The dialogue characters' cast and the avatar preview.
  static void AddManagers(Platform::Engine::SceneObject& host);
};

}  // namespace TambleEngine::GraphicalInterface
