/*
 * Shows one daily level together with its group and starts play from it. Set stores both before
 * handing the metadata to the base viewer; HandleLevelsToPlay turns them into the queue that
 * PlayCurrentLevel later hands on, so it has to run before play.
 */
#include "front_end/browsing/DailyLevelViewer.h"

#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/ViewerErrors.h"
#include "front_end/browsing/DailyLevelModel.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "play_screen/NextLevelManager.h"

namespace TambleEngine::GraphicalInterface {

using MainMenu::MenuSelectionTab;

void DailyLevelViewer::Set(const DailyLevelGroup::LevelPtr& level, const Levels& group, bool useReportButton) {
  // A null level changes nothing: the level and group shown before stay.
  if (!level) return;
  dailyLevel = level;
  dailyLevelList = group;
  ProjectViewerTab::Set(level->MetaData(), useReportButton);
  SetCurrentPlayType(PlayType::DAILY);
}

void DailyLevelViewer::Set(MetaDataPtr, bool) { Debug::LogError(std::string(className) + invalidMethodText); }

void DailyLevelViewer::HandleLevelsToPlay() {
  // A missing play order becomes an empty queue, which PlayCurrentLevel reports instead of
  // playing.
  levelsToPlay =
      DailyLevelModel::Current().GetMetaDataInPlayOrder(dailyLevel, dailyLevelList).value_or(BaseMetaData::List{});
}

void DailyLevelViewer::HandleBeatenGraphics() {
  // No level counts as not completed, so the unbeaten objects are shown.
  const bool completed = dailyLevel && dailyLevel->Completed();
  for (auto* object : beatenGraphics)
    if (object) object->SetActive(completed);
  for (auto* object : unbeatenGraphics)
    if (object) object->SetActive(!completed);
}

void DailyLevelViewer::OnEnter() {
  ProjectViewerTab::OnEnter();
  if (unpublishButton) unpublishButton->SetActive(false);
}

void DailyLevelViewer::PlayCurrentLevel() {
  if (levelsToPlay.empty()) {
    ViewerErrors::ReportNested(noLevelsText, nullLevelListText, false);
    return;
  }
  // Taken when play starts and captured by value, so the way back depends on where play was opened
  // and not on the tab current when the callback runs. The callback does not touch the viewer
  // itself.
  const MenuSelectionTab::TabType from = MenuSelectionTab::CurrentTabType();
  auto callback = std::make_shared<ReportCallback>([from](ReportCallback::ReportCallbackState) {
    if (from != MenuSelectionTab::TabType::Home) {
      if (auto* browser = UIHandler::TryGetUIObject<LevelBrowser>()) browser->GoTo();
      return;
    }
    if (auto* bar = UIHandler::TryGetUIObject<MenuSelectionTab>()) bar->ToHomeTab();
  });
  // Once all are completed the day's levels go round without end.
  const bool keep = DailyLevelModel::Current().IsReady() && DailyLevelModel::Current().IsCompleted();
  // When set, playLevels takes the place of NextLevelManager altogether.
  if (playLevels) {
    playLevels(levelsToPlay, std::move(callback), keep);
    return;
  }
  NextLevelManager::Set(levelsToPlay, std::move(callback), {});
  NextLevelManager::PlayNextLevel(keep);
}

}  // namespace TambleEngine::GraphicalInterface
