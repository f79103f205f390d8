/*
 * Swaps the two resources held by one blueprint and lets the player decide afterwards whether the
 * swaps stay. Set hands over the blueprint and must run before the page is entered, since OnEnter
 * without one only logs an error. Entering fills the shelf with candidates, and a card picked
 * there goes straight into the blueprint through AttachResource. Two pairs of pointers track the
 * swaps: the start pair is what RevertChanges puts back, the last-save pair is what
 * ValidateChanges compares with on leaving.
 */
#include "editor/tabs/EditBlueprintTab.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "editing/UtilityEditor.h"
#include "editor/tabs/ProjectResourceView.h"
#include "foundation/Debug.h"
#include "platform/ui/Color.h"
#include "widgets/ConfirmScreen.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using TAG = Play::TagItem::TAG;

std::string Where() { return std::string(EditBlueprintTab::className); }

// The project's resources of that class carrying every bit of the mask, as
// cards of one category.
template <class T>
std::shared_ptr<Shelf::GroupContent> GroupOf(const Play::Project& project, const char* name, TAG mask) {
  const TAG masks[] = {mask};
  Shelf::ContentList cards;
  for (T* resource : project.GetResourcesByTag<T>(masks)) {
    // A resource of a class derived from T gets no card, in line with AttachResource, which
    // compares exact classes as well.
    if (typeid(*resource) != typeid(T)) continue;
    cards.push_back(std::make_shared<Shelf::ResourceContent>(std::make_shared<ProjectResourceView>(*resource)));
  }
  auto group = std::make_shared<Shelf::GroupContent>(
      name, std::vector<std::shared_ptr<Shelf::CategoryContent>>{
                std::make_shared<Shelf::CategoryContent>(name, std::move(cards))});
  group->groupColor = Platform::UI::Color::White();
  return group;
}

// Looks for the address only and does not read through the resource pointer, so it can be asked
// about a resource deleted meanwhile. Null on either side counts as not held.
bool Holds(const Play::Project* project, const Play::Resource* resource) {
  if (!project || !resource) return false;
  const std::vector<Play::Resource*> all = project->GetAllResources();
  return std::find(all.begin(), all.end(), resource) != all.end();
}

}  // namespace

// Takes the blueprint's present resources both as the state to go back to and as the last one
// kept, so a freshly set blueprint has no unsaved swaps. A null blueprint is logged but still
// stored, which leaves all four resource pointers null.
void EditBlueprintTab::Set(Edit::Blueprint* blueprint) {
  if (!blueprint) Debug::LogError(Where() + ": You tried setting a null blueprint.");
  currentBlueprint = blueprint;
  startTamble = lastSaveTamble = CurrentTamble();
  startBehavior = lastSaveBehavior = CurrentBehavior();
}

Edit::Tamble* EditBlueprintTab::CurrentTamble() const {
  // The slot is looked up by the play class and then cast, so a resource that is not the editor's
  // kind reads as an empty slot.
  return currentBlueprint ? dynamic_cast<Edit::Tamble*>(currentBlueprint->GetResource<Play::Tamble>()) : nullptr;
}

Edit::Behavior* EditBlueprintTab::CurrentBehavior() const {
  return currentBlueprint ? dynamic_cast<Edit::Behavior*>(currentBlueprint->GetResource<Play::Behavior>()) : nullptr;
}

void EditBlueprintTab::OnInit() {
  UIObject::OnInit();
  if (!groupShelf || !scriptVariableShelf) Debug::LogError(Where() + ": A shelf was missing, please assign it.");
  if (!currentTambleImage || !currentBehaviourText || !resourceNameText || !saveButton) {
    Debug::LogError(Where() + ": A variable wasn't assigned, please assignt it.");
  }
}

void EditBlueprintTab::OnInitPage() {
  UIObject::OnInitPage();
  if (ButtonInterface* button = saveButton.Get()) {
    const Platform::Engine::Handle<EditBlueprintTab> self(this);
    button->SetOnClick([self] {
      if (self) self->SaveChanges();
    });
  }
}

