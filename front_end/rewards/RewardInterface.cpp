/*
 * Fills a reward tile from an item and an amount, and stretches it over a given rectangle. The Set
 * overloads choose picture and text, SetNull blanks them, and each widget is optional: a missing
 * one is skipped.
 */
#include "front_end/rewards/RewardInterface.h"

#include "shell/input/CanvasEventCaller.h"
#include "shell/input/UIEventListener.h"

namespace TambleEngine::GraphicalInterface {

void RewardInterface::Set(const std::shared_ptr<Items::InventoryItem>& shown, int amount, bool useBigTexture,
                          const std::string& title) {
  item = shown;
  if (visualImage) {
    // A null item leaves the old texture in place, yet the image is switched on, so the overload
    // below can show an override texture without any item.
    if (item) visualImage->SetTexture(useBigTexture ? item->DisplayTexture() : item->SmallDisplayTexture());
    visualImage->GetSceneObject().SetActive(true);
  }
  TitleText(title);
  // An amount of 3 gives "3"; 1, 0 or less gives the item's name, or nothing when names are
  // disallowed.
  if (amount >= 2)
    InfoText(std::to_string(amount));
  else
    InfoText(disallowDisplayItemName || !item ? "" : item->itemName);
}

void RewardInterface::Set(const std::shared_ptr<Platform::Render::Texture>& overrideTexture,
                          const std::shared_ptr<Items::InventoryItem>& shown, int amount, const std::string& title) {
  Set(shown, amount, true, title);
  // Runs after the other Set so that it replaces the item's large picture; a null override keeps
  // that picture.
  if (visualImage && overrideTexture) visualImage->SetTexture(overrideTexture);
}

void RewardInterface::SetNull() {
  item.reset();
  if (visualImage) visualImage->GetSceneObject().SetActive(false);
  TitleText("");
  InfoText("");
}

void RewardInterface::RewardBackground(std::shared_ptr<const Platform::UI::Sprite> sprite) {
  if (rewardBackgroundImage) rewardBackgroundImage->SetSprite(std::move(sprite));
}

void RewardInterface::RewardBackgroundColor(Platform::UI::Color color) {
  if (rewardBackgroundImage) rewardBackgroundImage->SetColor(color);
}

void RewardInterface::TitleText(const std::string& text) {
  if (titleText) titleText->SetText(text);
}

void RewardInterface::InfoText(const std::string& text) {
  if (infoText) infoText->SetText(text);
}

void RewardInterface::SetFollowTransform(Platform::UI::RectTransform& rect, CanvasEventCaller& caller) {
  // The parent comes first because the anchors are measured against it. Anchors from 0 to 1 with
  // zero offsets pin every edge to the parent's.
  GetSceneObject().SetParent(&rect.GetSceneObject());
  caller.AddListener(UIEventListener::AssignUIEventListener(GetSceneObject(), caller), true);
  Platform::UI::RectTransform& own = Platform::UI::RectTransform::Of(GetSceneObject());
  own.SetLocalScale({1.0f, 1.0f, 1.0f});
  own.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  own.SetOffsetMin({0.0f, 0.0f});
  own.SetOffsetMax({0.0f, 0.0f});
}

}  // namespace TambleEngine::GraphicalInterface
