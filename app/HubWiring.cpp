#include "app/HubWiring.h"

#include <memory>

#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "online/UserManager.h"
#include "platform/statemachine/StateMachine.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;

class ProgramHubServices final : public GI::MainMenu::HubServices {
public:
  void GoToProject(const MetaDataPtr& metaData, EnterType type) override {
    GI::Editor::CreateManager::GoToProject(metaData, static_cast<GI::Editor::CreateManager::EnterProjectType>(type));
  }
  void BroadcastStateMachineEvent(const std::string& event) override {
    Platform::StateMachine::StateMachine::BroadcastEvent(event);
  }
  // The cloud deletes first; local data goes only once it has.
  void DeleteUser(std::function<void(bool success)> done) override {
    TambleEngine::Network::UserManager::DeleteUser(std::move(done));
  }
};

}  // namespace

void InstallHubServices() { GI::MainMenu::HubServices::Install(std::make_unique<ProgramHubServices>()); }

void TakeEditorsNextTab() {
  using EditorTab = GI::Editor::EditorProgressionServices::TabType;
  auto& editor = GI::Editor::EditorProgressionServices::Current();
  const EditorTab tab = editor.NextMainMenuTab();
  if (tab == EditorTab::Home) return;
  GI::MainMenu::MenuSelectionTab::SetNextTab(static_cast<GI::MainMenu::MenuSelectionTab::TabType>(tab));
  editor.SetNextMainMenuTab(EditorTab::Home);
}