void EditBlueprintTab::OnEnter() {
  UIObject::OnEnter();
  if (!currentBlueprint) {
    Debug::LogError(Where() + ": A blueprint wasn't assigned before moving here, please make sure that happens.");
    return;
  }
  if (Platform::UI::Label* text = resourceNameText.Get()) text->SetText(currentBlueprint->GetDisplayName());
  ShowTamble(CurrentTamble());
  ShowBehavior(CurrentBehavior());
  GroupShelf* shelf = groupShelf.Get();
  const Play::Project* project = currentBlueprint->GetProject();
  if (!shelf || !project) return;
  shelf->SetShelfName(shelfTitle);
  shelf->ClearShelf();
  // Editable is added to the blueprint's own bits, so a blueprint tagged with two other bits asks
  // for cards carrying those two and Editable.
  const TAG mask = static_cast<TAG>(static_cast<std::int32_t>(currentBlueprint->GetTag()) |
                                    static_cast<std::int32_t>(TAG::Editable));
  shelf->AddShelf(GroupOf<Edit::Tamble>(*project, tamblesGroupName, mask));
  shelf->AddShelf(GroupOf<Edit::Behavior>(*project, behaviourGroupName, mask));
  shelf->UseGroups(true);
  shelf->DrawGraphics();
  const Platform::Engine::Handle<EditBlueprintTab> self(this);
  const Shelf::ShelfContentAction attach = [self](const std::shared_ptr<Shelf::BaseContent>& item) {
    if (self) self->AttachResource(item);
  };
  shelf->SetPointerUp(attach);
  shelf->SetEndDrag(attach);
}

void EditBlueprintTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (GroupShelf* shelf = groupShelf.Get()) shelf->SetActive(false);
  ValidateChanges();
  if (currentBlueprint) currentBlueprint->OnChange();
}

// The blueprint already holds the swapped resources, so keeping them only moves the point of
// comparison; the start pair stays as it was.
void EditBlueprintTab::SaveChanges() {
  lastSaveTamble = CurrentTamble();
  lastSaveBehavior = CurrentBehavior();
}

// Goes back to the start pair, not to the last save: with A at the start, B saved and C attached
// later, the slot gets A again. The last-save pair is then read from the blueprint, because
// Restore may have left a slot empty.
void EditBlueprintTab::RevertChanges() {
  if (!currentBlueprint) return;
  Restore(startTamble, typeid(Edit::Tamble));
  Restore(startBehavior, typeid(Edit::Behavior));
  lastSaveTamble = CurrentTamble();
  lastSaveBehavior = CurrentBehavior();
  ShowTamble(lastSaveTamble);
  ShowBehavior(lastSaveBehavior);
}

void EditBlueprintTab::Restore(Play::Resource* resource, const std::type_info& slot) {
  // A start resource removed from the project meanwhile is gone: its slot
  // stays empty rather than holding a resource that no longer exists.
  if (!Holds(currentBlueprint->GetProject(), resource)) resource = nullptr;
  currentBlueprint->SetResource(resource, slot);
}

void EditBlueprintTab::ValidateChanges() {
  if (!currentBlueprint) return;
  // Pointers are compared, so swapping a resource away and back again counts as no change and asks
  // nothing.
  if (CurrentTamble() == lastSaveTamble && CurrentBehavior() == lastSaveBehavior) return;
  ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(confirmTemplate);
  if (!dialog) {
    // Without the dialog nothing can be asked: the swaps are not kept.
    RevertChanges();
    return;
  }
  const Platform::Engine::Handle<EditBlueprintTab> self(this);
  dialog->Set(
      unsavedText,
      [self] {
        if (self) self->SaveChanges();
      },
      [self] {
        if (self) self->RevertChanges();
      });
}

void EditBlueprintTab::AttachResource(const std::shared_ptr<Shelf::BaseContent>& item) {
  Play::Resource* resource = ProjectResourceView::Of(item.get());
  if (!currentBlueprint || !resource) return;
  // SetResource may refuse the resource; the picture or text changes only once it has accepted, so
  // the page keeps showing what the blueprint holds.
  if (!currentBlueprint->SetResource(resource, typeid(*resource))) return;
  if (typeid(*resource) == typeid(Edit::Tamble)) ShowTamble(static_cast<Edit::Tamble*>(resource));
  if (typeid(*resource) == typeid(Edit::Behavior)) ShowBehavior(static_cast<Edit::Behavior*>(resource));
}

void EditBlueprintTab::ShowTamble(const Edit::Tamble* tamble) {
  Platform::UI::Image* image = currentTambleImage.Get();
  if (!image) return;
  image->SetSprite(tamble ? Utility::Editor::TambleToSprite(*tamble) : nullptr);
  image->SetPreserveAspect(true);
}

void EditBlueprintTab::ShowBehavior(const Edit::Behavior* behavior) {
  if (Platform::UI::Label* text = currentBehaviourText.Get()) text->SetText(behavior ? behavior->GetDisplayName() : "");
}

}  // namespace TambleEngine::GraphicalInterface::Editor
