// The shop's avatar sub-tab: the avatars (tag "Avatar") without categories,
// the big picture of the selected one, and the equipped avatar stored in
// the cloud user record as "avatarID" when the sub-tab is left after a new
// one was equipped (the cloud accepts only an avatar the player owns).
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "front_end/hub/SubTab.h"
#include "platform/ui/RawImage.h"

namespace TambleEngine::GraphicalInterface::Shop {

class AvatarTab final : public SubTab {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shop::AvatarTab>();
  static constexpr const char* avatarTag = "Avatar";
  static constexpr const char* avatarIDKey = "avatarID";

  AvatarTab() { tabType = TabType::Avatar; }

  Platform::Engine::Handle<Platform::UI::RawImage> avatarImage;
  // The tile template of the avatar entries.
  std::optional<std::string> overrideButtonPrefab;
  bool hasEquippedNewAvatar = false;

  int CategoryIndex() const override { return 0; }
  std::string FetchTag() const override { return avatarTag; }
  void DrawItemShelf(ClickShelf& shelf) override;
  void DrawCategoryShelf(ClickShelf& shelf) override;
  void OnSelectedItemChanged(const ItemPtr& item, const std::string& tag) override;
  void OnEquipped() override;
  void OnDisplay() override;
  void OnHide() override;
};

}  // namespace TambleEngine::GraphicalInterface::Shop
