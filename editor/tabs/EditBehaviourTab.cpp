/*
 * Shows one behaviour as a row of layer shelves beside a shelf of further project scripts, and
 * writes the player's changes back. The behaviour is the source for every rebuild, while the
 * shelves hold edits it doesn't know yet, so WriteShelvesIntoLayers has to run before
 * UpdateResourceShelves wherever those edits should survive. Shelves and layers are matched by
 * position alone. Opening a script borrows this page's report callback to find the way back, and
 * EndDetour returns the borrowed action.
 */
#include "editor/tabs/EditBehaviourTab.h"

#include <algorithm>
#include <span>
#include <string>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ScriptData.h"
#include "editor/tabs/GetScriptDataTab.h"
#include "editor/tabs/ProjectResourceView.h"
#include "editor/workspace/EditorManager.h"
#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/pages/ReportCallback.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

// Null for a shelf without a title, which both the rebuild and the write-back test for.
ShelfInterface* TitleOf(DragShelfUIElements& shelf) {
  return shelf.GetSceneObject().GetComponentInChildren<ShelfInterface>(true);
}

// The cast also filters: a card showing some other kind of resource gives null, and the callers
// then do nothing.
Edit::ScriptData* ScriptOf(const std::shared_ptr<Shelf::BaseContent>& item) {
  return dynamic_cast<Edit::ScriptData*>(ProjectResourceView::Of(item.get()));
}

// Resource cards made directly: scripts carry every tag bit, the
// development-only one included, which the shelves' resource lists leave out.
Shelf::ContentList CardsOf(const std::vector<Edit::ScriptData*>& scripts) {
  Shelf::ContentList cards;
  for (Edit::ScriptData* script : scripts) {
    // Null entries are skipped, so there can be fewer cards than scripts.
    if (script)
      cards.push_back(std::make_shared<Shelf::ResourceContent>(std::make_shared<ProjectResourceView>(*script)));
  }
  return cards;
}

}  // namespace

// Missing parts are only logged here; the page still runs, and later code tests each part again
// before using it.
void EditBehaviourTab::OnInit() {
  UIObject::OnInit();
  const std::string node = GetSceneObject().Name();
  if (!layerShelfTemplate) Debug::LogError(node + ": The layer shelf template is missing.");
  if (!projectScriptDataShelf) Debug::LogError(node + ": The project script shelf is missing.");
  if (!layerContainer) Debug::LogError(node + ": The layer container is missing.");
  if (!nameInputField) Debug::LogError(node + " didn't have its nameInputField assigned. Please create one.");
}

void EditBehaviourTab::OnEnter() {
  UIObject::OnEnter();
  // Back here, however the script page was left: the detour is over.
  EndDetour();
  // The name is filled in on entry only. A shelf rebuild leaves the field alone, so a name typed
  // but not yet saved survives adding a layer or a script.
  if (Platform::UI::TextField* field = nameInputField.Get(); field && currentBehaviour) {
    field->SetTextWithoutNotify(currentBehaviour->GetName());
  }
  UpdateResourceShelves();
}

void EditBehaviourTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (DragShelfUIElements* shelf = projectScriptDataShelf.Get()) shelf->SetActive(false);
}

// The scroll view's content when there is one, otherwise the container itself, or null when no
// container is assigned.
Platform::Engine::SceneObject* EditBehaviourTab::LayerContent() const {
  Platform::Engine::SceneObject* container = layerContainer.Get();
  const auto* scroll = container ? container->GetComponent<Platform::UI::ScrollRect>() : nullptr;
  Platform::UI::RectTransform* content = scroll ? scroll->Content() : nullptr;
  return content ? &content->GetSceneObject() : container;
}

