/*
 * Runs the level browser page, which turns one search into pages of level cards on a shelf.
 * Buttons and the search field change the search through Set, and UpdateLevelBrowser then asks
 * BrowsingServices for the current page and the one after it. GetLevelListCallback stores the
 * answer, DisplayLevelContent builds the cards in chunks, and HandleDailyLevels reveals the cards
 * of the day. currentLevelList is shared by the class: it is null while no list is loaded, and
 * daily levels that arrive late are checked against it. Card taps go to SelectProject; QuickPlay
 * uses a search of its own.
 */
#include "front_end/browsing/LevelBrowser.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/DailyLevelDisplayHandler.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "online/Analytics.h"
#include "platform/ui/EventSystem.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Self = Platform::Engine::Handle<LevelBrowser>;

bool SameRecords(const LevelBrowser::LevelList& a, const LevelBrowser::LevelList& b) {
  // The sizes are compared first, because std::equal with three iterators would read past the end
  // of a shorter second list. The same levels in another order count as different.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool ShowsDailyLevels(LevelBrowser::OrderBy order) {
  using OrderBy = LevelBrowser::OrderBy;
  // Mine and recently played are left out, so those lists show no daily cards.
  return order == OrderBy::CREATION_DATE || order == OrderBy::LIKES || order == OrderBy::HOTNESS ||
         order == OrderBy::RANDOMHOT;
}

// Typed markup in the search text shows as typed.
std::string EscapeMarkup(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<') {
      escaped += "&lt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// --- Class-wide state ---

BaseMetaData::List LevelBrowser::GetCurrentLevelList() {
  // Returns a new list, so changing it doesn't touch the shared one.
  if (!currentLevelList) return {};
  return BaseMetaData::List(currentLevelList->begin(), currentLevelList->end());
}

void LevelBrowser::SetYieldBrowser(bool yield) {
  // Requests are held back while the browser yields, so only the change from true to false has to
  // catch up; setting false twice asks for nothing.
  const bool released = yieldBrowser && !yield;
  yieldBrowser = yield;
  if (!released) return;
  if (auto* browser = UIHandler::TryGetUIObject<LevelBrowser>()) browser->UpdateLevelBrowser(true);
}

void LevelBrowser::ResetForTests() {
  currentLevelList = nullptr;
  yieldBrowser = false;
  positivePageDirection = true;
}

// --- Page hooks ---

void LevelBrowser::OnInit() {
  UIObject::OnInit();
  if (!playButton) Debug::LogError(std::string(fullClassName) + ".OnInit: Button(s) is not assigned.");
  const Self self(this);
  auto order = [self](OrderBy orderBy) {
    return [self, orderBy] {
      // A new order starts at page 0 and asks for a refresh; the empty search text argument keeps
      // the text in use.
      if (self) self->Set(0, orderBy, std::nullopt, true);
    };
  };
  if (playButton)
    playButton->SetOnClick([self] {
      if (self) self->QuickPlay();
    });
  if (hotButton) hotButton->SetOnClick(order(OrderBy::HOTNESS));
  if (topButton) topButton->SetOnClick(order(OrderBy::LIKES));
  if (newButton) newButton->SetOnClick(order(OrderBy::CREATION_DATE));
  if (myButton) myButton->SetOnClick(order(OrderBy::MINE));
  if (recentlyPlayedButton) recentlyPlayedButton->SetOnClick(order(OrderBy::RECENTLYPLAYED));
  if (nextPageButton)
    nextPageButton->SetOnClick([self] {
      if (!self) return;
      positivePageDirection = true;
      // Order and text stay as they are, and no refresh is asked for, unlike with the order
      // buttons.
      self->Set(self->search.PageNr + 1, std::nullopt, std::nullopt, false);
    });
  if (prevPageButton)
    prevPageButton->SetOnClick([self] {
      if (!self) return;
      // Set before the request, because the list can be delivered inside Set and
      // DisplayLevelContent reads this flag. Going back then lands on the last panel of the
      // earlier page.
      self->snapPanelToEnd = true;
      positivePageDirection = false;
      self->Set(self->search.PageNr - 1, std::nullopt, std::nullopt, false);
    });
  if (searchField)
    searchField->OnEndEdit().Add([self](const std::string& text) {
      if (self) self->OnSearchEnded(text);
    });
}

void LevelBrowser::OnInitPage() {
  UIObject::OnInitPage();
  search = Search(0, OrderBy::HOTNESS, "");
  search.LevelInfo = nullptr;
  search.IncludeLevels = nullptr;
  search.StoryMode = false;
  search.EventID = 0;
  // Asks for the first page of hot levels ahead of time. The callback is empty, so nothing is
  // shown until OnEnter asks for the list itself.
  BrowsingServices::Current().GetLevelList(search, {}, false);
  hasPresentedDailyLevelsCurrSession = false;
}

void LevelBrowser::OnEnter() {
  UIObject::OnEnter();
  if (dailyLevelDisplayHandler) dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
  // Unlocks daily cards that a reveal cut short by leaving the page could have left locked.
  SetNumberOfVisibleDailyLevels(3);
  BrowsingServices& services = BrowsingServices::Current();
  services.UseOnlineDailyLevels();
  if (auto* bar = UIHandler::TryGetUIObject<MainMenu::MenuSelectionTab>()) {
    bar->SetTabSelected(MainMenu::MenuSelectionTab::TabType::Play);
  }
  services.AddProgress(Network::User::Progress::LEVELBROWSER_ACCESS);
  if (selectionShelf) selectionShelf->SetActive(true);
  ToggleButtons(currentLevelList != nullptr);
  UpdatePageButtons();
  // The field keeps its text when Set has just put a level's ID there from another page. The flag
  // is cleared below, so this holds for one entry.
  if (searchField && !keepSearchFieldOnEnter) searchField->SetTextWithoutNotify("");
  // Has to come before UpdateLevelBrowser, which would otherwise ask for the previous search
  // again.
  search.SetSearchText("");
  positivePageDirection = true;
  keepSearchFieldOnEnter = false;
  UpdateLevelBrowser(false);
}

void LevelBrowser::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (dailyLevelDisplayHandler) dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
}

