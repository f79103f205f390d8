// The pop-up with one achievement's badge, title and description, its first
// reward and whether it has been claimed. It ignores presses for its first
// 0.12 s, cannot be tapped away, and holds the page moves until it is
// confirmed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "progression/Achievement.h"
#include "progression/AchievementGraphic.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/utility/Utility.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class AchievementInfoConfirmScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AchievementInfoConfirmScreen>();
  static constexpr const char* templateName = "AchievementInfoConfirmScreen";
  static constexpr float cooldown = 0.12f;
  static constexpr float showTime = 0.4f;
  static constexpr float badgeFadeTime = 0.2f;

  AchievementInfoConfirmScreen();

  std::string ClassName() const override { return className; }

  // None when the template is missing or holds another pop-up.
  static AchievementInfoConfirmScreen* CreateStandardConfirmScreen(std::string_view textTemplateName,
                                                                   std::shared_ptr<UXData> uxData = nullptr);

  void Set(const Achievement& shown, Utility::ActionDelegate onConfirm = {});
  // Only once the cool-down has passed.
  void Confirm();
  void ForceConfirm();

  const Achievement& GetAchievement() const { return achievement; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> achievementGraphicHolder;
  Platform::Engine::Handle<Platform::UI::RawImage> rewardImage;
  Platform::Engine::Handle<Platform::UI::Label> rewardAmountText;
  Platform::Engine::Handle<Platform::UI::Label> titleText;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> hasClaimedIndication;
  Platform::Engine::Handle<Platform::Engine::SceneObject> hasNotClaimedIndication;

protected:
  void OnInit() override;

private:
  void ShowBadge();

  Utility::ActionDelegate callbackConfirm;
  Achievement achievement;
  Platform::Engine::Handle<AchievementGraphic> achievementGraphic;
};

}  // namespace TambleEngine::GraphicalInterface
