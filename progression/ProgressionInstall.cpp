#include "progression/ProgressionInstall.h"

#include <memory>

#include "progression/Database/CatalogDatabase.h"
#include "shell/services/ProgressionServices.h"

namespace TambleEngine::Progression {
namespace {

using GraphicalInterface::ProgressionServices;

class CatalogProgression final : public ProgressionServices {
public:
  Platform::Engine::Routine CatalogInitIE() override { return Database::CatalogDatabase::InitIE(); }
  // The currency bar and the tutorial state arrive with their managers.
  void UpdateCurrencyDisplay() override {}
  void SetRunTutorialState(InstructionValue) override {}
};

}  // namespace

void Install() { ProgressionServices::Install(std::make_unique<CatalogProgression>()); }

}  // namespace TambleEngine::Progression
