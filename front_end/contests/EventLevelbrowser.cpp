/*
 * Draws contest entries from a pool handler, turns them into shelf cards and hands the chosen one
 * to EventLevelViewer. Set stores the contest and an optional shared link, which OnEnter then
 * uses: it refreshes the cards still on the shelf, or starts a draw in ChangeViewingLevels that
 * ends in ShowLevels. The handler, its contest id and the levels shown last are static and so
 * common to all instances of the page, while currEvent and the search number belong to one
 * instance.
 */
#include "front_end/contests/EventLevelbrowser.h"

#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventContestView.h"
#include "front_end/contests/EventLevelViewer.h"
#include "front_end/contests/EventTab.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "platform/ui/Localization.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::Events {

using Platform::Engine::Handle;

void EventLevelbrowser::ResetForTests() {
  lastDisplayedLevelList.clear();
  levelHandler.reset();
  EventID = noEventID;
}

// Throws while no shown levels are stored, so a draw must have produced some first. The shown
// levels keep their place at the front, and the same list goes to the handler as the one to draw
// past.
EventLevelbrowser::LevelList EventLevelbrowser::GetCurrentLevelList() {
  if (lastDisplayedLevelList.empty()) throw std::runtime_error(notFetchedText);
  LevelList levels = lastDisplayedLevelList;
  if (levelHandler) {
    const LevelList more = levelHandler->GetPlayList(&lastDisplayedLevelList, LevelHandler::maxListCount);
    levels.insert(levels.end(), more.begin(), more.end());
  }
  return levels;
}

void EventLevelbrowser::Set(const EventManager::EventPtr& e,
                            std::shared_ptr<const Network::GetLevelManager::SharedLevel> levelInfo) {
  currEvent = e;
  const int id = e ? e->id : noEventID;
  // Setting the same contest again keeps its pools. For another id the old handler is aborted
  // before it is replaced, and ClearLevels empties the shelf, which makes OnEnter draw anew
  // instead of refreshing the former contest's cards. A null contest counts as noEventID.
  if (id != EventID || !levelHandler) {
    EventID = id;
    if (levelHandler) levelHandler->Abort();
    levelHandler = std::make_unique<LevelHandler>(id);
    ClearLevels();
  }
  levelHandler->ValidateCurrentLevels();
  OnEnterLevelInfo = std::move(levelInfo);
}

void EventLevelbrowser::OnInit() {
  const Handle<EventLevelbrowser> self(this);
  if (closeButton)
    closeButton->SetOnClick([] {
      if (auto* tab = UIHandler::TryGetUIObject<EventTab>()) tab->GoTo();
    });
  if (refreshButton)
    refreshButton->SetOnClick([self] {
      if (self) self->ChangeViewingLevels();
    });
}

void EventLevelbrowser::OnEnter() {
  UIObject::OnEnter();
  // The link is moved out of the member, so coming back to the page later does not open the same
  // level again.
  HandleLevelInfo(std::exchange(OnEnterLevelInfo, nullptr));
  if (noLevelsIndication) noLevelsIndication->GetSceneObject().SetActive(false);
  if (selectionShelf && !selectionShelf->GetBaseContents().empty())
    UpdateShelfGraphics();
  else
    ChangeViewingLevels();
}

void EventLevelbrowser::ChangeViewingLevels() {
  if (!IsCurrentPage() || !levelHandler) return;
  if (progressCircle) progressCircle->SetActive(true);
  ClearShelf();
  // Numbers the draw so that a late callback can be told from the newest one. After two quick
  // refreshes from 0, searchID is 2; the callback carrying 1 no longer matches and ShowLevels
  // drops it.
  const int forSearch = ++searchID;
  const Handle<EventLevelbrowser> self(this);
  levelHandler->OnLevelsReady([self, forSearch] {
    if (!self) {
      Debug::LogWarning(std::string(className) + notInBrowserText);
      return;
    }
    self->ShowLevels(forSearch);
  });
}

