// The Play tab's page where the player finds other players' levels: five
// order buttons (hot, top, new, own, recently played), a search field, page
// arrows and quick play. The day's daily levels stand first on the new,
// top, hot and random lists when nothing is searched. Cards are packed into
// chunks, the panels of a snapping shelf; a card opens the level viewer.
// The lists come from the online layer's cache, one search at a time.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/browsing/BrowsingServices.h"
#include "online/GetLevelManager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/SnapScrollView.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/NativeInputFieldInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface {

class DailyLevelDisplayHandler;

class LevelBrowser : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::LevelBrowser>();
  static constexpr const char* shelfName = "LevelList";
  static constexpr const char* chunkPrefix = "Chunk";
  static constexpr const char* noLevelsText = "No levels found :'(";
  static constexpr const char* notFoundText = "Couldn't find the level: <b>";
  static constexpr const char* notInBrowserText =
      ": Fetched level list but wasn't in the levelbrowser to create interfaces.";
  static constexpr const char* shelfNotReadyText =
      ": Tried handling daily levels in shelf before the shelf had been initialized properly.";
  static constexpr const char* invalidContentText = ": Invalid content for playing project.";
  static constexpr const char* fetchingText = "Fetching levels...";
  static constexpr const char* selectedHighlight = "Category_Selected";
  static constexpr const char* unselectedHighlight = "Category_UnSelected";
  static constexpr float cardEffectTime = 0.4f;
  static constexpr double presentationRestartDelay = 0.3;
  static constexpr int buttonEnableFrames = 2;
  static constexpr int completedDailyLevelsForAll = 2;

  using OrderBy = Network::GetLevelManager::OrderBy;
  using Search = Network::GetLevelManager::Search;
  using SharedLevel = Network::GetLevelManager::SharedLevel;
  using LevelList = Network::GetLevelManager::LevelList;

  // --- Authored data ---
  Search search;
  int levelMetaDataPerChunk = 6;
  // The card template (by name) each chunk is built from.
  std::string levelChunkPrefab = "LevelChunk";
  ClickShelf* selectionShelf = nullptr;
  // The shelf's paged view: panels are the chunks.
  Platform::UI::SnapScrollView* snapScroll = nullptr;
  ButtonInterface* playButton = nullptr;
  ButtonInterface* hotButton = nullptr;
  ButtonInterface* topButton = nullptr;
  ButtonInterface* newButton = nullptr;
  ButtonInterface* myButton = nullptr;
  ButtonInterface* recentlyPlayedButton = nullptr;
  ButtonInterface* downloadedButton = nullptr;
  ButtonInterface* prevPageButton = nullptr;
  ButtonInterface* nextPageButton = nullptr;
  NativeInputFieldInterface* searchField = nullptr;
  Platform::UI::Label* noLevelsIndication = nullptr;
  Platform::Engine::SceneObject* progressCircle = nullptr;
  DailyLevelDisplayHandler* dailyLevelDisplayHandler = nullptr;
  std::vector<std::shared_ptr<Shelf::DailyLevelMetaDataContent>> dailyLevelContentList;
  bool nextPageAvailable = false;
  bool snapPanelToEnd = false;
  bool keepSearchFieldOnEnter = false;
  bool hasPresentedDailyLevelsCurrSession = false;

  // --- Class-wide state ---
  static BaseMetaData::List GetCurrentLevelList();
  static const std::shared_ptr<const LevelList>& CurrentLevelList() { return currentLevelList; }
  static bool YieldBrowser() { return yieldBrowser; }
  static void SetYieldBrowser(bool yield);
  static bool PositivePageDirection() { return positivePageDirection; }
  static void SetPositivePageDirection(bool positive) { positivePageDirection = positive; }
  static void ResetForTests();

  // --- Operations ---
  void Set(std::optional<int> pageNr, std::optional<OrderBy> orderBy, std::optional<std::string> searchText,
           bool refresh, std::shared_ptr<const SharedLevel> levelInfo = nullptr);
  void UpdateLevelBrowser(bool refresh);
  void ClearShelf();
  void ToggleButtons(bool on);
  void SetNumberOfVisibleDailyLevels(int count);
  void OnSearchEnded(const std::string& text);
  void SelectProject(const std::shared_ptr<Shelf::BaseContent>& content);
  // Where the online layer's answer for the shown search arrives.
  void GetLevelListCallback(const LevelList& list);
  void QuickPlay();
  void UpdatePageButtons();
  int PanelCount() const;
  int CurrentPanel() const;
  // The order buttons and the search field take input (two frames after a list is shown).
  bool ButtonsEnabled() const { return buttonsEnabled; }
  void UpdateCall() override;

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;
  void OnUnload() override;

private:
  void DisplayLevelContent(std::vector<std::shared_ptr<Shelf::LevelMetaDataContent>> levelContents,
                           const std::optional<BrowsingServices::DailyLevels>& daily);
  void HandleDailyLevels(const std::optional<BrowsingServices::DailyLevels>& daily);
  void ApplyButtons(bool on);
  void UpdateOrderButtons();
  void SetEmptyMessage(const std::string& message);
  bool IsCurrentPage() const;
  Platform::Engine::Routine DelayedToggleButtonsIE(int frames);
  std::vector<ButtonInterface*> OrderButtons() const;

  Platform::Engine::RoutineHandle delayedToggleButtonsCo;
  bool buttonsEnabled = false;
  bool handlingSearch = false;
  int shownPanel = 0;

  static inline std::shared_ptr<const LevelList> currentLevelList;
  static inline bool yieldBrowser = false;
  static inline bool positivePageDirection = true;
};

}  // namespace TambleEngine::GraphicalInterface
