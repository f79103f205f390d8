/*
 * Runs a poke through two timers and a pair of tweens. Show and Hide both initialise on demand,
 * cancel the running lifetime and end in Dock, which moves the docking part between its open and
 * closed placement. The lifetime timer and the click both lead back to Hide. Timers and click hold
 * a handle to the poke, so one destroyed meanwhile is skipped.
 */
#include "widgets/ScreenPokeGraphic.h"

#include "platform/engine/SceneObject.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;
using Platform::UI::Rect;

void ScreenPokeGraphic::TryInit() {
  if (isInit) return;
  // Set before the Hide below, which calls TryInit again and would otherwise recurse without end.
  isInit = true;
  if (clickDownButton) {
    const Handle<ScreenPokeGraphic> self(this);
    clickDownButton->OnClick().Add([self] {
      if (self) self->Hide(false);
    });
  }
  Hide(true);
}

void ScreenPokeGraphic::CancelLifetime() {
  if (lifetimeCo) Utility::Coroutine::StopCoroutine(lifetimeCo, false);
  lifetimeCo = {};
}

void ScreenPokeGraphic::Show() {
  TryInit();
  CancelLifetime();
  const Handle<ScreenPokeGraphic> self(this);
  lifetimeCo = Utility::Coroutine::Invoke(
      [self] {
        if (self) self->Hide(false);
      },
      lifetime);
  MenuSoundPlayer::PlayIfNamed(audioEnterClipName);
  GetSceneObject().SetActive(true);
  Dock(true, false);
}

void ScreenPokeGraphic::Hide(bool instant) {
  TryInit();
  CancelLifetime();
  Dock(false, instant);
}

void ScreenPokeGraphic::Dock(bool dock, bool instant) {
  if (disableDelayCo) Utility::Coroutine::StopCoroutine(disableDelayCo, false);
  // A switch-off left from an earlier hide would otherwise turn off a poke that has been shown
  // again since.
  disableDelayCo = {};
  if (!dockingPart) return;
  const Rect anchors = dock ? dockingPartOpenAnchors : dockingPartClosedAnchors;
  const Platform::UI::Vector2 scale = dock ? openScale : closedScale;
  UITweens::Runner().Kill(dockingPart);
  if (instant) {
    GetSceneObject().SetActive(dock);
    if (doAnchors) dockingPart->SetAnchors({anchors.x, anchors.y}, {anchors.width, anchors.height});
    if (doScale) dockingPart->SetLocalScale({scale.x, scale.y, 0.0f});
    return;
  }
  if (!dock) {
    const Handle<ScreenPokeGraphic> self(this);
    // With the default times this fires 0.5 + 0.1 = 0.6 s after the hide began, when the tweens
    // have had their time.
    disableDelayCo = Utility::Coroutine::Invoke(
        [self] {
          if (self) self->GetSceneObject().SetActive(false);
        },
        dockTime + disableDelay);
  }
  if (doAnchors) UITweens::AnchorsTo(*dockingPart, {anchors.x, anchors.y}, {anchors.width, anchors.height}, dockTime);
  if (doScale) UITweens::ScaleTo(*dockingPart, {scale.x, scale.y, 0.0f}, dockTime);
}

}  // namespace TambleEngine::GraphicalInterface
