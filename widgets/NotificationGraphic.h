// One toast on screen: title, description and progress texts, an icon, a
// progress bar, and the slides that move its rectangle's anchors in from
// the hidden position and back out. A toast enters over 0.4 s, starts to
// close 1.0 s after it started (or at once when tapped) and has left 0.4 s
// later; the slides run on the persistent routine host, so a toast outlives
// a scene change unless its manager ends it. Toasts are pooled by the
// notification manager and reused. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "shell/widget_bases/BaseNotification.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class NotificationGraphic final : public Platform::Engine::Component, public BaseNotification::Graphic {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::NotificationGraphic>();
  static constexpr const char* enterSound = "UI_Rewards_Base_Move_UP";
  static constexpr const char* closeSound = "UI_Rewards_Base_Move_DOWN";
  static constexpr float slideTime = 0.4f;
  // From the start of the enter slide to the start of the close slide.
  static constexpr float closeDelay = 1.0f;

  // The toast graphic a notification was displayed on, when it is one.
  static NotificationGraphic* Of(const BaseNotification& notification);

  std::string TitleText() const;
  void SetTitleText(const std::string& text);
  std::string DescriptionText() const;
  void SetDescriptionText(const std::string& text);
  void SetIconTexture(std::shared_ptr<Platform::Render::Texture> texture);
  void SetIconSprite(std::shared_ptr<const Platform::UI::Sprite> sprite);

  // The bar filled to current / goal and the text "current / goal". A goal
  // of 0 or less fills the bar when current has reached it and empties it
  // otherwise; every fill is kept within 0..1.
  void SetProgress(int current, int goal);
  // The bar filled to the fraction (kept within 0..1; not a number empties
  // it) and the text as given.
  void SetProgress(float fraction, const std::string& text);

  void PlayAnimation(Utility::ActionDelegate onFinished, BaseNotification::Anchors goAnchors,
                     BaseNotification::Anchors closeAnchors) override;
  // Starts the close slide, once per showing (also on tap).
  void PlayClose();
  // Runs the finished action once, stops the slides and hides the toast.
  void Finish();
  void FinishInstantly();
  // Binds the tap, then puts the anchors at the hidden rectangle.
  void ResetAnimation();
  // Binds the tap of the button to PlayClose, once.
  void Init();
  // From PlayAnimation until Finish.
  bool IsBusy() const { return isPlayingAnimation; }
  bool IsPlayingClose() const { return isPlayingClose; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Label> titleComp;
  Platform::Engine::Handle<Platform::UI::Label> descriptionComp;
  Platform::Engine::Handle<Platform::UI::Label> progressComp;
  Platform::Engine::Handle<Platform::UI::RawImage> iconRawImage;
  Platform::Engine::Handle<Platform::UI::Image> iconImage;
  Platform::Engine::Handle<Platform::UI::Image> progressBarImage;
  Platform::Engine::Handle<Platform::UI::RectTransform> animationRectTransform;
  Platform::Engine::Handle<Platform::UI::Button> button;

private:
  void PlayEnter();
  void StopAnimation();
  void SetAnchors(BaseNotification::Anchors anchors);
  void SetBarFill(float fill);
  static Platform::Engine::Routine EnterIE(Platform::Engine::Handle<NotificationGraphic> self);
  static Platform::Engine::Routine CloseIE(Platform::Engine::Handle<NotificationGraphic> self);

  Platform::Engine::RoutineHandle currentCo;
  bool isPlayingClose = false;
  BaseNotification::Anchors startAnchors;
  BaseNotification::Anchors closedAnchors;
  Utility::ActionDelegate onFinishedCallback;
  bool isInit = false;
  bool isPlayingAnimation = false;
};

}  // namespace TambleEngine::GraphicalInterface
