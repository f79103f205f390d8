/*
 * Matches the local projects with the player's published levels and sorts them onto two shelves.
 * OnEnter starts a numbered fetch and queues a listener; when a list of the expected length
 * arrives, it is stored and the queued listeners run, which leads to DisplayShelves. A tap on
 * either shelf goes through SelectProject to the callback given to Set. The optional
 * publishedLevelList is the state that joins these steps: while it is unset, listeners wait and no
 * project counts as published.
 */
#include "front_end/contests/EventProjectSelection.h"

#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventContestView.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Events {

using Platform::Engine::Handle;

namespace {

// A local project as its card shows it.
class ProjectView final : public ProjectMetaDataView {
public:
  // The view shares ownership of the project, so the string references returned below stay valid
  // as long as the view does.
  explicit ProjectView(EventProjectSelection::ProjectPtr initialProject) : project(std::move(initialProject)) {}
  const std::string& GetName() const override { return project->name; }
  const std::string& GetReferenceName() const override { return project->referenceName; }
  std::optional<Utility::Date> LastEditedDate() const override { return project->ProjectLastEditedDate(); }
  std::shared_ptr<Platform::Render::Texture2D> LocalThumbnail() const override { return project->localThumbnail; }
  // Public so that ProjectOf can get from a card back to its project.
  const EventProjectSelection::ProjectPtr project;
};

// The size test must come first: the subtraction is unsigned, and for a text shorter than the
// ending it would wrap to a huge position, at which compare throws.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Both casts must succeed: the item has to be a project card, and its view has to be the
// ProjectView made in DisplayShelves.
EventProjectSelection::ProjectPtr EventProjectSelection::ProjectOf(const std::shared_ptr<Shelf::BaseContent>& card) {
  const auto content = std::dynamic_pointer_cast<Shelf::ProjectMetaDataContent>(card);
  if (!content) return nullptr;
  const auto view = std::dynamic_pointer_cast<const ProjectView>(content->projectMetaData);
  return view ? view->project : nullptr;
}

void EventProjectSelection::Set(EventManager::EventPtr contest, SelectAction onSelectProject, Action onAdd,
                                Action onFail) {
  currEvent = std::move(contest);
  OnSelectProject = std::move(onSelectProject);
  OnClickAdd = std::move(onAdd);
  OnFail = std::move(onFail);
}

void EventProjectSelection::OnEnter() {
  UIObject::OnEnter();
  const Handle<EventProjectSelection> self(this);
  if (addProjectButton)
    addProjectButton->SetOnClick([self] {
      if (self && self->OnClickAdd) self->OnClickAdd();
    });
  if (closeButton)
    closeButton->SetOnClick([self] {
      if (self) self->BackToPrevious();
    });
  // The fetch goes before the listener is registered because it clears the old list. In the other
  // order, a second visit would run the listener at once with the levels of the first.
  FetchPublishedLevelList();
  if (projectShelf) projectShelf->SetBaseContentList({}, projectShelfName);
  if (submittedShelf) submittedShelf->SetBaseContentList({}, submittedShelfName);
  OnPublishedLevelListFetched([self](const LevelList&) {
    if (self) self->DisplayShelves();
  });
}

void EventProjectSelection::FetchPublishedLevelList() {
  LoadingScreenManager::BeginLoading(loadingText, LoadingScreenManager::LoadingType::POPUPSCREEN, false, 0.0f, true, {},
                                     {}, std::string(loadingHandle));
  publishedLevelList.reset();
  // The answer and the timeout both compare this number with the current one. If fetch 1 is still
  // open when fetch 2 starts, the answer to 1 is dropped before it can store its list or end the
  // loading screen, whose handle both fetches use.
  const int number = ++fetchNumber;
  const Handle<EventProjectSelection> self(this);
  const auto failure = [self] {
    LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE,
                                     std::string(loadingHandle));
    if (self && self->OnFail) self->OnFail();
  };
  ContestServices::Current().FetchOwnPublishedLevels([self, number, failure](const LevelList& levels) {
    if (!self || number != self->fetchNumber) return;
    // The list is accepted only if it has as many levels as the service counts creations. With 3
    // levels against a count of 4 the list stays unset, the listeners keep waiting and the
    // mismatch is reported together with the failure action.
    if (levels.size() != ContestServices::Current().CreationCount()) {
      ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(mismatchText), false, failure);
      return;
    }
    self->publishedLevelList = levels;
    LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE,
                                     std::string(loadingHandle));
    self->TryInvokeOnPublishedLevelListFetched();
  });
  Utility::Coroutine::Invoke(
      [self, number, failure] {
        // Does nothing once a newer fetch has begun, the player has left the page or the list has
        // arrived.
        if (!self || number != self->fetchNumber || !self->IsCurrent() || self->IsOnlineLevelListsFetched()) return;
        ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(timeoutText), false, failure);
      },
      timeoutSeconds);
}

