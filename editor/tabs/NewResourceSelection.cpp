/*
 * Fills a grouped shelf with cards for the editing project's blueprints and turns a picked card
 * into a new object's starting point. Entering the page rebuilds the shelf through InitShelf, so
 * the cards follow the project as it stands then. Each card wraps its blueprint in a
 * ProjectResourceView, which the pick handler unwraps again before handing the blueprint and a
 * name to the NewResource page.
 */
#include "editor/tabs/NewResourceSelection.h"

#include <cstdint>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editor/tabs/NewResource.h"
#include "editor/tabs/ProjectResourceView.h"
#include "editor/workspace/EditorManager.h"
#include "platform/engine/World.h"
#include "platform/ui/Color.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

std::vector<Edit::Blueprint*> BlueprintsOf(const EditorCategories::ResourceType& category) {
  std::vector<Edit::Blueprint*> found;
  Edit::Project* project = EditorManager::EditingProject();
  if (!project) return found;
  for (Play::Blueprint* resource : project->GetAllResources<Play::Blueprint>()) {
    auto* blueprint = dynamic_cast<Edit::Blueprint*>(resource);
    // Resources that aren't editing blueprints fail the cast and are skipped.
    if (blueprint && NewResourceSelection::InCategory(*blueprint, category)) found.push_back(blueprint);
  }
  return found;
}

}  // namespace

bool NewResourceSelection::InCategory(const Play::Resource& blueprint, const EditorCategories::ResourceType& category) {
  const auto own = static_cast<std::int32_t>(blueprint.GetSelectionType());
  // Without this test a blueprint with no bits set would pass the mask below for every type and
  // show up in every category.
  if (own == 0) return false;
  for (const Play::TagItem::SelectionType type : category.selectionTypes) {
    // No bit of own may fall outside the type: 0101 fits 0111, while 1001 leaves 1000 over and
    // fails. Types are tried one by one, so bits spread over two of them don't match.
    if ((own & ~static_cast<std::int32_t>(type)) == 0) return true;
  }
  return false;
}

void NewResourceSelection::OnInitPage() { UIObject::OnInitPage(); }

void NewResourceSelection::OnEnter() {
  UIObject::OnEnter();
  InitShelf();
}

void NewResourceSelection::InitShelf() {
  GroupShelf* shelf = resourceSelectionShelf.Get();
  if (!shelf) return;
  shelf->SetShelfName("");
  // InitShelf runs on every entry, so the old groups go before new ones are added.
  shelf->ClearShelf();
  if (const EditorCategories* categories = EditorCategories::Instance()) {
    for (const EditorCategories::ResourceType& category : categories->resourceTypes) {
      Shelf::ResourceList listed;
      for (Edit::Blueprint* blueprint : BlueprintsOf(category)) {
        listed.push_back(std::make_shared<ProjectResourceView>(*blueprint));
      }
      shelf->AddShelf(Shelf::ResourcesToGroupContent(category.resourceName, listed, Platform::UI::Color::White(),
                                                     category.resourceTexture, Shelf::CardKind::ADDRESOURCE));
    }
  }
  // The handler holds a handle, not a bare pointer, and does nothing once the page is gone.
  const Platform::Engine::Handle<NewResourceSelection> self(this);
  shelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& item) {
    if (self) self->OnSelectedResource(item);
  });
  shelf->UseGroups(true);
  shelf->DrawGraphics();
}

NewResource* NewResourceSelection::Page() {
  // The search result is kept, so the world is searched only while the handle is empty.
  if (!newResourcePage) newResourcePage = Platform::Engine::World::FindComponent<NewResource>(true);
  return newResourcePage.Get();
}

void NewResourceSelection::OnSelectedResource(const std::shared_ptr<Shelf::BaseContent>& item) {
  auto* blueprint = dynamic_cast<Edit::Blueprint*>(ProjectResourceView::Of(item.get()));
  NewResource* page = Page();
  if (!blueprint || !page) return;
  page->CreateContentObject(blueprint->GetDisplayName(), *blueprint);
}

void NewResourceSelection::OnSelectedResourceType(const EditorCategories::ResourceType& category) {
  // A whole category stands for its first listed blueprint, and the new object takes the
  // category's name instead of the blueprint's.
  const std::vector<Edit::Blueprint*> blueprints = BlueprintsOf(category);
  NewResource* page = Page();
  if (blueprints.empty() || !page) return;
  page->CreateContentObject(category.resourceName, *blueprints.front());
}

}  // namespace TambleEngine::GraphicalInterface::Editor
