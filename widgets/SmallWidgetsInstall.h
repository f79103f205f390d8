// Puts the small widgets and the UI particle bursts in place: the shipped
// burst templates, the UI core's click bursts played through the particle
// manager, and the game's flip-book in the video loading screen. Call once
// at start-up, on the main thread, before the loading screens' template is
// first made. The persistent host's template gets the manager through
// UIParticleTemplates::AddManager.
#pragma once

namespace TambleEngine::GraphicalInterface::SmallWidgets {

void Install();

}  // namespace TambleEngine::GraphicalInterface::SmallWidgets
