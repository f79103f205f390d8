// The persistent managers of progression that live under the persistent
// host for the whole run: the contests and the local notifications.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::Progression {

void AddManagers(Platform::Engine::SceneObject& host);

}  // namespace TambleEngine::Progression
