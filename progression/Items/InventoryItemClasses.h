// The concrete inventory items. Each is an authored asset of the item asset
// store; the class decides what owning it means and whether it stacks.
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
};

class StandardAssetItem final : public AssetItem {
public:
  bool Stackable() const override { return false; }
};

class AvatarItem final : public InventoryItem {
public:
  bool Stackable() const override { return false; }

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
  bool Stackable() const override { return false; }
  Texture visual;
};

class BundleItem final : public InventoryItem {
public:
  bool Stackable() const override { return false; }
};

class CurrencyAchievementDailyItem final : public InventoryItem {
public:
  bool Stackable() const override { return false; }
};

class CurrencyAchievementPermanentItem final : public InventoryItem {
public:
  bool Stackable() const override { return false; }
};

class BaseCurrencyItem : public InventoryItem {
public:
  bool Stackable() const override { return true; }
  Texture visual;
};

class CurrencyRegularFreeItem final : public BaseCurrencyItem {};
class CurrencyRegularPremiumItem final : public BaseCurrencyItem {};
// Counted resources such as the player's project slots.
class CurrencySpecialItem final : public BaseCurrencyItem {};

// Grants the player's progress flags (the values of User::Progress).
class MetaProgressBaseItem final : public InventoryItem {
public:
  bool Stackable() const override { return false; }
  std::vector<std::int32_t> progress;
};

class SkinRacingChassisItem final : public InventoryItem {
public:
  bool Stackable() const override { return false; }
};

// One sprite per renderer of the body part it dresses.
class SkinItem : public InventoryItem {
public:
  std::vector<std::shared_ptr<Platform::UI::Sprite>> sprites;
};

class SkinPlatformFaceItem final : public SkinItem {
public:
  bool Stackable() const override { return false; }
};
class SkinPlatformHeadItem final : public SkinItem {
public:
  bool Stackable() const override { return false; }
};
class SkinPlatformTorsoItem final : public SkinItem {
public:
  bool Stackable() const override { return false; }
};
class SkinPlatformTrailItem final : public SkinItem {
public:
  bool Stackable() const override { return false; }
};

class ThemeItem : public InventoryItem {
public:
  // The values of the play screen's ThemeManager::ThemeType, which this
  // layer cannot name.
  enum class ThemeType { NONE = 0, NORMAL = 1, RAIN = 2, NIGHT = 3, DAY = 4 };
  ThemeType themeType = ThemeType::NONE;
};

class PlatformerTheme final : public ThemeItem {
public:
  bool Stackable() const override { return false; }
};

}  // namespace TambleEngine::Items
