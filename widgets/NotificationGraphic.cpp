/*
 * Takes one toast through a showing: PlayAnimation stores the two anchor rectangles and the
 * finished action, PlayEnter slides the toast in, EnterIE waits and calls PlayClose, and CloseIE
 * waits out the second slide and calls Finish. currentCo holds the routine in progress, and
 * StopAnimation ends it together with the tween before the next step begins. isPlayingAnimation
 * spans the whole showing and isPlayingClose marks that closing has begun, so a tap and the timer
 * can both reach PlayClose without closing twice.
 */
#include "widgets/NotificationGraphic.h"

#include <cmath>
#include <utility>

#include "shell/services/MenuSoundPlayer.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;
using Platform::Engine::Routine;

// Null when the notification has no graphic or one of another class, since dynamic_cast gives null
// for both.
NotificationGraphic* NotificationGraphic::Of(const BaseNotification& notification) {
  return dynamic_cast<NotificationGraphic*>(notification.GetGraphic());
}

std::string NotificationGraphic::TitleText() const { return titleComp ? titleComp->Text() : std::string(); }
void NotificationGraphic::SetTitleText(const std::string& text) {
  if (titleComp) titleComp->SetText(text);
}
std::string NotificationGraphic::DescriptionText() const {
  return descriptionComp ? descriptionComp->Text() : std::string();
}
void NotificationGraphic::SetDescriptionText(const std::string& text) {
  if (descriptionComp) descriptionComp->SetText(text);
}
void NotificationGraphic::SetIconTexture(std::shared_ptr<Platform::Render::Texture> texture) {
  if (iconRawImage) iconRawImage->SetTexture(std::move(texture));
}
void NotificationGraphic::SetIconSprite(std::shared_ptr<const Platform::UI::Sprite> sprite) {
  if (iconImage) iconImage->SetSprite(std::move(sprite));
}

// Infinity shows as full; minus infinity and not-a-number show as empty, because not-a-number
// compares false with everything.
void NotificationGraphic::SetBarFill(float fill) {
  if (!progressBarImage) return;
  progressBarImage->SetFillAmount(std::isfinite(fill) ? fill : (fill > 0.0f ? 1.0f : 0.0f));
}

void NotificationGraphic::SetProgress(int current, int goal) {
  // A goal of 0 or less would divide by nothing: reached or not is all there is to show.
  SetBarFill(goal > 0 ? static_cast<float>(current) / static_cast<float>(goal) : (current >= goal ? 1.0f : 0.0f));
  if (progressComp) progressComp->SetText(std::to_string(current) + " / " + std::to_string(goal));
}

void NotificationGraphic::SetProgress(float fraction, const std::string& text) {
  SetBarFill(std::isnan(fraction) ? 0.0f : fraction);
  if (progressComp) progressComp->SetText(text);
}

// PlayAnimation and ResetAnimation both come through here, so the flag keeps a second listener off
// the button. The listener holds a handle and does nothing once the toast is gone.
void NotificationGraphic::Init() {
  if (isInit) return;
  isInit = true;
  if (button)
    button->OnClick().Add([self = Handle<NotificationGraphic>(this)] {
      if (self) self->PlayClose();
    });
}

void NotificationGraphic::SetAnchors(BaseNotification::Anchors anchors) {
  if (animationRectTransform) animationRectTransform->SetAnchors(anchors.min, anchors.max);
}

void NotificationGraphic::ResetAnimation() {
  Init();
  SetAnchors(closedAnchors);
}

// Finish has to run before the new action is stored, because it runs and drops whatever action is
// held; stored earlier, the new one would fire at once.
void NotificationGraphic::PlayAnimation(Utility::ActionDelegate onFinished, BaseNotification::Anchors goAnchors,
                                        BaseNotification::Anchors closeAnchors) {
  startAnchors = goAnchors;
  closedAnchors = closeAnchors;
  Init();
  Finish();
  ResetAnimation();
  onFinishedCallback = std::move(onFinished);
  isPlayingAnimation = true;
  PlayEnter();
}

// The tween does not belong to the routine, so both are stopped; otherwise an old slide would keep
// pulling the anchors.
void NotificationGraphic::StopAnimation() {
  if (currentCo) Utility::Coroutine::StopCoroutine(currentCo, true);
  currentCo = {};
  if (animationRectTransform) UITweens::Runner().Kill(animationRectTransform.Get());
}

void NotificationGraphic::PlayEnter() {
  GetSceneObject().SetActive(true);
  isPlayingClose = false;
  MenuSoundPlayer::PlayIfNamed(enterSound);
  StopAnimation();
  currentCo = Utility::Coroutine::SafeStartCoroutine(EnterIE(Handle<NotificationGraphic>(this)), true);
}

// Ignored when idle or already closing. A tap at 0.2 s ends the enter slide and its timer, so the
// toast is gone at about 0.6 s, not 1.4 s.
void NotificationGraphic::PlayClose() {
  if (isPlayingClose || !isPlayingAnimation) return;
  MenuSoundPlayer::PlayIfNamed(closeSound);
  isPlayingClose = true;
  StopAnimation();
  currentCo = Utility::Coroutine::SafeStartCoroutine(CloseIE(Handle<NotificationGraphic>(this)), true);
}

void NotificationGraphic::Finish() {
  // The toast is idle before its finished action runs, so that the action
  // (which may start the next batch) finds it free for reuse.
  const Utility::ActionDelegate finished = std::exchange(onFinishedCallback, {});
  StopAnimation();
  isPlayingAnimation = false;
  GetSceneObject().SetActive(false);
  finished();
}

void NotificationGraphic::FinishInstantly() {
  Finish();
  ResetAnimation();
}

Routine NotificationGraphic::EnterIE(Handle<NotificationGraphic> self) {
  self->SetAnchors(self->closedAnchors);
  if (self->animationRectTransform) {
    UITweens::AnchorsTo(*self->animationRectTransform, self->startAnchors.min, self->startAnchors.max, slideTime);
  }
  // Counted from the start of the slide, which is not awaited: the toast rests in place for about
  // 0.6 s.
  co_await Platform::Engine::Seconds(closeDelay);
  if (self) self->PlayClose();
}

Routine NotificationGraphic::CloseIE(Handle<NotificationGraphic> self) {
  if (self->animationRectTransform) {
    UITweens::AnchorsTo(*self->animationRectTransform, self->closedAnchors.min, self->closedAnchors.max, slideTime);
  }
  co_await Platform::Engine::Seconds(slideTime);
  if (self) self->Finish();
}

}  // namespace TambleEngine::GraphicalInterface