void EditBehaviourTab::UpdateResourceShelves() {
  Platform::Engine::SceneObject* content = LayerContent();
  if (content) {
    // Destroyed at the end of the frame: a card's own release may be what
    // runs this. Hidden at once, so they neither show nor take drops.
    for (std::size_t i = content->ChildCount(); i-- > 0;) {
      Platform::Engine::SceneObject* child = content->Child(i);
      child->SetActive(false);
      child->SetName(child->Name() + " (old)");
      Platform::Engine::World::Destroy(child);
    }
  }
  // Cleared before the early return, so without a behaviour no handles to the old shelves remain.
  layerShelfList.clear();
  if (!currentBehaviour) return;
  // The shelves keep these callbacks, so they capture a handle that can be tested instead of a
  // bare pointer to the page.
  const Platform::Engine::Handle<EditBehaviourTab> self(this);
  std::vector<const Edit::ScriptData*> used;
  if (content && layerShelfTemplate) {
    int position = 0;
    for (const auto& [key, layer] : currentBehaviour->GetLayerDict()) {
      DragShelfUIElements& shelf = layerShelfTemplate(*content, position);
      // Added for every layer in dictionary order, because the write-back finds a layer's shelf by
      // its index here.
      layerShelfList.emplace_back(&shelf);
      if (!shelf.IsInit()) shelf.Init();
      shelf.SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& item) {
        if (self) self->EditScriptData(item);
      });
      if (ShelfInterface* title = TitleOf(shelf)) {
        title->SetName(layer->GetName());
        title->SetOpaque(layer->GetOpaque());
        title->SetGeometry(layer->GetGeometry());
      }
      const std::vector<Edit::ScriptData*> scripts = currentBehaviour->GetEditScriptDataList(key);
      used.insert(used.end(), scripts.begin(), scripts.end());
      ++position;
      // The position has already moved on, so labels count from one: the first layer, built at
      // position 0, is labelled "1" followed by its name.
      shelf.SetBaseContentList(CardsOf(scripts), std::to_string(position) + " " + layer->GetName());
    }
  }
  DragShelfUIElements* projectShelf = projectScriptDataShelf.Get();
  Edit::Project* project = EditorManager::EditingProject();
  if (!projectShelf || !project) return;
  std::vector<Edit::ScriptData*> others;
  for (Play::ScriptData* resource : project->GetAllResources<Play::ScriptData>()) {
    auto* script = dynamic_cast<Edit::ScriptData*>(resource);
    // The tag mask limits this shelf only; a layer's own scripts are shown whatever their tag.
    if (!script || !Shelf::TagContains(static_cast<std::int32_t>(script->GetTag()), scriptTagMask)) continue;
    // Compared by pointer across all layers: of five matching scripts with two already in layers,
    // three are offered.
    if (std::find(used.begin(), used.end(), script) == used.end()) others.push_back(script);
  }
  if (!projectShelf->IsInit()) projectShelf->Init();
  projectShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& item) {
    if (self) self->AddExistingScriptData(item);
  });
  projectShelf->SetActive(true);
  projectShelf->SetBaseContentList(CardsOf(others), projectShelfName);
}

// Relies on the layers being the same, in the same order, as at the last rebuild. With three
// layers and two shelves, the third layer stays untouched.
void EditBehaviourTab::WriteShelvesIntoLayers() {
  if (!currentBehaviour) return;
  std::size_t position = 0;
  for (const auto& [key, layer] : currentBehaviour->GetLayerDict()) {
    if (position >= layerShelfList.size()) break;
    // The position advances even when the shelf is gone, so the shelves after it still meet their
    // own layers.
    DragShelfUIElements* shelf = layerShelfList[position++].Get();
    if (!shelf) continue;
    std::vector<Play::Resource*> scripts;
    for (const std::shared_ptr<Shelf::BaseContent>& item : shelf->GetBaseContents()) {
      if (Play::Resource* resource = ProjectResourceView::Of(item.get())) scripts.push_back(resource);
    }
    layer->Set(std::span<Play::Resource* const>(scripts.data(), scripts.size()));
    if (ShelfInterface* title = TitleOf(*shelf)) {
      // The title has no say over trigger and description, so the layer's present values are
      // passed back in.
      Edit::Behavior::AssignLayer(*layer, title->Opaque(), title->Geometry(), layer->GetTrigger(), title->Name(),
                                  layer->GetDescription());
    }
  }
}

