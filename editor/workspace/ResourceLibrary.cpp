/*
 * Fills a group shelf with cards for the project's blueprints and acts on the card the user picks.
 * Entering the page rebuilds the shelf; a tap or a finished drag then goes through SelectContent,
 * which stores the card in selectedContent. Renaming, removing and editing all reach the resource
 * through SelectedResource, which unwraps that card again, so they have nothing to work on until a
 * card is picked. The other pages report back through callbacks that enter the library anew, and
 * that drops the selection and lists the resources afresh.
 */
#include "editor/workspace/ResourceLibrary.h"

#include <utility>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/RemoveResourceConfirm.h"
#include "editor/workspace/ResourceCardFacts.h"
#include "editor/workspace/SheetPicture.h"
#include "foundation/Debug.h"
#include "level/Resource.h"
#include "level/TagItem.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/ReportCallback.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

// A resource as the library's cards see it; the name read live, so a
// rename shows at once.
class LibraryResourceView final : public Shelf::ResourceView {
public:
  explicit LibraryResourceView(Play::Resource& initialResource) : resource(&initialResource) {}
  const std::string& GetName() const override { return resource->GetName(); }
  const std::string& GetDisplayName() const override { return resource->GetDisplayName(); }
  std::int32_t GetTag() const override { return static_cast<std::int32_t>(resource->GetTag()); }
  int SortPrioIndex() const override { return resource->SortPrioIndex(); }
  std::shared_ptr<Platform::Render::Texture> Visual() const override { return ResourceCardFacts::Picture(resource); }
  std::optional<float> AssetValue() const override { return ResourceCardFacts::PointsCost(resource); }
  Play::Resource* Resource() const { return resource; }

private:
  // Not owned: the view must not be used once the resource is gone, which is why a removal
  // rebuilds the shelf.
  Play::Resource* resource;
};

// Gets from a shelf item back to the resource it was made for. A null item, or an item whose view
// is not a LibraryResourceView, gives null, so callers test the result instead of the item.
Play::Resource* ResourceOf(const Shelf::ResourceContent* item) {
  const auto* view = item ? dynamic_cast<const LibraryResourceView*>(&item->Resource()) : nullptr;
  return view ? view->Resource() : nullptr;
}

}  // namespace

Play::Resource* ResourceLibrary::SelectedResource() const { return ResourceOf(selectedContent.get()); }

void ResourceLibrary::OnInitPage() {
  UIObject::OnInitPage();
  // Missing references are logged and the page carries on; the methods below test each handle
  // again before using it.
  if (!groupShelf) Debug::LogError("Missing reference to a shelf, please assign it in the inspector.");
  if (!imageDisplay || !currentResourceNameInputField || !editButton || !removeResourceButton ||
      removeDialogTemplate.empty()) {
    Debug::LogError(std::string(className) + ": A variable wasn't assigned, please assign it.");
  }
  WireControls();
}

// Called from both OnInitPage and OnEnter, so controls that were missing at first are picked up on
// a later entry. The flag matters most for the name field: its listener is added rather than set,
// so a second pass would run the rename twice per change. The create button is optional and does
// not hold the wiring back. The handlers keep a handle instead of this, and do nothing once the
// page is gone.
void ResourceLibrary::WireControls() {
  // Once, and only once the controls are there.
  if (controlsWired || !editButton || !removeResourceButton || !currentResourceNameInputField) return;
  controlsWired = true;
  const Platform::Engine::Handle<ResourceLibrary> self(this);
  if (ButtonInterface* button = editButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->EditResource();
    });
  }
  if (ButtonInterface* button = removeResourceButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->RemoveCurrentResource();
    });
  }
  if (ButtonInterface* button = createResourceButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->GoToNewResource();
    });
  }
  if (Platform::UI::TextField* field = currentResourceNameInputField.Get()) {
    field->OnValueChanged().Add([self](const std::string& text) {
      if (self) self->OnInputFieldNameChange(text);
    });
  }
}

void ResourceLibrary::OnEnter() {
  UIObject::OnEnter();
  WireControls();
  // The old selection belongs to cards that are about to be cleared, so it goes before the shelf
  // is rebuilt, and the picture and name field are hidden with it.
  selectedContent = nullptr;
  if (Platform::Engine::SceneObject* picture = imageDisplay.Get()) picture->SetActive(false);
  if (Platform::UI::TextField* field = currentResourceNameInputField.Get()) field->GetSceneObject().SetActive(false);
  GroupShelf* shelf = groupShelf.Get();
  if (shelf) {
    shelf->SetShelfName(shelfTitle);
    shelf->ClearShelf();
    const EditorCategories* categories = EditorCategories::Instance();
    Edit::Project* project = EditorManager::EditingProject();
    if (categories && project) {
      for (const EditorCategories::ResourceType& category : categories->resourceTypes) {
        Shelf::ResourceList listed;
        for (Play::Blueprint* blueprint : project->GetAllResources<Play::Blueprint>()) {
          // The mask 12 is 4 + 8, the two tag bits the header names.
          if (Shelf::TagContains(static_cast<std::int32_t>(blueprint->GetTag()), listedTagMask)) {
            listed.push_back(std::make_shared<LibraryResourceView>(*blueprint));
          }
        }
        // A category with nothing to list gets no group on the shelf.
        if (listed.empty()) continue;
        shelf->AddShelf(Shelf::ResourcesToGroupContent(category.resourceName, listed, Platform::UI::Color::White(),
                                                       category.resourceTexture, Shelf::CardKind::NONE));
      }
    }
    const Platform::Engine::Handle<ResourceLibrary> self(this);
    // Serves both pointer-up and end of drag, so letting go of a dragged card selects it just as a
    // tap does.
    const Shelf::ShelfContentAction select = [self](const std::shared_ptr<Shelf::BaseContent>& item) {
      if (self) self->SelectContent(item);
    };
    shelf->SetPointerUp(select);
    shelf->SetEndDrag(select);
    shelf->DrawGraphics();
  }
  if (ButtonInterface* button = editButton.Get()) button->SetActive(false);
}

