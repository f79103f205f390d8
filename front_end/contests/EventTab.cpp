/*
 * Shows the contests as cards on a shelf and beneath them the page that fits the chosen contest's
 * type. Entering, tapping a card and DisplayEvent all lead to DisplayTab, which records the
 * current contest and page, marks the card and tells the page whether to reset. The current page,
 * the id of the contest shown last and the rebuild flag are static, so a return to the tab can
 * pick up where the player left.
 */
#include "front_end/contests/EventTab.h"

#include "foundation/Debug.h"
#include "front_end/contests/EventContestView.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "shell/pages/UIHandler.h"
#include "widgets/FrontEndCards.h"

namespace TambleEngine::GraphicalInterface::Events {

using Platform::Engine::Handle;

// Holds a contest id, not a position on the shelf. DisplayTab writes it when the contest has a
// card, and OnEnter looks the contest up with it.
int EventTab::CurrentEventIndex = 0;
bool EventTab::ResetEventOnEnter = true;

namespace {

// A function-local static is constructed on first use, so it does not depend on the initialization
// order of other files.
Handle<SubEvent>& CurrentTabHandle() {
  static Handle<SubEvent> page;
  return page;
}

void SetAll(const std::vector<Platform::Engine::SceneObject*>& objects, bool active) {
  for (Platform::Engine::SceneObject* object : objects)
    if (object) object->SetActive(active);
}

}  // namespace

SubEvent* EventTab::currentTab() { return CurrentTabHandle().Get(); }

void EventTab::SetCurrentTab(SubEvent* page) { CurrentTabHandle() = page; }

EventManager::EventPtr EventTab::EventOf(const std::shared_ptr<Shelf::BaseContent>& item) {
  const auto content = std::dynamic_pointer_cast<Shelf::EventContent>(item);
  if (!content) return nullptr;
  const auto view = std::dynamic_pointer_cast<const EventContestView>(content->Event());
  return view ? view->Contest() : nullptr;
}

void EventTab::OnEnter() {
  UIObject::OnEnter();
  if (createLevelEvent) createLevelEvent->Init();
  const bool hasEvents = !EventManager::EventDict().empty();
  SetAll(noEventIndications, !hasEvents);
  SetAll(validEventIndications, hasEvents);
  if (closeButton)
    closeButton->SetOnClick([] {
      // Leaving by this button makes the next entry rebuild the shelf. CurrentEventIndex is kept,
      // so the same contest is chosen again if it still exists.
      ResetSelectedEvent();
      if (auto* tabBar = UIHandler::TryGetUIObject<MainMenu::MenuSelectionTab>()) tabBar->ToHomeTab(nullptr);
    });
  if (eventShelf)
    eventShelf->SetPointerUp([this](const std::shared_ptr<Shelf::BaseContent>& item) { OnClickEvent(item); });
  // The shelf is built anew when there is no current page or a reset was asked for. Otherwise the
  // existing cards are refreshed and the page is updated without a reset.
  if (!currentTab() || ResetEventOnEnter) {
    std::vector<std::shared_ptr<Shelf::EventContent>> items;
    for (const auto& [id, e] : EventManager::EventDict()) {
      // Contests that have not opened, or whose type has no page here, get no card.
      if (!e || e->CurrentPhase() == EventManager::EventPhase::NotOpened || !GetTab(e)) continue;
      auto item = std::make_shared<Shelf::EventContent>(std::make_shared<const EventContestView>(e));
      item->SetOverrideInterfacePrefab(eventCardTemplate);
      items.push_back(std::move(item));
    }
    if (eventShelf) eventShelf->SetBaseContents(items, shelfName);
    EventManager::EventPtr shown = EventManager::GetEvent(CurrentEventIndex);
    // Falls back to the first card when the remembered id names no contest.
    if (!shown && !items.empty()) shown = EventOf(items.front());
    if (!shown) {
      ResetEventOnEnter = false;
      return;
    }
    DisplayTab(GetTab(shown), shown, true);
  } else {
    RefreshCards();
    // Passing the page's own contest satisfies both checks in DisplayTab, so the page keeps its
    // state.
    if (SubEvent* page = currentTab()) DisplayTab(page, page->CurrentEvent, false);
  }
  ResetEventOnEnter = false;
}

void EventTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (createLevelEvent) createLevelEvent->UnInit();
}

