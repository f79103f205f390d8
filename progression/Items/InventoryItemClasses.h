// The concrete inventory items. Each is an authored asset of the item asset
// store; the class decides what owning it means. Only currencies stack.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::Items {

// Unlocks editor standard assets by name.
class AssetItem : public InventoryItem {
public:
  std::vector<std::string> assetNameArray;

protected:
  AssetItem() = default;
};

class StandardAssetItem final : public AssetItem {};

class AvatarItem final : public InventoryItem {
public:
  const Texture& GetTexture() const { return visual; }
  // A new picture drops the sprite made from the old one.
  void SetTexture(Texture texture) {
    visual = std::move(texture);
    sprite.reset();
  }
  // The whole picture, pivot in the middle, 100 pixels per unit; made on
  // first request, none without a picture.
  std::shared_ptr<Platform::UI::Sprite> Sprite();

private:
  Texture visual;
  std::shared_ptr<Platform::UI::Sprite> sprite;
};

class AvatarBorderItem final : public InventoryItem {
public:
  Texture visual;
};

class BundleItem final : public InventoryItem {};

class CurrencyAchievementDailyItem final : public InventoryItem {};

class CurrencyAchievementPermanentItem final : public InventoryItem {};

class BaseCurrencyItem : public InventoryItem {
public:
  bool Stackable() const override { return true; }
  Texture visual;

protected:
  BaseCurrencyItem() = default;
};

class CurrencyRegularFreeItem final : public BaseCurrencyItem {};
class CurrencyRegularPremiumItem final : public BaseCurrencyItem {};
// Counted resources such as the player's project slots.
class CurrencySpecialItem final : public BaseCurrencyItem {};

// Grants the player's progress flags (the values of User::Progress).
class MetaProgressBaseItem final : public InventoryItem {
public:
  std::vector<std::int32_t> progress;
};

class SkinRacingChassisItem final : public InventoryItem {};

// One sprite per renderer of the body part it dresses.
class SkinItem : public InventoryItem {
public:
  std::vector<std::shared_ptr<Platform::UI::Sprite>> sprites;

protected:
  SkinItem() = default;
};

class SkinPlatformFaceItem final : public SkinItem {};
class SkinPlatformHeadItem final : public SkinItem {};
class SkinPlatformTorsoItem final : public SkinItem {};
class SkinPlatformTrailItem final : public SkinItem {};

class ThemeItem : public InventoryItem {
public:
  // The values of the play screen's ThemeManager::ThemeType, which this
  // layer cannot name.
  enum class ThemeType { NONE = 0, NORMAL = 1, RAIN = 2, NIGHT = 3, DAY = 4 };
  ThemeType themeType = ThemeType::NONE;

protected:
  ThemeItem() = default;
};

class PlatformerTheme final : public ThemeItem {};

}  // namespace TambleEngine::Items