void LevelBrowser::OnUnload() {
  UIObject::OnUnload();
  BrowsingServices::Current().ClearLevelLists();
  // Without this the class would keep the list after the page is gone, and GetCurrentLevelList
  // would still return it.
  currentLevelList = nullptr;
}

void LevelBrowser::UpdateCall() {
  // CurrentPanel is compared with the value UpdatePageButtons stored, so the arrows are set again
  // when the panel changes and not on each call.
  UIObject::UpdateCall();
  // The shelf settling on another panel moves the page arrows.
  if (CurrentPanel() != shownPanel) UpdatePageButtons();
}

// --- Requests ---

bool LevelBrowser::IsCurrentPage() const { return UIObject::CurrentUIObject() == this; }

void LevelBrowser::Set(std::optional<int> pageNr, std::optional<OrderBy> orderBy, std::optional<std::string> searchText,
                       bool refresh, std::shared_ptr<const SharedLevel> levelInfo) {
  if (pageNr) search.PageNr = *pageNr;
  if (orderBy) search.OrderBy = *orderBy;
  if (searchText) search.SetSearchText(*searchText);
  // Unlike the other values, this one is overwritten even when nothing is passed, so changing page
  // or order drops a level set earlier.
  search.LevelInfo = levelInfo;
  if (levelInfo) {
    keepSearchFieldOnEnter = !IsCurrentPage();
    // The field is changed without notifying its listeners, so that writing to it doesn't start
    // another search.
    if (searchField) searchField->SetTextWithoutNotify(levelInfo->LevelID);
  } else {
    keepSearchFieldOnEnter = false;
    if (searchField) searchField->SetTextWithoutNotify(search.SearchText());
  }
  Analytics::CustomEvent("level_browser_tab", {{"order_by", orderBy ? Network::GetLevelManager::Name(*orderBy) : ""}});
  UpdateLevelBrowser(refresh);
}

