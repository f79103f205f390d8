/*
 * Sets up the viewer for one contest entry and plays a list of entries starting with it. The two
 * contest overloads of Set remember the contest, the return page and the source of the list, then
 * go through the level overload, which refuses to work without a contest. HandleLevelsToPlay turns
 * that list into the play order, and PlayCurrentLevel hands the order to NextLevelManager with the
 * two ways back.
 */
#include "front_end/contests/EventLevelViewer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/ViewerErrors.h"
#include "front_end/contests/EventLevelbrowser.h"
#include "online/GetLevelManager.h"
#include "platform/ui/Localization.h"
#include "play_screen/NextLevelManager.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Events {

void EventLevelViewer::Set(const EventManager::EventPtr& e, MetaDataPtr level, UIObject* returnPage,
                           bool useReportButton) {
  currEvent = e;
  returnUIObject = returnPage;
  // Without a list of its own the viewer uses the level browser's current list, so one kept from
  // an earlier visit must go.
  customPlayList.reset();
  EventManager::SetCurrentEvent(e);
  Set(std::move(level), useReportButton);
}

void EventLevelViewer::Set(const EventManager::EventPtr& e, MetaDataPtr level, const BaseMetaData::List& levelsToPlay,
                           UIObject* returnPage, bool useReportButton) {
  currEvent = e;
  returnUIObject = returnPage;
  customPlayList = levelsToPlay;
  EventManager::SetCurrentEvent(e);
  Set(std::move(level), useReportButton);
}

void EventLevelViewer::Set(MetaDataPtr level, bool useReportButton) {
  if (!currEvent) {
    Debug::LogError(std::string(className) + invalidMethodText);
    return;
  }
  ProjectViewerTab::Set(std::move(level), useReportButton);
  SetCurrentPlayType(PlayType::EVENT);
}

void EventLevelViewer::OnEnter() {
  ProjectViewerTab::OnEnter();
  if (unpublishButton) unpublishButton->SetActive(false);
}

void EventLevelViewer::OnLeave(UIObject* nextUIObject) {
  ProjectViewerTab::OnLeave(nextUIObject);
  // From here the level overload of Set is refused until a contest is set again.
  currEvent = nullptr;
}

BaseMetaData::List EventLevelViewer::RotatedToFront(const BaseMetaData::List& list, const MetaDataPtr& level) {
  BaseMetaData::List rotated = list;
  // Compares pointers, not uuids. For A, B, C, D and level C the result is C, D, A, B; a level not
  // found leaves the order as it was.
  const auto found = std::find(rotated.begin(), rotated.end(), level);
  if (found != rotated.end()) std::rotate(rotated.begin(), found, rotated.end());
  return rotated;
}

void EventLevelViewer::HandleLevelsToPlay() {
  BaseMetaData::List list;
  if (customPlayList) {
    list = *customPlayList;
  } else {
    for (const auto& level : EventLevelbrowser::GetCurrentLevelList()) list.push_back(level);
  }
  currentLevelsToPlay = RotatedToFront(list, metaData);
}

void EventLevelViewer::PlayCurrentLevel() {
  if (currentLevelsToPlay.empty()) {
    ViewerErrors::ReportNested(noLevelsText, nullLevelListText, false);
    return;
  }
  Network::GetLevelManager::ClearLevelLists();
  // The page may be gone when play ends, so both callbacks check the handle at that time.
  const Platform::Engine::Handle<UIObject> back = returnUIObject;
  auto callback = std::make_shared<ReportCallback>([back](ReportCallback::ReportCallbackState) {
    if (back) back->GoTo();
  });
  auto outOfLevels = [back] {
    if (!back) return;
    // The notice is scheduled from the page change's callback, 0.4 seconds ahead, and not before
    // going back.
    back->GoTo([] {
      Utility::Coroutine::Invoke(
          [] {
            ConfirmDialogService::Current().Show(basicConfirmTemplate,
                                                 Platform::UI::Localization::Instance().Translate(playedThroughAllTerm),
                                                 [] {}, {});
          },
          playedThroughAllDelay);
    });
  };
  NextLevelManager::Set(currentLevelsToPlay, std::move(callback), outOfLevels);
  NextLevelManager::PlayNextLevel(false);
}

}  // namespace TambleEngine::GraphicalInterface::Events