// The selection is static and would otherwise outlast the unloaded tab.
void EventTab::OnUnload() {
  UIObject::OnUnload();
  ResetSelectedEvent();
}

// Items without an EventInterface at the moment are skipped.
void EventTab::RefreshCards() {
  if (!eventShelf) return;
  for (const auto& item : eventShelf->GetBaseContents()) {
    const auto content = std::dynamic_pointer_cast<Shelf::EventContent>(item);
    if (!content) continue;
    if (auto* card = dynamic_cast<EventInterface*>(content->GetBaseInterface())) {
      card->Set(content->Event());
      card->SetSelected(content->Selected());
    }
  }
}

void EventTab::DisplayEvent(const EventManager::EventPtr& e, bool forceReset) {
  if (e) DisplayTab(GetTab(e), e, forceReset);
}

void EventTab::ResetSelectedEvent() {
  ResetEventOnEnter = true;
  SetCurrentTab(nullptr);
}

void EventTab::OnClickEvent(const std::shared_ptr<Shelf::BaseContent>& item) {
  const EventManager::EventPtr e = EventOf(item);
  if (!e) return;
  SubEvent* page = currentTab();
  // Compares ids: with contest 7 on the page, a tap on 7 asks for an update and a tap on 8 for a
  // reset.
  const bool reset = !page || !page->CurrentEvent || page->CurrentEvent->id != e->id;
  DisplayTab(GetTab(e), e, reset);
}

// Requires a contest, since it reads the type unchecked. The result may be null, also when the
// page was not authored.
SubEvent* EventTab::GetTab(const EventManager::EventPtr& e) {
  switch (e->type) {
    case EventManager::EventType::LEVEL_CREATION: return createLevelEvent;
    case EventManager::EventType::SKIN_CREATION: return createSkinEvent;
  }
  // A type the catalog may name in a later version: no page rather than an end of the program.
  Debug::LogError(std::string(className) + ": Unimplemented event type: " + std::to_string(static_cast<int>(e->type)) +
                  ".");
  return nullptr;
}

// Without forceReset, the page is only updated if it was already current and holds this very
// contest object. The comparison is by pointer, so a new object with the same id still causes a
// reset. A null page displays nothing, though the cards and the current contest are updated.
void EventTab::DisplayTab(SubEvent* page, const EventManager::EventPtr& e, bool forceReset) {
  EventManager::SetCurrentEvent(e);
  // Must be read before SetCurrentTab overwrites it, or the check for a changed page would always
  // find them equal.
  SubEvent* previous = currentTab();
  SetCurrentTab(page);
  bool reset = forceReset;
  if (!forceReset) {
    if (!page || previous != page) {
      Debug::LogError(std::string(className) +
                      ": Tried only updating tab, but it was a new tab selected. Resetting display.");
      reset = true;
    } else if (e != page->CurrentEvent) {
      Debug::Log(std::string(className) +
                 ": Tried only updating tab, but the tabs event and the current event weren't matching. Resetting "
                 "display.");
      reset = true;
    }
  }
  bool found = false;
  if (eventShelf) {
    for (const auto& item : eventShelf->GetBaseContents()) {
      const auto content = std::dynamic_pointer_cast<Shelf::EventContent>(item);
      if (!content) continue;
      const bool match = content->Event() && e && content->Event()->GetID() == e->id;
      if (match) {
        CurrentEventIndex = e->id;
        found = true;
      }
      // Runs for non-matching cards too, which clears the earlier selection.
      content->SetSelected(match);
    }
  }
  if (!found) Debug::Log(std::string(className) + ": Couldn't find the event in the event-shelf.");
  if (page) page->Display(e, reset);
}

}  // namespace TambleEngine::GraphicalInterface::Events
