/*
 * Backs a shelf card with copies of a blueprint's name, display name and tag, taken at
 * construction, so these stay readable after the blueprint has left the project. Picture, points
 * cost and Of go through Blueprint(), which looks the blueprint up on each call.
 */
#include "editor/workspace/BlueprintShelfView.h"

#include <algorithm>

#include "editing/Project.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/ResourceCardFacts.h"
#include "level/Blueprint.h"

namespace TambleEngine::GraphicalInterface::Editor {

BlueprintShelfView::BlueprintShelfView(Play::Blueprint& initialBlueprint)
    : blueprint(&initialBlueprint),
      name(initialBlueprint.GetName()),
      displayName(initialBlueprint.GetDisplayName()),
      tag(static_cast<std::int32_t>(initialBlueprint.GetTag())) {}

Play::Blueprint* BlueprintShelfView::Blueprint() const {
  const Edit::Project* project = EditorManager::EditingProject();
  if (!project) return nullptr;
  const auto resources = project->GetAllResources();
  // The stored pointer is only compared, never followed, until the project's list confirms it. A
  // removed blueprint, or no open project, gives null.
  return std::find(resources.begin(), resources.end(), blueprint) != resources.end() ? blueprint : nullptr;
}

std::shared_ptr<Platform::Render::Texture> BlueprintShelfView::Visual() const {
  return ResourceCardFacts::Picture(Blueprint());
}

std::optional<float> BlueprintShelfView::AssetValue() const { return ResourceCardFacts::PointsCost(Blueprint()); }

Play::Blueprint* BlueprintShelfView::Of(const Shelf::BaseContent* item) {
  const auto* card = dynamic_cast<const Shelf::ResourceContent*>(item);
  // Items of other kinds, and null, fall through the casts to null.
  const auto* view = card ? dynamic_cast<const BlueprintShelfView*>(&card->Resource()) : nullptr;
  return view ? view->Blueprint() : nullptr;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