void EventLevelbrowser::ShowLevels(int forSearch) {
  if (forSearch != searchID) return;
  // The pools may become ready after the player has moved to another page. Returning here leaves
  // the stored list as it was.
  if (!IsCurrentPage()) {
    Debug::LogWarning(std::string(className) + notInBrowserText);
    return;
  }
  // The previous levels are left out of the new draw, so the stored list may be replaced only
  // after GetPlayList has run. An empty draw is stored too, and the draw after it then excludes
  // nothing.
  const LevelList exclude = lastDisplayedLevelList;
  const LevelList levels = levelHandler ? levelHandler->GetPlayList(&exclude, shownLevels) : LevelList{};
  if (progressCircle) progressCircle->SetActive(false);
  if (levels.empty())
    SetMissingLevelsIndication(Platform::UI::Localization::Instance().Translate(emptySetTerm));
  else if (noLevelsIndication)
    noLevelsIndication->GetSceneObject().SetActive(false);
  lastDisplayedLevelList = levels;
  if (!selectionShelf) return;
  std::vector<std::shared_ptr<Shelf::LevelMetaDataContent>> cards;
  const auto contest = currEvent ? std::make_shared<const EventContestView>(currEvent) : nullptr;
  for (const auto& level : levels) {
    auto card = std::make_shared<Shelf::LevelMetaDataContent>(std::make_shared<LevelRecordView>(level), contest);
    card->SetOverrideInterfacePrefab(levelMetaDataInterfacePrefab);
    cards.push_back(std::move(card));
  }
  const Handle<EventLevelbrowser> self(this);
  selectionShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& card) {
    if (self) self->SelectProject(card);
  });
  selectionShelf->SetBaseContents(cards, shelfName);
  selectionShelf->AnimateAll(cardInterval);
}

void EventLevelbrowser::ClearLevels() {
  lastDisplayedLevelList.clear();
  ClearShelf();
  if (progressCircle) progressCircle->SetActive(true);
}

void EventLevelbrowser::ClearShelf() {
  if (selectionShelf) selectionShelf->Clear();
}

void EventLevelbrowser::UpdateShelfGraphics() {
  if (!selectionShelf) return;
  for (const auto& card : selectionShelf->GetBaseContents())
    if (card) card->UpdateButton();
}

void EventLevelbrowser::SetMissingLevelsIndication(const std::string& text) {
  if (!noLevelsIndication) return;
  noLevelsIndication->GetSceneObject().SetActive(true);
  noLevelsIndication->SetText(text);
}

void EventLevelbrowser::HandleLevelInfo(const std::shared_ptr<const Network::GetLevelManager::SharedLevel>& levelInfo) {
  if (!levelInfo) return;
  Network::GetLevelManager::Search search(0, Network::GetLevelManager::OrderBy::HOTNESS, "");
  search.LevelInfo = levelInfo;
  search.StoryMode = false;
  search.EventID = 0;
  const Handle<EventLevelbrowser> self(this);
  // The contest is captured with the request, so a later Set cannot pair the fetched level with a
  // different contest.
  const EventManager::EventPtr contest = currEvent;
  ContestServices::Current().FetchLevelList(search, [self, contest](const LevelList& levels) {
    if (!self || levels.empty() || !levels.front()) return;
    auto* viewer = UIHandler::TryGetUIObject<EventLevelViewer>();
    if (!viewer) return;
    viewer->Set(contest, levels.front(), BaseMetaData::List{levels.front()}, self.Get(), true);
    viewer->GoTo(true, nullptr);
  });
}

// Needs a level card with a record and an existing viewer; otherwise it logs an error and the page
// stays. The viewer is given its level before GoTo opens it.
void EventLevelbrowser::SelectProject(const std::shared_ptr<Shelf::BaseContent>& card) {
  const auto level = std::dynamic_pointer_cast<Shelf::LevelMetaDataContent>(card);
  const auto record = level && level->metaData ? level->metaData->Record() : nullptr;
  auto* viewer = UIHandler::TryGetUIObject<EventLevelViewer>();
  if (!record || !viewer) {
    Debug::LogError(std::string(className) + invalidContentText);
    return;
  }
  // A card without an interface has no rectangle to pass on, so the viewer then opens with null
  // UXData.
  BaseInterface* shown = card->GetBaseInterface();
  auto uxData = shown ? std::make_shared<UXData>(shown->MyRectTransform()) : nullptr;
  viewer->Set(currEvent, record, this, true);
  viewer->GoTo(true, nullptr, uxData);
}

}  // namespace TambleEngine::GraphicalInterface::Events
