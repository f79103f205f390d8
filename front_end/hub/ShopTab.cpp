/*
 * Runs one visit to the shop, from entering to leaving. Entering prepares both sub-tabs, wires the
 * buttons and opens the start tab; a sub-tab then draws into the shared shelves and reports back
 * through two callbacks, one for the selected item and one for the drawn category. The selection
 * decides what the equip button says, and a click reads that selection again from SubTab, either
 * to equip the item or to open the purchase dialog. The current tab, the selection and the prompt
 * come from static functions of SubTab, not from fields of the page.
 */
#include "front_end/hub/ShopTab.h"

#include "foundation/Debug.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/PurchaseConfirmScreen.h"
#include "front_end/rewards/RewardPingManager.h"
#include "online/Analytics.h"
#include "online/UserManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/AudioManager.h"
#include "progression/Currency/CurrencyManager.h"

namespace TambleEngine::GraphicalInterface::Shop {
namespace {

// Must equal the keyword that BuildShopPage registers for the badge on both tab buttons.
constexpr const char* newRewardKey = "NEWREWARD";

// Handles whose object is gone are skipped. Switching off first gives an object that is already
// active a fresh activation.
void Restart(const std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>>& objects) {
  for (const auto& object : objects) {
    if (auto* live = object.Get()) {
      live->SetActive(false);
      live->SetActive(true);
    }
  }
}

}  // namespace

void ShopTab::OnInit() {
  UIObject::OnInit();
  if (!closeButton || !skinSelectionTabButton || !avatarSelectionTabButton)
    Debug::LogError(std::string(className) + ".OnInit: Button(s) is not assigned.");
  // Overwrites an earlier Set, so a caller picks the opening tab after OnInit and before OnEnter.
  startTab = defaultStartTab;
}

void ShopTab::OnEnter() {
  UIObject::OnEnter();
  if (SkinTab* skins = skinTab.Get()) skins->Init();
  if (AvatarTab* avatars = avatarTab.Get()) avatars->Init();
  // No drawn category matches these values, so the first one of a visit plays its effects even if
  // it was also the last one drawn before.
  lastCategoryDrawIndex = -1;
  lastCategoryDrawTab = nullptr;
  nrBoughtItems = 0;
  nrEquippedItems = 0;
  // The callbacks hold a handle and test it, so a click that arrives after the page is gone does
  // nothing.
  const Platform::Engine::Handle<ShopTab> self(this);
  if (auto* button = skinSelectionTabButton.Get())
    button->SetOnClick([self] {
      if (self) self->OnClickSkinTab();
    });
  if (auto* button = avatarSelectionTabButton.Get())
    button->SetOnClick([self] {
      if (self) self->OnClickAvatarTab();
    });
  if (auto* button = equipButton.Get())
    button->SetOnClick([self] {
      if (self) self->OnClickEquip();
    });
  if (auto* button = closeButton.Get())
    button->SetOnClick([self] {
      if (self) self->OnClickClose();
    });
  CurrencyManager::SetVisible(true, true, true);
  if (startTab == TabType::Skin) OnClickSkinTab();
  if (startTab == TabType::Avatar) OnClickAvatarTab();
  MainMenu::MenuChangeEvent::Send(
      MainMenu::MenuChangeEvent::changedTo, "ShopTab",
      {{"had_notification", RewardPingManager::HasNewAvatar() || RewardPingManager::HasNewSkin()}});
}

void ShopTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  // A tab chosen with Set lasts for one visit.
  startTab = defaultStartTab;
  Analytics::CustomEvent("store_finished", {{"nr_bought", nrBoughtItems}, {"nr_Equipped", nrEquippedItems}});
  if (SkinTab* skins = skinTab.Get()) skins->UnInit();
  if (AvatarTab* avatars = avatarTab.Get()) avatars->UnInit();
  RewardPingManager::ClearNewRewards(nullptr);
}

void ShopTab::OnClickSkinTab() {
  // Hidden before the tab is displayed, so that a selection reported during Display can show the
  // button again through OnSelectedItemChanged.
  if (auto* button = equipButton.Get()) button->SetActive(false);
  if (SkinTab* skins = skinTab.Get()) SetCurrentTab(*skins);
}

void ShopTab::OnClickAvatarTab() {
  if (auto* button = equipButton.Get()) button->SetActive(false);
  if (AvatarTab* avatars = avatarTab.Get()) SetCurrentTab(*avatars);
}

void ShopTab::OnClickClose() { ReportBack(State::SUCCESS); }

void ShopTab::SetCurrentTab(SubTab& tab) {
  const Platform::Engine::Handle<ShopTab> self(this);
  tab.Display(
      itemShelf.Get(), categoryShelf.Get(),
      [self](const SubTab::SelectedItemData& selected) {
        if (self) self->OnSelectedItemChanged(selected);
      },
      [self](SubTab& drawn, int index) {
        if (self) self->OnDrawCategory(drawn, index);
      });
  UpdateTabButtonIndication();
}

