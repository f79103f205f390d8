/*
 * Turns a list of levels into cards on a shelf. Both `Display` overloads store the contest and the
 * click action and lead to `OnFetchedSubmissions`, one directly and one when the search answers.
 * Each display takes a new `searchID`, and an answer carrying an older number is dropped, so the
 * last display decides what is shown. The shelf reports a click back to `OnClickLevel`, which
 * hands the card and the shelf's whole content to the caller's action.
 */
#include "front_end/contests/SubmissionDisplayer.h"

#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventContestView.h"
#include "platform/engine/Object.h"
#include "progression/Events/Event.h"

namespace TambleEngine::GraphicalInterface::Events {
namespace {

void SetAll(const std::vector<Platform::Engine::SceneObject*>& objects, bool active) {
  for (Platform::Engine::SceneObject* object : objects)
    if (object) object->SetActive(active);
}

}  // namespace

// All that the answer reads is stored before the fetch starts, so an answer arriving within the
// call would find it ready.
void SubmissionDisplayer::Display(const Network::GetLevelManager::Search& search, const EventManager::EventPtr& e,
                                  FetchedAction onFetched, ClickAction onClick, const std::string& info) {
  currEvent = e;
  displayLevelEventData = true;
  onFetchedLevels = std::move(onFetched);
  onClickLevel = std::move(onClick);
  SetFetchingIndication(true);
  SetInfoText(info);
  if (displayShelf) displayShelf->Clear();
  const int forSearch = ++searchID;
  SetEventScoreList(nullptr);
  const std::weak_ptr<SubmissionDisplayer*> handle = alive;
  ContestServices::Current().FetchLevelList(search, [handle, forSearch](const LevelList& levels) {
    if (const auto self = handle.lock()) (*self)->OnFetchedSubmissions(levels, forSearch);
  });
}

void SubmissionDisplayer::Display(const LevelList& levels, const EventManager::EventPtr& e, ClickAction onClick,
                                  bool showLevelEventData, const std::string& info) {
  currEvent = e;
  displayLevelEventData = showLevelEventData;
  onClickLevel = std::move(onClick);
  // Cleared before the call below, which would otherwise hand these levels to the fetch callback
  // of an earlier search. The raised `searchID` also makes any answer still pending stale.
  onFetchedLevels = nullptr;
  OnFetchedSubmissions(levels, ++searchID);
  SetInfoText(info);
}

void SubmissionDisplayer::SetFetching() {
  if (displayShelf) displayShelf->Clear();
  SetFetchingIndication(true);
}

void SubmissionDisplayer::SetEmpty() {
  if (displayShelf) displayShelf->Clear();
  SetFetchingIndication(false);
}

void SubmissionDisplayer::UpdateContent() {
  if (!displayShelf) return;
  for (const auto& card : displayShelf->GetBaseContents())
    if (card) card->UpdateButton();
}

void SubmissionDisplayer::SetInfoText(const std::string& text) {
  if (!infoText) return;
  infoText->GetSceneObject().SetActive(!text.empty());
  infoText->SetText(text);
}

// Null hides every label, as while a search runs. With two names and three labels the third is
// hidden; names beyond the labels are not shown.
void SubmissionDisplayer::SetEventScoreList(const std::vector<std::string>* names) {
  for (std::size_t i = 0; i < eventCategoryTextList.size(); ++i) {
    Platform::UI::Label* label = eventCategoryTextList[i];
    if (!label) continue;
    const bool shown = names && i < names->size();
    label->GetSceneObject().SetActive(shown);
    if (shown) label->SetText((*names)[i]);
  }
}

void SubmissionDisplayer::SetFetchingIndication(bool fetching) {
  SetAll(fetchedIndications, !fetching);
  SetAll(notFetchedIndications, fetching);
}

void SubmissionDisplayer::OnFetchedSubmissions(const LevelList& levels, int forSearch) {
  if (forSearch != searchID) {
    Debug::Log(std::string(className) + oldSearchText);
    return;
  }
  SetFetchingIndication(false);
  const bool closed = currEvent && currEvent->CurrentPhase() == EventManager::EventPhase::Closed;
  // The contest view goes to the cards only once the contest is closed and the caller wants
  // contest data; otherwise they get null.
  const auto contest = displayLevelEventData && closed ? std::make_shared<const EventContestView>(currEvent) : nullptr;
  std::vector<std::shared_ptr<Shelf::LevelMetaDataContent>> cards;
  // Null levels take no place in the limit: with `maxLevels` 3, the list a, null, b, c, d gives
  // cards for a, b and c, while `onFetchedLevels` below gets all five entries.
  for (const auto& level : levels) {
    if (static_cast<int>(cards.size()) >= maxLevels) break;
    if (!level) continue;
    auto card = std::make_shared<Shelf::LevelMetaDataContent>(std::make_shared<LevelRecordView>(level), contest);
    card->SetOverrideInterfacePrefab(levelMetaDataInterfaceOverridePrefab);
    cards.push_back(std::move(card));
  }
  if (displayShelf) {
    const Platform::Engine::Handle<SubmissionDisplayer> self(this);
    displayShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& card) {
      if (self) self->OnClickLevel(card);
    });
    displayShelf->SetBaseContents(cards, "Submissions");
    displayShelf->AnimateAll(cardInterval);
  }
  if (currEvent) SetEventScoreList(&currEvent->scoreTypeNameList);
  if (onFetchedLevels) onFetchedLevels(levels);
}

// Without a shelf the action still runs, with an empty list.
void SubmissionDisplayer::OnClickLevel(const std::shared_ptr<Shelf::BaseContent>& card) {
  if (!onClickLevel) return;
  onClickLevel(card, displayShelf ? displayShelf->GetBaseContents() : Shelf::ContentList{});
}

}  // namespace TambleEngine::GraphicalInterface::Events
