// Puts progression and economy into the shell's slots: the item catalog's
// start-up runs in the start-up sequence before the login.
#pragma once

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::Progression {

void Install();
// The persistent managers of the daily levels and the campaign, under the host.
void AddManagers(Platform::Engine::SceneObject& host);

}  // namespace TambleEngine::Progression
