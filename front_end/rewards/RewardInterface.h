// One reward as a tile: the item's picture, a title, and its amount (two or
// more) or its name. Used on the daily-level, daily-login, story, contest
// and mailbox screens. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "progression/Items/InventoryItem.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

class RewardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RewardInterface>();
  std::string ClassName() const override { return className; }

  void Set(const std::shared_ptr<Items::InventoryItem>& shown, int amount, bool useBigTexture,
           const std::string& title);
  // With the large picture, then the override texture in its place.
  void Set(const std::shared_ptr<Platform::Render::Texture>& overrideTexture,
           const std::shared_ptr<Items::InventoryItem>& shown, int amount, const std::string& title);
  void SetNull();
  void RewardBackground(std::shared_ptr<const Platform::UI::Sprite> sprite);
  void RewardBackgroundColor(Platform::UI::Color color);
  void TitleText(const std::string& text);
  void InfoText(const std::string& text);
  const std::shared_ptr<Items::InventoryItem>& Item() const { return item; }
  // Fills the rectangle: moved under it, its input heard through the caller.
  void SetFollowTransform(Platform::UI::RectTransform& rect, CanvasEventCaller& caller);

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RawImage> visualImage;
  Platform::Engine::Handle<Platform::UI::Image> rewardBackgroundImage;
  Platform::Engine::Handle<Platform::UI::Label> titleText;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  bool disallowDisplayItemName = false;

private:
  std::shared_ptr<Items::InventoryItem> item;
};

}  // namespace TambleEngine::GraphicalInterface
