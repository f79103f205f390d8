// A list of contest entries as level cards: fetched by a search or given,
// at most `maxLevels` shown while the whole list goes to the fetch
// callback, with the contest's score-category names. Answers of an
// earlier display are dropped. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "online/GetLevelManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "progression/Events/EventManager.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Events {

class SubmissionDisplayer : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::SubmissionDisplayer>();
  static constexpr const char* oldSearchText = ": Old search ID, ignoring callback.";
  static constexpr float cardInterval = 0.04f;
  using LevelList = std::vector<std::shared_ptr<LevelMetaData>>;
  using FetchedAction = std::function<void(const LevelList&)>;
  using ClickAction = std::function<void(const std::shared_ptr<Shelf::BaseContent>&, const Shelf::ContentList&)>;

  void Display(const Network::GetLevelManager::Search& search, const EventManager::EventPtr& e, FetchedAction onFetched,
               ClickAction onClick, const std::string& info);
  void Display(const LevelList& levels, const EventManager::EventPtr& e, ClickAction onClick, bool showLevelEventData,
               const std::string& info);
  void SetFetching();
  void SetEmpty();
  void UpdateContent();
  void SetInfoText(const std::string& text);
  void SetEventScoreList(const std::vector<std::string>* names);
  void SetFetchingIndication(bool fetching);
  void OnFetchedSubmissions(const LevelList& levels, int forSearch);
  void OnClickLevel(const std::shared_ptr<Shelf::BaseContent>& card);

  // --- Authored data ---
  Platform::UI::Label* infoText = nullptr;
  std::vector<Platform::Engine::SceneObject*> fetchedIndications;
  std::vector<Platform::Engine::SceneObject*> notFetchedIndications;
  ClickShelf* displayShelf = nullptr;
  int maxLevels = 3;
  std::optional<std::string> levelMetaDataInterfaceOverridePrefab;
  std::vector<Platform::UI::Label*> eventCategoryTextList;

  EventManager::EventPtr currEvent;
  int searchID = 0;
  bool displayLevelEventData = true;

private:
  FetchedAction onFetchedLevels;
  ClickAction onClickLevel;
  // Answers hold this weakly: a displayer destroyed before its answer is not reached.
  std::shared_ptr<SubmissionDisplayer*> alive = std::make_shared<SubmissionDisplayer*>(this);
};

}  // namespace TambleEngine::GraphicalInterface::Events
