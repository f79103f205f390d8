// What the shelves need of the editor, the lock table, the speech bubbles,
// the player and the catalog: the editor's colour for a resource's tag, the
// locked assets with the text shown about each lock, the bubble that a
// locked card speaks through, the blueprints of the project being edited,
// the player's published levels and the catalog's inventory items. The
// upper layers install their own; until then nothing is locked, every border
// is white and the bubble is the speech bubble.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Color.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface {

class ShelfServices {
public:
  enum class BubblePosition { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3 };
  enum class BubbleType { DEFAULT = 0, RESOURCE = 1 };

  virtual ~ShelfServices() = default;

  // EditorManager::GetTagColor.
  virtual Platform::UI::Color GetTagColor(std::int32_t tag) const = 0;
  // LockedAssetManager::IsLocked.
  virtual bool IsLocked(const std::string& assetName) const = 0;
  // The lock's Information text; none when the asset is not locked.
  virtual std::optional<std::string> GetLockedInformation(const std::string& assetName) const = 0;
  // TextBubbleInterface::DisplayDialog with one text, spoken by the
  // dialogue character of that key, at the bottom corner on the side asked
  // for; by default the speech bubble itself.
  virtual void DisplayDialog(const std::string& text, const std::string& characterKey, BubblePosition position,
                             std::shared_ptr<Platform::Render::Texture> picture, BubbleType type);
  // The edited project's blueprints whose selection type is set and lies
  // within the given one, in the project's order.
  virtual std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(
      std::int32_t selectionType) const = 0;

  // User::GetLevelReferenceNameList: the reference names of the player's
  // published levels; none before the online layer installs its own.
  virtual std::vector<std::string> GetLevelReferenceNameList() const { return {}; }
  // The catalog's item of that key when it is an inventory item; none otherwise.
  virtual std::shared_ptr<const InventoryItemView> GetInventoryItemByKey(const std::string&) const { return nullptr; }

  static ShelfServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<ShelfServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
