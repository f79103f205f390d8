// The shop page: two sub-tabs (avatars and skins) that fill its item and
// category shelves, the selected item's name and description, and one
// button that reads "Buy" or "Equip". Buying goes through the purchase
// dialog and the bought item is equipped at once; leaving reports how many
// items were bought and equipped and clears every new-item badge. A
// tutorial's prompt selection marks the way to one named item. Main thread
// only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/hub/AvatarTab.h"
#include "front_end/hub/SkinTab.h"
#include "front_end/hub/SubTab.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"

namespace TambleEngine::GraphicalInterface::Shop {

class ShopTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shop::ShopTab>();
  static constexpr const char* purchaseText = "Would you like to buy this item?";
  static constexpr const char* equipSound = "Level_Collectible";
  static constexpr float animateBetweenEntries = 0.04f;
  using TabType = Shop::TabType;
  using PromptSelection = SubTab::PromptSelection;

  Platform::Engine::Handle<ButtonInterface> skinSelectionTabButton;
  Platform::Engine::Handle<ButtonInterface> avatarSelectionTabButton;
  Platform::Engine::Handle<ButtonInterface> closeButton;
  Platform::Engine::Handle<ButtonInterface> equipButton;
  TabType defaultStartTab = TabType::Skin;
  TabType startTab = TabType::Skin;
  Platform::Engine::Handle<ClickShelf> itemShelf;
  Platform::Engine::Handle<ClickShelf> categoryShelf;
  Platform::Engine::Handle<Platform::UI::Label> itemNameText;
  Platform::Engine::Handle<Platform::UI::Label> itemDescriptionText;
  Platform::Engine::Handle<AvatarTab> avatarTab;
  Platform::Engine::Handle<SkinTab> skinTab;
  int nrBoughtItems = 0;
  int nrEquippedItems = 0;
  // Restarted (off and on again) on equip and when a new category is drawn.
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> onEquipPSArray;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> onDrawCategoryIndications;
  int lastCategoryDrawIndex = -1;
  Platform::Engine::Handle<SubTab> lastCategoryDrawTab;

  void Set(TabType tab) { startTab = tab; }
  static const std::shared_ptr<PromptSelection>& PromptSelect() { return SubTab::PromptSelect(); }
  // None clears it.
  static void SetPromptSelect(std::shared_ptr<PromptSelection> prompt) { SubTab::SetPromptSelect(std::move(prompt)); }
  static SubTab* CurrentTab() { return SubTab::CurrentTab(); }
  static void UpdateTabButtonIndication();

  void OnClickSkinTab();
  void OnClickAvatarTab();
  void OnClickEquip();
  void OnClickClose();
  void OnSelectedItemChanged(const SubTab::SelectedItemData& selected);
  void OnDrawCategory(SubTab& tab, int categoryIndex);
  void SetCurrentTab(SubTab& tab);
  void PlayEquipEffects();
  void PlayDrawCategoryEffects();

  // The page hooks.
  void OnInit() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  void Equip();
};

}  // namespace TambleEngine::GraphicalInterface::Shop
