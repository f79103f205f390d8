// The contest tab: a shelf of contest cards (contests not yet open get
// none) and the chosen contest's page. The contest last shown is kept
// between visits by its id; other screens ask for a fresh start through
// `ResetEventOnEnter`. A contest of a type without a page gets no card and
// no page, with the error logged. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/contests/CreateLevelEvent.h"
#include "front_end/contests/SubEvent.h"
#include "platform/engine/SceneObject.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventTab>();
  static constexpr const char* shelfName = "EventShelf";

  // The page shown, or none.
  static SubEvent* currentTab();
  // The id of the contest last shown.
  static int CurrentEventIndex;
  // Rebuild the shelf and the page at the next entry.
  static bool ResetEventOnEnter;

  void DisplayEvent(const EventManager::EventPtr& e, bool forceReset);
  static void ResetSelectedEvent();
  void OnClickEvent(const std::shared_ptr<Shelf::BaseContent>& item);
  // The page for the contest's type; none, with the error logged, for another type.
  SubEvent* GetTab(const EventManager::EventPtr& e);
  void DisplayTab(SubEvent* page, const EventManager::EventPtr& e, bool forceReset);
  // The contest of a shelf item; none for another item.
  static EventManager::EventPtr EventOf(const std::shared_ptr<Shelf::BaseContent>& item);

  // --- Authored data ---
  CreateLevelEvent* createLevelEvent = nullptr;
  CreateSkinEvent* createSkinEvent = nullptr;
  ClickShelf* eventShelf = nullptr;
  ButtonInterface* closeButton = nullptr;
  std::vector<Platform::Engine::SceneObject*> validEventIndications;
  std::vector<Platform::Engine::SceneObject*> noEventIndications;
  // The template of the contest cards; none for the shelf's plain card.
  std::optional<std::string> eventCardTemplate;

protected:
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;
  void OnUnload() override;

private:
  static void SetCurrentTab(SubEvent* page);
  void RefreshCards();
};

}  // namespace TambleEngine::GraphicalInterface::Events
