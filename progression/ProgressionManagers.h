// The persistent managers of progression that live under the persistent
// host for the whole run: the contests, the local notifications, the daily
// levels and the campaign.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::Progression {

void AddManagers(Platform::Engine::SceneObject& host);

}  // namespace TambleEngine::Progression
