/*
 * Shows a panel with two ways on: quit reports back to the play page, publish hands the current
 * record to the publish tab. Show stores the project and record, reveals the panel and tells the
 * listed widgets that the page was entered.
 */
#include "play_screen/FinishLevelPublishScreen.h"

#include "level/Project.h"
#include "play_screen/FinishScreenServices.h"
#include "play_screen/PlayManager.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

void FinishLevelPublishScreen::OnInit() {
  FinishLevelScreenBase::OnInit();
  WireButtons();
}

void FinishLevelPublishScreen::WireButtons() {
  // Both OnInit and Show come here, and only the first call wires. The handlers read
  // currentFinishData when clicked, so they follow later records without being wired again.
  if (buttonsWired) return;
  buttonsWired = true;
  if (ButtonInterface* quit = quitButton.Get()) {
    quit->SetOnClick([this] {
      if (PlayManager* page = OpenPlayPage()) page->ReportBack(true);
    });
  }
  if (ButtonInterface* publish = publishButton.Get()) {
    publish->SetOnClick([this] {
      if (OpenPlayPage()) FinishScreenServices::Current().ToPublishTab(currentFinishData);
    });
  }
}

void FinishLevelPublishScreen::Show(Play::Project* project, Record record) {
  WireButtons();
  SetActive(true);
  opened = "FinishLevelPublishScreen(level=" + (project ? project->GetReferenceName() : std::string()) + ")";
  currentProject = project;
  currentFinishData = std::move(record);
  if (BaseInterface* root = graphicAnimateRoot.Get()) {
    root->ToggleVisibilityWithEffect(
        true, revealTime, [] { InvokeOnFinishedAnimating(); }, true);
  }
  for (const auto& element : interfaceList) {
    if (BaseInterface* target = element.Get()) target->OnEnterPage(nullptr);
  }
}

}  // namespace TambleEngine::GraphicalInterface
