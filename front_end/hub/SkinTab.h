// The shop's skin sub-tab: the character's skins in three categories,
// "Head" 0, "Torso" 1 and "Trail" 2, on a category shelf; an item chosen
// is tried on the avatar preview, "Trail" walks the preview left with its
// trail, and equipping cheers. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "front_end/hub/SubTab.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"

namespace TambleEngine::GraphicalInterface::Shop {

class SkinTab final : public SubTab {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shop::SkinTab>();
  static constexpr const char* headTag = "Head";
  static constexpr const char* torsoTag = "Torso";
  static constexpr const char* trailTag = "Trail";
  static inline const std::vector<std::string> categoryTags{headTag, torsoTag, trailTag};

  // The page objects and picture of one category.
  struct CategoryGraphic {
    std::string name;
    std::shared_ptr<Platform::Render::Texture> categoryTexture;
    std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> graphics;
    std::vector<CategoryGraphic*> AllGraphics;
    void DisplayGraphics(bool display);
    void HideAll();
  };

  SkinTab() { tabType = TabType::Skin; }

  std::optional<std::pair<std::string, int>> subTag;
  std::map<std::string, CategoryGraphic> categoryGraphicDict;
  Platform::Engine::Handle<Platform::UI::RawImage> skinImageRender;
  std::optional<std::string> categoryInterfacePrefab;
  // The tile template of the skin entries; none uses the shelf's card.
  std::optional<std::string> itemButtonPrefab;

  int CategoryIndex() const override;
  std::string FetchTag() const override;
  void DrawShelves(ClickShelf* items, ClickShelf* categories) override;
  void DrawItemShelf(ClickShelf& shelf) override;
  void DrawCategoryShelf(ClickShelf& shelf) override;
  void OnSelectItem(const std::shared_ptr<Shelf::BaseContent>& entry) override;
  void OnSelectCategory(const std::shared_ptr<Shelf::BaseContent>& entry) override;
  void OnEquipped() override;
  void OnDisplay() override;
  void OnHide() override;
  void OnPromptSelectionChange(ClickShelf* items, ClickShelf* categories, bool hasPrompt, bool throwException) override;

  void SetSubTag(const std::string& tag);
  // None, logged, for a category without a configured graphic.
  CategoryGraphic* GetCategoryGraphic(const std::string& key);

private:
  const std::pair<std::string, int>& SubTagOrHead();
};

}  // namespace TambleEngine::GraphicalInterface::Shop
