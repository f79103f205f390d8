// The list of the project's behaviours that a new behaviour may be copied
// from: the picked one's description shows below, and the confirm button
// only once one is picked. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "level/TagItem.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class SelectExistingBehaviour : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::SelectExistingBehaviour>();
  static constexpr const char* shelfName = "Nameless";

  void Set(Play::TagItem::TAG tag) { currentTag = tag; }
  Play::Resource* Get() const;
  void SelectBehavior(const std::shared_ptr<Shelf::BaseContent>& item);
  void UpdateCall() override;

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<Platform::UI::Label> textBehaviorDescription;
  Platform::Engine::Handle<ClickShelf> resourceShelf;
  // Behaviours not offered as models: those the creation itself is making.
  std::vector<const Play::Resource*> excluded;

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  Play::TagItem::TAG currentTag = Play::TagItem::TAG::ALL;
  Play::Resource* currentBehavior = nullptr;
  bool updated = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
