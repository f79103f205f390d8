// The shelves' services as the whole game gives them: the editor's tag
// colours for the card borders, the standard assets' locks with their
// texts, the edited project's blueprints, the player's published levels
// (the online front door's list) and the catalog's inventory items. The
// bubble is the shelves' own. The program installs it at start-up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/Project.h"
#include "editor/workspace/BlueprintShelfView.h"
#include "editor/workspace/EditorManager.h"
#include "front_end/hub/ShopItemView.h"
#include "level/Blueprint.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItem.h"
#include "progression/LockedAssetManager.h"
#include "shell/services/OnlineFrontDoor.h"
#include "widgets/ShelfServices.h"

namespace TambleEngine::GraphicalInterface {

class GameShelfServices final : public ShelfServices {
public:
  Platform::UI::Color GetTagColor(std::int32_t tag) const override {
    return Editor::EditorManager::GetTagColor(static_cast<Editor::EditorManager::TAG>(tag));
  }
  bool IsLocked(const std::string& assetName) const override { return LockedAssetManager::IsLocked(assetName); }
  std::optional<std::string> GetLockedInformation(const std::string& assetName) const override {
    const LockedAssetManager::Lock* lock = LockedAssetManager::GetLockedInformation(assetName);
    if (!lock) return std::nullopt;
    return lock->Information();
  }
  std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(
      std::int32_t selectionType) const override {
    std::vector<std::shared_ptr<const Shelf::ResourceView>> views;
    Edit::Project* project = Editor::EditorManager::EditingProject();
    if (!project) return views;
    for (Play::Blueprint* blueprint : project->GetAllResources<Play::Blueprint>()) {
      const auto type = static_cast<std::int32_t>(blueprint->GetSelectionType());
      if (type != 0 && (type & selectionType) == type) {
        views.push_back(std::make_shared<Editor::BlueprintShelfView>(*blueprint));
      }
    }
    return views;
  }
  std::vector<std::string> GetLevelReferenceNameList() const override {
    return OnlineFrontDoor::Current().GetLevelReferenceNameList();
  }
  std::shared_ptr<const InventoryItemView> GetInventoryItemByKey(const std::string& key) const override {
    auto item = std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
    if (!item) return nullptr;
    return std::make_shared<Shop::ShopItemView>(std::move(item));
  }
};

}  // namespace TambleEngine::GraphicalInterface