void LevelBrowser::UpdateLevelBrowser(bool refresh) {
  if (yieldBrowser) {
    // The highlights still follow the chosen order while requests are held back; SetYieldBrowser
    // sends the request on release.
    UpdateOrderButtons();
    return;
  }
  BrowsingServices& services = BrowsingServices::Current();
  const Self self(this);
  if (IsCurrentPage()) {
    const bool delivered = services.GetLevelList(
        search,
        [self](const LevelList& list) {
          if (self) self->GetLevelListCallback(list);
        },
        refresh);
    // False means that the list comes later: the old cards go and the busy state shows. When the
    // list was delivered, the callback has already filled the shelf, and clearing it here would
    // empty it again.
    if (!delivered) ClearShelf();
    UpdateOrderButtons();
    UpdatePageButtons();
  } else {
    // While another page is shown the request runs without a callback, so the shelf stays
    // untouched.
    services.GetLevelList(search, {}, refresh);
  }
  // The next arrow stays off until the following page is known to hold at least one level.
  nextPageAvailable = false;
  // A copy, so that looking one page ahead doesn't move the page the user is on.
  Search next = search;
  ++next.PageNr;
  services.GetLevelList(
      next,
      [self](const LevelList& list) {
        if (!self) return;
        self->nextPageAvailable = !list.empty();
        self->UpdatePageButtons();
      },
      refresh);
}

void LevelBrowser::OnSearchEnded(const std::string& text) {
  // Deselecting the field ends the edit again: that second end is ignored.
  if (handlingSearch) return;
  handlingSearch = true;
  if (auto* events = Platform::UI::EventSystem::Current()) events->SetSelectedGameObject(nullptr);
  handlingSearch = false;
  // Ending an edit without a change, for instance by clicking elsewhere, sends no request.
  if (text == search.SearchText()) return;
  Set(0, std::nullopt, text, true);
}

// --- Lists ---

void LevelBrowser::GetLevelListCallback(const LevelList& list) {
  // An answer with the records already held leaves the cards and the scroll position alone.
  if (currentLevelList && SameRecords(*currentLevelList, list)) return;
  currentLevelList = std::make_shared<const LevelList>(list);
  if (!IsCurrentPage()) {
    Debug::LogWarning(std::string(fullClassName) + notInBrowserText);
    return;
  }
  std::vector<std::shared_ptr<Shelf::LevelMetaDataContent>> contents;
  contents.reserve(list.size());
  for (const auto& level : list) {
    contents.push_back(std::make_shared<Shelf::LevelMetaDataContent>(std::make_shared<LevelRecordView>(level)));
  }
  // Daily cards appear only without a search text; a search shows nothing but its own results.
  if (!search.SearchText().empty() || !ShowsDailyLevels(search.OrderBy)) {
    DisplayLevelContent(std::move(contents), std::nullopt);
    return;
  }
  const Self self(this);
  // Serves as a mark for this answer: each new list gets its own pointer, even one with equal
  // records. Holding it keeps the old list alive, so its address can't be reused by a newer one.
  const std::shared_ptr<const LevelList> shown = currentLevelList;
  BrowsingServices::Current().WhenDailyLevelsReady([self, shown, contents](const BrowsingServices::DailyLevels& daily) {
    // A group that comes after another list was shown changes nothing.
    if (!self || currentLevelList != shown) return;
    self->DisplayLevelContent(contents, daily);
  });
}