void ShopTab::UpdateTabButtonIndication() {
  const auto shops = Platform::Engine::World::FindComponents<ShopTab>(true);
  if (shops.empty()) {
    Debug::LogError(std::string(className) + ": Couldn't find UIObject when trying to update indications.");
    return;
  }
  const SubTab* current = CurrentTab();
  const auto& prompt = PromptSelect();
  for (ShopTab* shop : shops) {
    const SubTab* skins = shop->skinTab.Get();
    const SubTab* avatars = shop->avatarTab.Get();
    if (auto* button = shop->skinSelectionTabButton.Get()) {
      // The open tab gets no badge: with a new skin waiting, the skin button carries it while the
      // avatars are open and loses it once the skins are.
      button->SetCustomHighlightActive(RewardPingManager::HasNewSkin() && current != skins, newRewardKey, true);
      // Points the way to the prompted item's tab, and goes out when that tab is the current one.
      button->SetHightlightIndicate(current && prompt && current != skins && prompt->tabType == TabType::Skin, true);
    }
    if (auto* button = shop->avatarSelectionTabButton.Get()) {
      button->SetCustomHighlightActive(RewardPingManager::HasNewAvatar() && current != avatars, newRewardKey, true);
      button->SetHightlightIndicate(current && prompt && current != avatars && prompt->tabType == TabType::Avatar,
                                    true);
    }
  }
}

// Three outcomes for the button: not owned shows "Buy", owned but not equipped shows "Equip",
// owned and equipped hides it. Without an item both texts are emptied.
void ShopTab::OnSelectedItemChanged(const SubTab::SelectedItemData& selected) {
  if (auto* name = itemNameText.Get()) name->SetText(selected.Item ? selected.Item->itemName : std::string());
  if (auto* description = itemDescriptionText.Get())
    description->SetText(selected.Item ? selected.Item->itemDescription : std::string());
  ButtonInterface* button = equipButton.Get();
  if (!button) return;
  if (!selected.Owned) {
    button->SetActive(true);
    button->SetHightlightIndicate(false, true);
    button->SetText("Buy");
  } else {
    button->SetActive(!selected.Equipped);
    const auto& prompt = PromptSelect();
    const SubTab* current = CurrentTab();
    // The prompt names its item by tab type and item name, so both have to match.
    button->SetHightlightIndicate(prompt && current && current->GetTabType() == prompt->tabType && selected.Item &&
                                      selected.Item->itemName == prompt->itemName,
                                  true);
    button->SetText("Equip");
  }
  // The two conditions are opposites, so one look goes on as the other goes off.
  button->SetCustomHighlightActive(selected.Owned, "EQUIP", false);
  button->SetCustomHighlightActive(!selected.Owned, "BUY", false);
}

// Serves a direct click on an owned item as well as a confirmed purchase. Without a selected item
// or a user it returns before anything is counted or played.
void ShopTab::Equip() {
  const auto& selected = SubTab::Selected();
  auto* user = Network::UserManager::User.get();
  if (!selected || !selected->Item || !user) return;
  user->EquipItem(selected->Item->key, selected->Tag);
  if (auto* button = equipButton.Get()) button->SetActive(false);
  selected->UpdateData();
  if (SubTab* tab = CurrentTab()) tab->OnEquipped();
  ++nrEquippedItems;
  PlayEquipEffects();
}

void ShopTab::OnClickEquip() {
  const auto selected = SubTab::Selected();
  if (!selected || !selected->Item) return;
  if (selected->Owned) {
    Equip();
    return;
  }
  PurchaseConfirmScreen* dialog = PurchaseConfirmScreen::CreateConfirmScreen(
      PurchaseConfirmScreen::templateName,
      equipButton ? std::make_shared<UXData>(&Platform::UI::RectTransform::Of(equipButton->GetSceneObject()))
                  : nullptr);
  if (!dialog) return;
  const Platform::Engine::Handle<ShopTab> self(this);
  // The purchase is counted in the confirm callback, so a cancelled dialog leaves the counter
  // alone. Equip then counts as well: buying one item and later equipping an owned one reports 1
  // bought and 2 equipped.
  dialog->Set(
      selected->Item, purchaseText,
      [self] {
        if (!self) return;
        ++self->nrBoughtItems;
        self->Equip();
      },
      equipButton ? std::make_shared<UXData>(&Platform::UI::RectTransform::Of(equipButton->GetSceneObject()))
                  : nullptr);
}

void ShopTab::OnDrawCategory(SubTab& tab, int categoryIndex) {
  // Redrawing the same category of the same tab stays quiet; the same index on the other tab
  // counts as a change.
  if (lastCategoryDrawTab.Get() != &tab || lastCategoryDrawIndex != categoryIndex) PlayDrawCategoryEffects();
  lastCategoryDrawTab = &tab;
  lastCategoryDrawIndex = categoryIndex;
}

void ShopTab::PlayDrawCategoryEffects() {
  Restart(onDrawCategoryIndications);
  ShakeScreen(1.0f, 1.0f);
  if (ClickShelf* shelf = itemShelf.Get()) shelf->AnimateAll(animateBetweenEntries);
}

void ShopTab::PlayEquipEffects() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(equipSound, AudioManager::AudioType::Menu, -1, false);
  Restart(onEquipPSArray);
  ShakeScreen(1.0f, 1.0f);
}

}  // namespace TambleEngine::GraphicalInterface::Shop
