// The shipped UI particle bursts: a template per burst kind (drawn in code),
// and the particle manager with its top canvas for the persistent host's
// template. Install also answers the UI core's burst requests (a button's
// click burst) through the manager. Main thread only.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::UIParticleTemplates {

inline constexpr const char* folder = "UIEssentialAssets/UIParticles/";

std::string PathOf(const char* kind);
void Register();
void Unregister();
// Puts the manager and its top canvas under the persistent host.
void AddManager(Platform::Engine::SceneObject& host);
// Register, and the UI core's bursts played through the manager.
void Install();

}  // namespace TambleEngine::GraphicalInterface::UIParticleTemplates