void LevelBrowser::DisplayLevelContent(std::vector<std::shared_ptr<Shelf::LevelMetaDataContent>> levelContents,
                                       const std::optional<BrowsingServices::DailyLevels>& daily) {
  // Cleared for lists without daily levels too, so that HandleDailyLevels and SelectProject don't
  // work on cards of an earlier list.
  dailyLevelContentList.clear();
  Shelf::ContentList cards;
  if (daily) {
    for (const auto& level : *daily) {
      auto card = std::make_shared<Shelf::DailyLevelMetaDataContent>(std::make_shared<DailyLevelRecordView>(level));
      dailyLevelContentList.push_back(card);
      cards.push_back(card);
    }
    // A level of the day shows once, as its daily card.
    std::erase_if(levelContents, [&daily](const std::shared_ptr<Shelf::LevelMetaDataContent>& content) {
      const auto record = content->metaData ? content->metaData->Record() : nullptr;
      return record && std::any_of(daily->begin(), daily->end(), [&record](const auto& level) {
               return level->MetaData() && level->MetaData()->uuid == record->uuid;
             });
    });
  }
  cards.insert(cards.end(), levelContents.begin(), levelContents.end());
  // A chunk size of 0 would keep the loop below from advancing, so it is at least 1.
  const std::size_t perChunk = static_cast<std::size_t>(std::max(1, levelMetaDataPerChunk));
  std::vector<std::shared_ptr<Shelf::ChunkContent>> chunks;
  // With 3 daily cards, 10 levels and 6 per chunk, the starts are 0, 6 and 12, and the last chunk
  // holds one card. The daily cards were put in first and so open the first chunk.
  for (std::size_t start = 0; start < cards.size(); start += perChunk) {
    const auto end = cards.begin() + static_cast<std::ptrdiff_t>(std::min(cards.size(), start + perChunk));
    chunks.push_back(std::make_shared<Shelf::ChunkContent>(
        Shelf::ContentList(cards.begin() + static_cast<std::ptrdiff_t>(start), end), levelChunkPrefab,
        chunkPrefix + std::to_string(chunks.size())));
  }
  if (selectionShelf) {
    const Self self(this);
    selectionShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& content) {
      if (self) self->SelectProject(content);
    });
    // A new list starts on its first panel; a backward move jumps to the end below.
    selectionShelf->SetScrollTargetIndex(0);
    selectionShelf->SetBaseContents(chunks, shelfName);
    if (!chunks.empty()) {
      if (BaseInterface* first = chunks.front()->GetBaseInterface()) {
        first->ToggleVisibilityWithEffect(true, cardEffectTime, {}, true);
      }
    }
  }
  ToggleButtons(true);
  if (!cards.empty()) {
    SetEmptyMessage("");
  } else if (!searchField || searchField->Text().empty()) {
    SetEmptyMessage(noLevelsText);
  } else {
    SetEmptyMessage(std::string(notFoundText) + EscapeMarkup(searchField->Text()) + "</b>");
  }
  if (snapPanelToEnd) {
    snapPanelToEnd = false;
    const Self self(this);
    // The panel count is read when this runs, some frames after the shelf got its contents. The
    // flag is already cleared, so the next list starts on its first panel again.
    Utility::Coroutine::Invoke(
        [self] {
          if (!self) return;
          if (self->selectionShelf) self->selectionShelf->SetScrollTargetIndex(self->PanelCount() - 1);
          self->UpdatePageButtons();
        },
        buttonEnableFrames);
  }
  UpdatePageButtons();
  // Comes last, because the shelf has to hold its contents before the daily cards can be locked
  // and revealed.
  HandleDailyLevels(daily);
}

void LevelBrowser::SetEmptyMessage(const std::string& message) {
  if (!noLevelsIndication) return;
  noLevelsIndication->SetText(message);
  noLevelsIndication->GetSceneObject().SetActive(!message.empty());
}

// --- Daily levels ---

void LevelBrowser::HandleDailyLevels(const std::optional<BrowsingServices::DailyLevels>& daily) {
  // Returning here leaves the presented flag alone, so a list without daily cards doesn't use up
  // the reveal.
  if (dailyLevelContentList.empty()) return;
  if (!selectionShelf || selectionShelf->GetBaseContents().empty()) {
    Debug::LogError(std::string(fullClassName) + shelfNotReadyText);
  }
  const int completed = daily ? static_cast<int>(std::count_if(daily->begin(), daily->end(),
                                                               [](const auto& level) { return level->Completed(); }))
                              : 0;
  // The cards show at once when more of them are completed than completedDailyLevelsForAll, or
  // when the reveal has already been given.
  if (completed > completedDailyLevelsForAll || hasPresentedDailyLevelsCurrSession) {
    SetNumberOfVisibleDailyLevels(3);
  } else {
    // Locks the daily cards first; the handler's three steps then show one, two and three of them.
    SetNumberOfVisibleDailyLevels(0);
    if (DailyLevelDisplayHandler* handler = dailyLevelDisplayHandler) {
      const Self self(this);
      auto& steps = handler->InvokeList();
      // The handler is reused, so steps of an earlier reveal have to go before new ones are added.
      steps.clear();
      for (int shown = 1; shown <= 3; ++shown) {
        steps.emplace_back([self, shown] {
          if (self) self->SetNumberOfVisibleDailyLevels(shown);
        });
      }
      handler->SetCurrentInvokeIndex(0);
      Utility::Coroutine::Invoke(
          [self] {
            if (!self || !self->dailyLevelDisplayHandler) return;
            // Off and on again restarts the handler's animation.
            self->dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
            self->dailyLevelDisplayHandler->GetSceneObject().SetActive(true);
          },
          static_cast<float>(presentationRestartDelay));
    }
  }
  // Set after the choice above, which reads it. The reveal then isn't repeated until OnInitPage
  // clears the flag.
  hasPresentedDailyLevelsCurrSession = true;
}