void ResourceLibrary::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (GroupShelf* shelf = groupShelf.Get()) shelf->SetActive(false);
  selectedContent = nullptr;
}

void ResourceLibrary::UpdateCall() {
  UIObject::UpdateCall();
  // The remove button follows the selection by polling, so the places that set or clear
  // selectedContent need not touch it. SetActive is called on a change only.
  if (ButtonInterface* button = removeResourceButton.Get()) {
    if (button->GetActiveState() != static_cast<bool>(selectedContent))
      button->SetActive(static_cast<bool>(selectedContent));
  }
}

void ResourceLibrary::SelectContent(const std::shared_ptr<Shelf::BaseContent>& item) {
  auto resourceItem = std::dynamic_pointer_cast<Shelf::ResourceContent>(item);
  // Checked before anything is changed, so a foreign item leaves the earlier selection and its
  // display as they were.
  if (!resourceItem) {
    Debug::LogError(std::string(className) + ": You tried assigning a non-resource element.");
    return;
  }
  if (ButtonInterface* button = editButton.Get()) button->SetActive(false);
  selectedContent = std::move(resourceItem);
  Play::Resource* resource = SelectedResource();
  if (Platform::Engine::SceneObject* picture = imageDisplay.Get()) {
    picture->SetActive(true);
    // Hidden again when the resource has no drawn sheet with a colour texture.
    if (!SheetPicture::Show(picture->GetComponent<Platform::UI::RawImage>(), resource)) picture->SetActive(false);
  }
  if (Platform::UI::TextField* field = currentResourceNameInputField.Get()) {
    field->GetSceneObject().SetActive(true);
    // Set without notifying, so that showing the name of a newly picked resource does not come
    // back through OnInputFieldNameChange as an edit.
    if (resource) field->SetTextWithoutNotify(resource->GetDisplayName());
  }
}

void ResourceLibrary::OnInputFieldNameChange(const std::string& text) {
  if (Play::Resource* resource = SelectedResource()) resource->SetDisplayName(text);
}

void ResourceLibrary::RemoveCurrentResource() {
  Play::Resource* resource = SelectedResource();
  if (!resource) return;
  RemoveResourceConfirm* dialog = RemoveResourceConfirm::CreateRemoveConfirmScreen(removeDialogTemplate);
  if (!dialog) return;
  const Platform::Engine::Handle<ResourceLibrary> self(this);
  // On confirmation the page is entered again in place: that drops the selection and the cards,
  // which still point at the removed resource. Cancelling needs no action here, as nothing has
  // changed.
  dialog->Set(resource, removeText,
              [self] {
                if (self) self->OnEnter();
              },
              {});
}

void ResourceLibrary::GoToNewResource() {
  UIObject* page = editPages.newResourceSelection.Get();
  if (!page) return;
  const Platform::Engine::Handle<ResourceLibrary> self(this);
  // Back here with the library's own report callback, so that leaving the
  // library still reports to the page that opened it.
  page->GoTo(std::make_shared<ReportCallback>([self](ReportCallback::ReportCallbackState) {
               if (self) self->GoTo(Action{});
             }),
             nullptr);
}

void ResourceLibrary::EditResource() {
  Play::Resource* resource = SelectedResource();
  if (!resource) {
    Debug::LogError(std::string(className) + ": The selected content was null, something went wrong.");
    return;
  }
  // The first matching type decides the tab, so the order of the tests counts if a class matches
  // more than one. A resource of another type opens nothing.
  if (dynamic_cast<Edit::Behavior*>(resource)) {
    OpenTab(editPages.behaviourTab.Get(), *resource);
  } else if (dynamic_cast<Edit::Blueprint*>(resource)) {
    OpenTab(editPages.blueprintTab.Get(), *resource);
  } else if (dynamic_cast<Edit::ScriptData*>(resource)) {
    OpenTab(editPages.scriptDataTab.Get(), *resource);
  }
}

void ResourceLibrary::OpenTab(UIObject* tab, Play::Resource& resource) {
  if (!tab) return;
  // Whatever the tab reports leads back here, and the library's own
  // receiver is put back, so that leaving the library afterwards still
  // reports to the page that opened it.
  if (const std::shared_ptr<ReportCallback> report = GetReportCallback()) {
    const Platform::Engine::Handle<ResourceLibrary> self(this);
    // The callback is stored inside the report itself; a shared pointer captured there would make
    // the report keep itself alive.
    const std::weak_ptr<ReportCallback> weak = report;
    report->callback = [self, weak, kept = report->callback](ReportCallback::ReportCallbackState) {
      if (const std::shared_ptr<ReportCallback> shared = weak.lock()) shared->callback = kept;
      if (self) self->GoTo(Action{});
    };
  }
  // The tab gets its resource before it is entered, so the resource is already set when the tab's
  // entry code runs.
  if (editPages.setTabResource) editPages.setTabResource(*tab, resource);
  tab->GoTo();
}

void ResourceLibrary::AddNewResource() {
  if (!groupShelf) return;
  // Of the shelf's ids, 1 and 2 lead to createMapObject; with another id, or with no hook set, the
  // call does nothing.
  const int id = groupShelf->CurrentID();
  if ((id == MAPBLUEPRINTID || id == CONTENTBLUEPRINTID) && editPages.createMapObject) editPages.createMapObject();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
