// What the shell needs of progression and economy: the item catalog's
// start-up, the refresh of the currency displays and the tutorial state
// that a section sets when it initialises. The progression layer installs
// its own; until then nothing is loaded, shown or stored.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Routine.h"

namespace TambleEngine::GraphicalInterface {

class ProgressionServices {
public:
  // InstructionStateManager::Value.
  enum class InstructionValue { NONE = 0, STARTED = 1, FINISHED = 2 };

  virtual ~ProgressionServices() = default;

  // CatalogDatabase::InitIE: ends when the catalog is ready.
  virtual Platform::Engine::Routine CatalogInitIE() = 0;
  // CurrencyManager::UpdateCurrencyDisplay.
  virtual void UpdateCurrencyDisplay() = 0;
  // InstructionStateManager::SetState with the state "RunTutorial".
  virtual void SetRunTutorialState(InstructionValue value) = 0;
  // InstructionStateManager::SetDictValue: sets a tutorial state by key.
  virtual void SetDictValue(const std::string& key, InstructionValue value, bool withAnalytics) {
    (void)key, (void)value, (void)withAnalytics;
  }

  static ProgressionServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<ProgressionServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