void LevelBrowser::SetNumberOfVisibleDailyLevels(int count) {
  if (count > 0 && !dailyLevelContentList.empty()) ShakeScreen(1.0f, 1.0f);
  for (std::size_t i = 0; i < dailyLevelContentList.size(); ++i) {
    const auto& content = dailyLevelContentList[i];
    BaseInterface* card = content->GetBaseInterface();
    // With a count of 2 and three cards, indices 0 and 1 are unlocked and index 2 is locked. A
    // count of 0 locks them all, without the shake.
    if (static_cast<int>(i) >= count) {
      if (card) card->SetLockedVisibility(true);
      continue;
    }
    if (card) {
      card->SetLockedVisibility(false);
      card->ToggleVisibilityWithEffect(true, cardEffectTime, {}, true);
    }
    // Runs for the shown contents even when they have no card object at the moment.
    content->UpdatePromptBeatLevel();
  }
}

// --- Buttons ---

std::vector<ButtonInterface*> LevelBrowser::OrderButtons() const {
  return {topButton, hotButton, newButton, myButton, recentlyPlayedButton, downloadedButton};
}

void LevelBrowser::ToggleButtons(bool on) {
  // A pending switch-on is stopped first; otherwise it could enable the buttons a few frames after
  // they were switched off for a new request.
  if (delayedToggleButtonsCo) {
    StopRoutine(delayedToggleButtonsCo);
    delayedToggleButtonsCo = {};
  }
  if (!on) {
    ApplyButtons(false);
    return;
  }
  delayedToggleButtonsCo = StartRoutine(DelayedToggleButtonsIE(buttonEnableFrames));
}

Platform::Engine::Routine LevelBrowser::DelayedToggleButtonsIE(int frames) {
  for (int i = 0; i < frames; ++i) co_await Platform::Engine::NextFrame();
  // The handle is cleared before the routine ends, so a later ToggleButtons doesn't try to stop a
  // finished one.
  delayedToggleButtonsCo = {};
  ApplyButtons(true);
}

void LevelBrowser::ApplyButtons(bool on) {
  for (ButtonInterface* button : OrderButtons()) {
    if (button) button->SetInteractable(on, true);
  }
  // The list of recently played levels can't be searched, so the field stays off for that order
  // even when the buttons are on.
  if (searchField) searchField->SetInteractable(on && search.OrderBy != OrderBy::RECENTLYPLAYED);
  if (progressCircle) progressCircle->SetActive(!on);
  // Switching off hides the message, but switching on doesn't bring it back: SetEmptyMessage
  // decides that for each list.
  if (!on && noLevelsIndication) noLevelsIndication->GetSceneObject().SetActive(false);
  buttonsEnabled = on;
}

void LevelBrowser::UpdateOrderButtons() {
  const std::pair<ButtonInterface*, OrderBy> buttons[] = {{hotButton, OrderBy::HOTNESS},
                                                          {topButton, OrderBy::LIKES},
                                                          {newButton, OrderBy::CREATION_DATE},
                                                          {myButton, OrderBy::MINE},
                                                          {recentlyPlayedButton, OrderBy::RECENTLYPLAYED}};
  for (const auto& [button, order] : buttons) {
    if (!button) continue;
    const bool selected = order == search.OrderBy;
    // Both highlights are set each time, so the button that loses the selection also returns to
    // its unselected look.
    button->SetCustomHighlightActive(selected, selectedHighlight, false);
    button->SetCustomHighlightActive(!selected, unselectedHighlight, false);
  }
}

