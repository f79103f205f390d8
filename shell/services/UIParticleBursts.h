// What the UI core needs of the UI particle bursts: one burst of a kind at
// a screen position (UIParticleManager::PlayAt). The widgets layer installs
// its manager; until then no burst plays. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class UIParticleBursts {
public:
  // The burst of a button's release.
  static constexpr const char* clickEffectKind = "ClickEffect01";

  virtual ~UIParticleBursts() = default;
  virtual void PlayAt(const std::string& kind, Platform::UI::Vector3 position, bool destroyWhenDone, float scale) = 0;

  static UIParticleBursts& Current();
  // None puts the default (no bursts) back.
  static void Install(std::unique_ptr<UIParticleBursts> bursts);
};

}  // namespace TambleEngine::GraphicalInterface
