// The contest level browser: six entries of one contest at a time, drawn
// from the contest's pools (unvoted and unbeaten first), a refresh that
// draws six others, and the contest level viewer for the chosen entry. The
// pools and the entries shown last outlive the page and are replaced only
// for another contest. A shared link naming a contest opens its level in
// the viewer at once. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/TypeName.h"
#include "front_end/contests/EventLevelHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "progression/Events/EventManager.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventLevelbrowser : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventLevelbrowser>();
  static constexpr const char* shelfName = "LevelList";
  static constexpr const char* emptySetTerm = "Event/BrowserEmptySet";
  static constexpr const char* notInBrowserText =
      ": Fetched level list but wasn't in the event-levelbrowser to create interfaces.";
  static constexpr const char* invalidContentText = ": Invalid content for playing project.";
  static constexpr const char* notFetchedText = "Error! Levels havn't been fetched properly. Quitting application...";
  static constexpr int shownLevels = 6;
  static constexpr float cardInterval = 0.04f;
  static constexpr int noEventID = -1337;
  using LevelList = LevelHandler::LevelList;

  // The levels to play after a choice: the shown ones, then more from the pools.
  static LevelList GetCurrentLevelList();
  static const LevelList& LastDisplayedLevelList() { return lastDisplayedLevelList; }
  static LevelHandler* GetLevelHandler() { return levelHandler.get(); }
  // Forgets the pools and the shown levels (tests).
  static void ResetForTests();

  void Set(const EventManager::EventPtr& e, std::shared_ptr<const Network::GetLevelManager::SharedLevel> levelInfo);
  void ChangeViewingLevels();
  void ClearLevels();
  void ClearShelf();
  void UpdateShelfGraphics();
  void SetMissingLevelsIndication(const std::string& text);
  void HandleLevelInfo(const std::shared_ptr<const Network::GetLevelManager::SharedLevel>& levelInfo);
  void SelectProject(const std::shared_ptr<Shelf::BaseContent>& card);

  // --- Authored data ---
  ClickShelf* selectionShelf = nullptr;
  int levelMetaDataPerChunk = 6;
  // The card template; none for the shelf's plain level card.
  std::optional<std::string> levelMetaDataInterfacePrefab;
  ButtonInterface* refreshButton = nullptr;
  Platform::UI::Label* noLevelsIndication = nullptr;
  Platform::Engine::SceneObject* progressCircle = nullptr;
  ButtonInterface* closeButton = nullptr;

  EventManager::EventPtr currEvent;
  int searchID = 0;

protected:
  void OnInit() override;
  void OnEnter() override;

private:
  bool IsCurrentPage() const { return UIObject::CurrentUIObject() == this; }
  void ShowLevels(int forSearch);

  std::shared_ptr<const Network::GetLevelManager::SharedLevel> OnEnterLevelInfo;

  static inline LevelList lastDisplayedLevelList;
  static inline std::unique_ptr<LevelHandler> levelHandler;
  static inline int EventID = noEventID;
};

}  // namespace TambleEngine::GraphicalInterface::Events
