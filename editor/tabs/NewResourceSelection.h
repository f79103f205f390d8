// The page where the player picks the blueprint that a new object is copied
// from: one group per editor category holding the project's blueprints whose
// selection type lies within one of the category's, empty groups included.
#pragma once

#include <memory>

#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/GroupShelf.h"
#include "foundation/TypeName.h"
#include "level/Resource.h"
#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {

class NewResource;

class NewResourceSelection : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::NewResourceSelection>();

  void InitShelf();
  void OnSelectedResource(const std::shared_ptr<Shelf::BaseContent>& item);
  void OnSelectedResourceType(const EditorCategories::ResourceType& category);

  // --- Authored data ---
  Platform::Engine::Handle<GroupShelf> resourceSelectionShelf;
  // The page that makes the copy; the scene's own when unset.
  Platform::Engine::Handle<NewResource> newResourcePage;

  // Whether the blueprint is listed under the category: a selection type
  // other than None whose bits all lie within one of the category's.
  static bool InCategory(const Play::Resource& blueprint, const EditorCategories::ResourceType& category);

protected:
  void OnInitPage() override;
  void OnEnter() override;

private:
  NewResource* Page();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
