/*
 * Shows the project's behaviours as cards and keeps the one picked until Get hands it out. OnEnter
 * builds the cards and clears the earlier pick, a pointer-up on a card goes to SelectBehavior, and
 * the next UpdateCall brings the button and description into line. The tag and the excluded list
 * are read only in OnEnter, so both must be set before the page is entered.
 */
#include "editor/tabs/SelectExistingBehaviour.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editor/tabs/ProjectResourceView.h"
#include "editor/workspace/EditorManager.h"
#include "foundation/Debug.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface::Editor {

Play::Resource* SelectExistingBehaviour::Get() const {
  // The null is logged but still returned, so callers have to check the result.
  if (!currentBehavior) Debug::LogError(GetSceneObject().Name() + " tried calling Get, but its value was null.");
  return currentBehavior;
}

void SelectExistingBehaviour::OnInit() {
  UIObject::OnInit();
  const Platform::Engine::Handle<SelectExistingBehaviour> self(this);
  if (ButtonInterface* button = confirmButton.Get()) {
    button->SetOnClick([self] {
      // The pick is tested again here because the button's active state catches up only in
      // UpdateCall and can lag behind a cleared pick.
      if (self && self->currentBehavior) self->ReportBack(true);
    });
  }
}

void SelectExistingBehaviour::OnEnter() {
  UIObject::OnEnter();
  // Cards made directly: behaviours carry every tag bit, the development-only
  // one included, which the shelves' resource lists leave out.
  Shelf::ContentList listed;
  if (const Edit::Project* project = EditorManager::EditingProject()) {
    for (Play::Behavior* resource : project->GetAllResources<Play::Behavior>()) {
      auto* behaviour = dynamic_cast<Edit::Behavior*>(resource);
      // Excluded behaviours are matched by address, not by name.
      if (!behaviour || std::find(excluded.begin(), excluded.end(), behaviour) != excluded.end()) continue;
      if (!Shelf::TagContains(static_cast<std::int32_t>(behaviour->GetTag()), static_cast<std::int32_t>(currentTag))) {
        continue;
      }
      listed.push_back(std::make_shared<Shelf::ResourceContent>(std::make_shared<ProjectResourceView>(*behaviour)));
    }
  }
  if (listed.empty()) Debug::Log(std::string(className) + " didn't find any existing behaviours.");
  // The reset comes before the return for a missing shelf, so a pick from an earlier visit can't
  // be confirmed on this one.
  currentBehavior = nullptr;
  if (Platform::UI::Label* text = textBehaviorDescription.Get()) text->SetText("");
  updated = false;
  ClickShelf* shelf = resourceShelf.Get();
  if (!shelf) return;
  const Platform::Engine::Handle<SelectExistingBehaviour> self(this);
  shelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& item) {
    if (self) self->SelectBehavior(item);
  });
  shelf->SetActive(true);
  shelf->SetBaseContentList(std::move(listed), shelfName);
}

void SelectExistingBehaviour::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (ClickShelf* shelf = resourceShelf.Get()) shelf->SetActive(false);
}

void SelectExistingBehaviour::SelectBehavior(const std::shared_ptr<Shelf::BaseContent>& item) {
  auto* behaviour = dynamic_cast<Edit::Behavior*>(ProjectResourceView::Of(item.get()));
  // An item that yields no behaviour leaves the earlier pick standing.
  if (!behaviour) return;
  currentBehavior = behaviour;
  updated = false;
}

void SelectExistingBehaviour::UpdateCall() {
  UIObject::UpdateCall();
  // The flag spares the controls a rewrite on every call; whatever changes the pick must set it to
  // false.
  if (updated) return;
  if (ButtonInterface* button = confirmButton.Get()) button->SetActive(currentBehavior != nullptr);
  if (Platform::UI::Label* text = textBehaviorDescription.Get()) {
    text->SetText(currentBehavior
                      ? "DESCRIPTION: " + currentBehavior->GetDisplayName() + "\n" + currentBehavior->GetDescription()
                      : std::string());
  }
  updated = true;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