int LevelBrowser::PanelCount() const { return snapScroll ? snapScroll->PanelCount() : 0; }

int LevelBrowser::CurrentPanel() const { return snapScroll ? snapScroll->CurrentPanel() : 0; }

void LevelBrowser::UpdatePageButtons() {
  shownPanel = CurrentPanel();
  const bool listShown = currentLevelList != nullptr;
  // The arrows stand at the ends of the shelf. On page 1 with three panels, panel 0 offers the
  // previous page, panel 2 the next one if there is one, and panel 1 neither.
  if (prevPageButton) prevPageButton->SetActive(listShown && search.PageNr > 0 && shownPanel == 0);
  if (nextPageButton) {
    nextPageButton->SetActive(listShown && nextPageAvailable && shownPanel == std::max(0, PanelCount() - 1));
  }
}

void LevelBrowser::ClearShelf() {
  // With no list held, the next answer is displayed even if it brings the same records, and a
  // daily group still on its way for the old list is ignored.
  currentLevelList = nullptr;
  if (selectionShelf) selectionShelf->Clear();
  ToggleButtons(false);
}

// --- Cards and quick play ---

void LevelBrowser::SelectProject(const std::shared_ptr<Shelf::BaseContent>& content) {
  BaseInterface* card = content ? content->GetBaseInterface() : nullptr;
  // Without a card object there is no rectangle to pass on, and the viewer is opened with null.
  auto uxData = card ? std::make_shared<UXData>(card->MyRectTransform()) : nullptr;
  if (auto level = std::dynamic_pointer_cast<Shelf::LevelMetaDataContent>(content)) {
    auto* viewer = UIHandler::TryGetUIObject<ProjectViewerTab>();
    const auto record = level->metaData ? level->metaData->Record() : nullptr;
    if (viewer && record) {
      viewer->Set(record, true);
      viewer->GoTo(true, nullptr, uxData);
      return;
    }
  } else if (auto daily = std::dynamic_pointer_cast<Shelf::DailyLevelMetaDataContent>(content)) {
    const auto view = std::dynamic_pointer_cast<const DailyLevelRecordView>(daily->GetDailyLevel());
    if (view) {
      // The viewer gets the whole group of daily levels on the shelf along with the one that was
      // tapped.
      BrowsingServices::DailyLevels group;
      for (const auto& shown : dailyLevelContentList) {
        if (auto each = std::dynamic_pointer_cast<const DailyLevelRecordView>(shown->GetDailyLevel())) {
          group.push_back(each->Level());
        }
      }
      BrowsingServices::Current().OpenDailyLevelViewer(view->Level(), group, uxData);
      return;
    }
  }
  // Reached for null or unknown content, and also when the viewer or the level's record is
  // missing.
  Debug::LogError(std::string(fullClassName) + invalidContentText);
}

void LevelBrowser::QuickPlay() {
  MainMenu::MenuChangeEvent::Send(MainMenu::MenuChangeEvent::changedTo, "QuickPlay");
  BrowsingServices& services = BrowsingServices::Current();
  services.PauseMusic();
  ProjectViewerTab::SetCurrentPlayType(ProjectViewerTab::PlayType::NORMAL);
  const Self self(this);
  // Handed to PlayLevels, which can use it to bring the user back to this page if the page still
  // exists.
  auto callback = std::make_shared<ReportCallback>([self](ReportCallback::ReportCallbackState) {
    if (self) self->GoTo();
  });
  // Begins before the request, because the list may be delivered inside GetLevelList, and the
  // callback ends the loading screen.
  LoadingScreenManager::BeginLoading(fetchingText, LoadingScreenManager::LoadingType::POPUPSCREEN, true, 0.0f, true);
  Search random(0, OrderBy::RANDOMHOT, "");
  random.StoryMode = false;
  random.EventID = 0;
  services.GetLevelList(
      random,
      [callback](const LevelList& list) {
        LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
        BrowsingServices::Current().PlayLevels(BaseMetaData::List(list.begin(), list.end()), callback);
      },
      true);
}

}  // namespace TambleEngine::GraphicalInterface
