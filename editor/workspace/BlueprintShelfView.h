// A blueprint of the editing project as a shelf card sees it: its name and
// the name shown to the player, tag, picture and points cost. The card keeps the blueprint by reference; the editing
// page asks whether it still belongs to the project before placing it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "widgets/ShelfItems.h"

namespace TambleEngine::Play {
class Blueprint;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class BlueprintShelfView final : public Shelf::ResourceView {
public:
  explicit BlueprintShelfView(Play::Blueprint& blueprint);
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return displayName; }
  std::int32_t GetTag() const override { return tag; }
  int SortPrioIndex() const override { return 0; }
  std::shared_ptr<Platform::Render::Texture> Visual() const override;
  std::optional<float> AssetValue() const override;
  // The blueprint while the editing project still holds it, else none.
  Play::Blueprint* Blueprint() const;
  // The blueprint of a shelf item of such a view, else none.
  static Play::Blueprint* Of(const Shelf::BaseContent* item);

private:
  Play::Blueprint* blueprint;
  std::string name;
  std::string displayName;
  std::int32_t tag;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