void EditBehaviourTab::SaveCurrentBehavior() {
  if (!currentBehaviour) return;
  WriteShelvesIntoLayers();
  if (const Platform::UI::TextField* field = nameInputField.Get()) currentBehaviour->SetName(field->Text());
  ProjectHandler::SaveAndStoreProject(EditorManager::EditingProject());
}

void EditBehaviourTab::AddNewLayer() {
  if (!currentBehaviour) return;
  // What the player moved or renamed so far stays: the rebuild reads the behaviour.
  WriteShelvesIntoLayers();
  // Added only after the write-back, while shelves and layers still match one to one.
  currentBehaviour->AddLayer();
  UpdateResourceShelves();
}

void EditBehaviourTab::AddExistingScriptData(const std::shared_ptr<Shelf::BaseContent>& item) {
  Edit::ScriptData* script = ScriptOf(item);
  if (!currentBehaviour || !script) return;
  WriteShelvesIntoLayers();
  // Refused, and logged, by a behaviour without its base layer.
  currentBehaviour->AddScriptData(*script, unsortedLayer);
  // Once the script sits in a layer, this rebuild moves its card from the project shelf to that
  // layer's shelf.
  UpdateResourceShelves();
}

void EditBehaviourTab::EditScriptData(const std::shared_ptr<Shelf::BaseContent>& item) {
  if (Edit::ScriptData* script = ScriptOf(item)) DetourToScript(script);
}

void EditBehaviourTab::AddNewScriptData() { DetourToScript(nullptr); }

GetScriptDataTab* EditBehaviourTab::ScriptTab() {
  // Searched for on first use and kept; should the handle become empty, the next call searches
  // again.
  if (!scriptDataTab) scriptDataTab = Platform::Engine::World::FindComponent<GetScriptDataTab>(true);
  return scriptDataTab.Get();
}

void EditBehaviourTab::DetourToScript(Edit::ScriptData* script) {
  GetScriptDataTab* tab = ScriptTab();
  if (!tab) {
    Debug::LogError(std::string(className) + ": There is no script page to open the script in.");
    return;
  }
  // This page's callback keeps its action and meanwhile leads back here.
  // The action goes back into the same callback, not into a new one: the
  // callback may be shared with the page that opened this one (a
  // behaviour's creation), which must still hear the final report.
  if (const std::shared_ptr<ReportCallback>& own = GetReportCallback()) {
    // A detour still open would have left its way back in this callback. Ending it first makes
    // sure the action stored below is the opener's, not an earlier detour's.
    EndDetour();
    detourCallback = own;
    detourAction = std::move(own->callback);
    const Platform::Engine::Handle<EditBehaviourTab> self(this);
    own->callback = [self](ReportCallback::ReportCallbackState) {
      if (!self) return;
      const std::shared_ptr<ReportCallback> callback = self->detourCallback.lock();
      self->EndDetour();
      self->GoTo(callback, nullptr, nullptr);
    };
  }
  tab->Set(script);
  // Saved before leaving, since OnEnter rebuilds the shelves and the name from the behaviour when
  // the player returns.
  SaveCurrentBehavior();
  // The script page takes this page's callback, which leads back here.
  tab->GoTo();
}

// May be called at any time: with no detour open, or after a first call, there is no callback to
// restore. If the callback has expired meanwhile, its action is simply dropped.
void EditBehaviourTab::EndDetour() {
  if (const std::shared_ptr<ReportCallback> callback = detourCallback.lock()) {
    callback->callback = std::move(detourAction);
  }
  detourCallback.reset();
  detourAction = nullptr;
}

void EditBehaviourTab::ReportBack(State state) {
  // A script page left without a report: this page's action is put back first.
  EndDetour();
  // Other states skip the save, but nothing is undone here: what adding a layer or opening a
  // script already wrote stays in the behaviour.
  if (state == State::SUCCESS) SaveCurrentBehavior();
  UIObject::ReportBack(state);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
