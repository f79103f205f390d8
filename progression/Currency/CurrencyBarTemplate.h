// The currency bar as the persistent host carries it: a canvas at the
// currency bar's sorting order with the manager, one handler per currency
// (GOLD, then GEM) at the top right, each with its amount, its coin or gem
// mark, the target its particles fly to and a small pool of particle
// controllers.
#pragma once

#include "platform/engine/SceneObject.h"
#include "progression/Currency/CurrencyManager.h"

namespace TambleEngine::GraphicalInterface {

class CurrencyBarTemplate {
public:
  static constexpr int controllersPerCurrency = 3;
  static constexpr const char* gemInventoryID = "GEM";

  static CurrencyManager& AddManager(Platform::Engine::SceneObject& host, int controllers = controllersPerCurrency);
};

}  // namespace TambleEngine::GraphicalInterface
