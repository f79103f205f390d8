/*
 * Walks the player through making a behaviour and keeps the project free of leftovers from
 * abandoned tries. Set names the empty behaviour to start from; NewEmptyBehaviour edits that one,
 * while NewExistingBehaviour lets the player pick a model, which OnPicked copies and edits
 * instead. OnGoTo hooks into the report callback, so that OnCreationReported settles which of the
 * start and the copy stays.
 */
#include "editor/tabs/CreateBehaviourTab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editor/tabs/EditBehaviourTab.h"
#include "editor/tabs/SelectExistingBehaviour.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

// Compared by address only: a resource taken out may be gone.
bool InProject(const Play::Resource* resource) {
  const Edit::Project* project = EditorManager::EditingProject();
  if (!project || !resource) return false;
  const std::vector<Play::Resource*> all = project->GetAllResources();
  return std::find(all.begin(), all.end(), resource) != all.end();
}

// Tries the plain removal first and forces it only when that returns false. Null and resources
// already taken out are ignored through InProject, so callers may pass stale pointers.
void RemoveFromProject(Play::Resource* resource) {
  if (!InProject(resource)) return;
  if (!resource->Remove(false)) resource->Remove(true);
}

}  // namespace

void CreateBehaviourTab::OnInit() {
  UIObject::OnInit();
  const Platform::Engine::Handle<CreateBehaviourTab> self(this);
  if (ButtonInterface* button = emptyButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->NewEmptyBehaviour();
    });
  }
  if (ButtonInterface* button = existingButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->NewExistingBehaviour();
    });
  }
  if (ButtonInterface* button = backButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->BackOneStep();
    });
  }
}

// The old copy has to go before the fields are overwritten, or nothing would refer to it any more.
// A resource that isn't a behaviour leaves both pointers null, and Creating then stays false.
void CreateBehaviourTab::Set(Play::Resource* resource) {
  DiscardCopy();
  currentBehaviour = dynamic_cast<Edit::Behavior*>(resource);
  startBehaviour = currentBehaviour;
  state = State::BASE;
}

void CreateBehaviourTab::OnGoTo() {
  UIObject::OnGoTo();
  const std::shared_ptr<ReportCallback>& report = GetReportCallback();
  // Once per callback: stepping back re-enters this page with the same one.
  if (!report || extendedCallback.lock() == report) return;
  extendedCallback = report;
  const Platform::Engine::Handle<CreateBehaviourTab> self(this);
  // The earlier callback is moved into the new one and runs first. Wrapping the same report twice
  // would run OnCreationReported twice, which is what extendedCallback prevents.
  report->callback = [self, before = std::move(report->callback)](ReportCallback::ReportCallbackState reported) {
    if (before) before(reported);
    if (self) self->OnCreationReported(reported);
  };
}

void CreateBehaviourTab::OnCreationReported(ReportCallback::ReportCallbackState reported) {
  extendedCallback.reset();
  if (copiedBehaviour) {
    if (reported == ReportCallback::ReportCallbackState::SUCCESS) {
      // The copy took its place: the emptied start would stay as a stray behaviour.
      RemoveFromProject(startBehaviour);
      copiedBehaviour = nullptr;
    } else {
      DiscardCopy();
    }
  }
  currentBehaviour = nullptr;
  startBehaviour = nullptr;
  state = State::BASE;
  if (auto* editing = UIHandler::TryGetUIObject<WorldEditorAdvanced>()) editing->GoTo();
}

// Falls back to the start behaviour if the copy was the current one. The field is cleared before
// the removal, so it doesn't name a removed resource.
void CreateBehaviourTab::DiscardCopy() {
  Edit::Behavior* copy = copiedBehaviour;
  copiedBehaviour = nullptr;
  if (currentBehaviour == copy) currentBehaviour = startBehaviour;
  RemoveFromProject(copy);
}

EditBehaviourTab* CreateBehaviourTab::BehaviourTab() {
  if (!behaviourTab) behaviourTab = Platform::Engine::World::FindComponent<EditBehaviourTab>(true);
  return behaviourTab.Get();
}

SelectExistingBehaviour* CreateBehaviourTab::SelectionPage() {
  if (!selectionPage) {
    for (UIObject* child : GetChildren()) {
      if (auto* page = dynamic_cast<SelectExistingBehaviour*>(child)) {
        selectionPage = page;
        break;
      }
    }
  }
  return selectionPage.Get();
}

void CreateBehaviourTab::NewEmptyBehaviour() {
  EditBehaviourTab* tab = BehaviourTab();
  if (!tab) return;
  tab->Set(currentBehaviour);
  tab->GoTo(GetReportCallback(), nullptr, nullptr);
  state = State::EDITBEHAVIOR;
}

void CreateBehaviourTab::NewExistingBehaviour() {
  // Also reached by stepping back from an edited copy: dropping that copy first keeps it from
  // being offered as a model.
  DiscardCopy();
  Edit::Project* project = EditorManager::EditingProject();
  std::vector<const Play::Resource*> models;
  if (project) {
    for (Play::Behavior* behaviour : project->GetAllResources<Play::Behavior>()) {
      if (behaviour != startBehaviour) models.push_back(behaviour);
    }
  }
  if (models.empty()) {
    Debug::Log(noBehavioursText);
    return;
  }
  SelectExistingBehaviour* page = SelectionPage();
  if (!page) return;
  page->Set(currentBehaviour ? currentBehaviour->GetTag() : Play::TagItem::TAG::ALL);
  page->excluded = {startBehaviour};
  state = State::SELECTEXISTING;
  auto exit = std::make_shared<ReportCallback>();
  const Platform::Engine::Handle<CreateBehaviourTab> self(this);
  // The callback is stored in exit itself, so a strong pointer to it would keep it alive for good.
  // If it is gone by then, the pick counts as a success.
  const std::weak_ptr<ReportCallback> weakExit = exit;
  exit->callback = [self, weakExit](ReportCallback::ReportCallbackState) {
    const std::shared_ptr<ReportCallback> fired = weakExit.lock();
    if (self) self->OnPicked(!fired || fired->success);
  };
  page->GoTo(exit, nullptr, nullptr);
}

void CreateBehaviourTab::OnPicked(bool success) {
  if (!success) {
    Debug::LogError(std::string(className) + falseReportText);
    return;
  }
  SelectExistingBehaviour* page = SelectionPage();
  auto* model = page ? dynamic_cast<Edit::Behavior*>(page->Get()) : nullptr;
  EditBehaviourTab* tab = BehaviourTab();
  if (!model || !tab) return;
  Edit::Behavior* copy = model->Copy();
  if (!copy) return;
  // The copy takes over the name of the empty behaviour it is meant to replace.
  if (currentBehaviour) copy->SetName(currentBehaviour->GetName());
  copiedBehaviour = copy;
  currentBehaviour = copy;
  tab->Set(copy);
  tab->GoTo(GetReportCallback(), nullptr, nullptr);
  state = State::EDITBEHAVIOREXISTING;
}

// After a model was picked, three steps back lead from the copy's page to the selection, dropping
// the copy, then to this page, and last to a failed report.
void CreateBehaviourTab::BackOneStep() {
  switch (state) {
    case State::BASE: ReportBack(false); break;
    case State::SELECTEXISTING:
    case State::EDITBEHAVIOR:
      GoTo(GetReportCallback(), nullptr, nullptr);
      state = State::BASE;
      break;
    case State::EDITBEHAVIOREXISTING: NewExistingBehaviour(); break;
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
