// The regular achievements on hand-made pages, with left and right buttons.
// A claimable card claims when pressed and the page follows the claim;
// any other card opens its achievement's information pop-up. An arrow is
// highlighted while a page on its side holds a claimable achievement.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "progression/Achievement.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {

class AchievementProfileTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::PlayerProfile::AchievementProfileTab>();
  static constexpr const char* pagePrefix = "AchievementProfile";

  // --- Authored data ---
  Platform::Engine::SceneObject* pageHolder = nullptr;
  ButtonInterface* goLeftButton = nullptr;
  ButtonInterface* goRightButton = nullptr;

  const std::vector<Platform::Engine::SceneObject*>& PageList() const { return pageList; }
  std::int32_t CurrentPageIndex() const { return currentPageIndex; }

  void SetCurrentPage(int index);
  void IteratePage(int step);
  void UpdateCurrentPage();
  void UpdatePageSwitchButtons();
  bool GetPageClaimableAchievements(int pageIndex) const;
  static void DisplayAchievementInfoScreen(const Achievement& achievement);

protected:
  void OnInitPage() override;
  void OnEnter() override;

private:
  void SendMenuChange(const std::string& page) const;

  std::vector<Platform::Engine::SceneObject*> pageList;
  std::int32_t currentPageIndex = 0;
};

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
