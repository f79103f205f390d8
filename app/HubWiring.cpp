#include "app/HubWiring.h"

#include <memory>

#include "editor/workspace/CreateManager.h"
#include "front_end/hub/HubServices.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;

class ProgramHubServices final : public GI::MainMenu::HubServices {
public:
  void GoToProject(const MetaDataPtr& metaData, EnterType type) override {
    GI::Editor::CreateManager::GoToProject(metaData, static_cast<GI::Editor::CreateManager::EnterProjectType>(type));
  }
};

}  // namespace

void InstallHubServices() { GI::MainMenu::HubServices::Install(std::make_unique<ProgramHubServices>()); }
