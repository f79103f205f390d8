// The page on which the player picks the local project to submit to a
// contest. Each entry fetches the player's published levels again; a
// project whose published level was submitted to this contest stands on a
// shelf of its own with the contest's mark. The caller learns the chosen
// project, its published level (or none) and the card. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/ProjectMetaData.h"
#include "foundation/TypeName.h"
#include "progression/Events/Event.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventProjectSelection : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventProjectSelection>();
  static constexpr const char* loadingText = "Fetching Published Levels...";
  static constexpr const char* loadingHandle = "PublishedList";
  static constexpr const char* mismatchText = "Missmatch with published levels and local levels.";
  static constexpr const char* timeoutText = "Timed out fetching published levels.";
  static constexpr const char* submittedShelfName = "SubmittedProjectShelf";
  static constexpr const char* projectShelfName = "EventProjectSelection";
  static constexpr float timeoutSeconds = 15.0f;
  static constexpr float cardInterval = 0.06f;

  using ProjectPtr = std::shared_ptr<ProjectMetaData>;
  using LevelPtr = std::shared_ptr<LevelMetaData>;
  using LevelList = std::vector<LevelPtr>;
  using SelectAction = std::function<void(const ProjectPtr&, const LevelPtr&, Shelf::ProjectMetaDataContent*)>;
  using Action = std::function<void()>;
  using ListListener = std::function<void(const LevelList&)>;

  void Set(EventManager::EventPtr contest, SelectAction onSelectProject, Action onAdd, Action onFail);
  void FetchPublishedLevelList();
  void DisplayShelves();
  void SelectProject(const std::shared_ptr<Shelf::BaseContent>& card);
  // True with the level when the project is published: the first level in
  // list order whose key ends with "/" + reference name + ".lvl".
  bool IsMetaDataInLevelList(const ProjectMetaData& project, LevelPtr& level) const;
  // Runs the listener at once when the list is there.
  void OnPublishedLevelListFetched(ListListener listener);
  void TryInvokeOnPublishedLevelListFetched();
  bool IsOnlineLevelListsFetched() const { return publishedLevelList.has_value(); }
  // The project of a card of either shelf; none for another item.
  static ProjectPtr ProjectOf(const std::shared_ptr<Shelf::BaseContent>& card);

  // --- Authored data ---
  ClickShelf* projectShelf = nullptr;
  ClickShelf* submittedShelf = nullptr;
  ButtonInterface* addProjectButton = nullptr;
  ButtonInterface* closeButton = nullptr;

  EventManager::EventPtr currEvent;
  std::optional<LevelList> publishedLevelList;
  std::vector<ListListener> onPublishedLevelListFetched;
  SelectAction OnSelectProject;
  Action OnClickAdd;
  Action OnFail;

protected:
  void OnEnter() override;

private:
  bool IsCurrent() const { return UIObject::CurrentUIObject() == this; }
  // Each fetch has its number; the answer of an older one is dropped.
  int fetchNumber = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Events