void EventProjectSelection::OnPublishedLevelListFetched(ListListener listener) {
  if (listener) onPublishedLevelListFetched.push_back(std::move(listener));
  TryInvokeOnPublishedLevelListFetched();
}

void EventProjectSelection::TryInvokeOnPublishedLevelListFetched() {
  if (!publishedLevelList || onPublishedLevelListFetched.empty()) return;
  // The queue is emptied before the listeners run, so each runs once and may register another
  // without disturbing this loop. The list is copied for a similar reason: a listener that starts
  // a new fetch resets publishedLevelList.
  const std::vector<ListListener> listeners = std::exchange(onPublishedLevelListFetched, {});
  const LevelList list = *publishedLevelList;
  for (const ListListener& listener : listeners) listener(list);
}

// Sets level to null first, so it is null whenever the result is false. Reference name "42" gives
// the ending "/42.lvl". An empty name is refused, as it would look for the bare ending "/.lvl".
bool EventProjectSelection::IsMetaDataInLevelList(const ProjectMetaData& project, LevelPtr& level) const {
  level = nullptr;
  if (!publishedLevelList || project.referenceName.empty()) return false;
  // The whole last part of the key: project "1" is not the level ".../11.lvl".
  const std::string end = "/" + project.referenceName + ".lvl";
  for (const LevelPtr& candidate : *publishedLevelList) {
    if (candidate && EndsWith(candidate->uuid, end)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

void EventProjectSelection::DisplayShelves() {
  if (!IsCurrent()) return;
  std::vector<std::shared_ptr<Shelf::ProjectMetaDataContent>> projects;
  std::vector<std::shared_ptr<Shelf::ProjectMetaDataContent>> submitted;
  for (const ProjectPtr& project : ContestServices::Current().LocalProjects()) {
    if (!project) continue;
    auto card = std::make_shared<Shelf::ProjectMetaDataContent>(std::make_shared<const ProjectView>(project),
                                                                Shelf::ProjectMetaDataContent::SlotType::Normal, false);
    LevelPtr level;
    // The level's enabled value serves as the id of the contest it was submitted to. It is read
    // only after the lookup has succeeded, since level is null otherwise.
    const EventManager::EventPtr levelEvent =
        IsMetaDataInLevelList(*project, level) ? EventManager::GetEvent(level->enabled) : nullptr;
    if (levelEvent) {
      card->SetEvent(std::make_shared<const EventContestView>(levelEvent));
      // Only a project in this page's contest goes to the submitted shelf. One submitted to
      // another contest carries that contest's mark but stays among the ordinary projects. The
      // continue keeps the moved card from being pushed a second time.
      if (currEvent && levelEvent->id == currEvent->id) {
        submitted.push_back(std::move(card));
        continue;
      }
    }
    projects.push_back(std::move(card));
  }
  const Handle<EventProjectSelection> self(this);
  const auto select = [self](const std::shared_ptr<Shelf::BaseContent>& card) {
    if (self) self->SelectProject(card);
  };
  if (submittedShelf) {
    submittedShelf->SetPointerUp(select);
    submittedShelf->SetBaseContents(submitted, submittedShelfName);
  }
  if (projectShelf) {
    projectShelf->SetPointerUp(select);
    projectShelf->SetBaseContents(projects, projectShelfName);
    projectShelf->AnimateAll(cardInterval);
  }
}

// An item that is not a project card is ignored. The callback receives a null level for an
// unpublished project, and a plain card pointer that gives it no ownership.
void EventProjectSelection::SelectProject(const std::shared_ptr<Shelf::BaseContent>& card) {
  const ProjectPtr project = ProjectOf(card);
  if (!project) return;
  LevelPtr level;
  if (IsMetaDataInLevelList(*project, level)) Debug::Log(std::string(className) + ": Found published level.");
  if (OnSelectProject) OnSelectProject(project, level, dynamic_cast<Shelf::ProjectMetaDataContent*>(card.get()));
}

}  // namespace TambleEngine::GraphicalInterface::Events
