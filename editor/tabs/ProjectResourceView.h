// A resource of the editing project as the resource pages' cards see it: its
// names and tag read live, so a rename shows at once, its picture and its
// points cost.
#pragma once

#include <cstdint>
#include <string>

#include "editor/workspace/ResourceCardFacts.h"
#include "level/Resource.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectResourceView final : public Shelf::ResourceView {
public:
  explicit ProjectResourceView(Play::Resource& initialResource) : resource(&initialResource) {}
  const std::string& GetName() const override { return resource->GetName(); }
  const std::string& GetDisplayName() const override { return resource->GetDisplayName(); }
  std::int32_t GetTag() const override { return static_cast<std::int32_t>(resource->GetTag()); }
  int SortPrioIndex() const override { return resource->SortPrioIndex(); }
  std::shared_ptr<Platform::Render::Texture> Visual() const override { return ResourceCardFacts::Picture(resource); }
  std::optional<float> AssetValue() const override { return ResourceCardFacts::PointsCost(resource); }
  Play::Resource* Resource() const { return resource; }
  // The resource of a card of such a view, else none.
  static Play::Resource* Of(const Shelf::BaseContent* item) {
    const auto* content = dynamic_cast<const Shelf::ResourceContent*>(item);
    const auto* view = content ? dynamic_cast<const ProjectResourceView*>(&content->Resource()) : nullptr;
    return view ? view->Resource() : nullptr;
  }

private:
  Play::Resource* resource;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
