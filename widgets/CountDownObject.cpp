/*
 * Runs the count-down with two kinds of coroutine: a list run on the count-down itself, which
 * starts one item per interval, and one for each item shown, which pops it in, holds it and
 * shrinks it away. Each takes its own start time and measures its waits from there. Objects may
 * vanish during a wait, so handles are tested again afterwards.
 */
#include "widgets/CountDownObject.h"

#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Graphic.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/UIGameplaySoundPlayer.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Clock;
using Platform::Engine::Handle;
using Platform::Engine::Routine;
using Platform::Engine::Seconds;

namespace {

// Waits measured from one start, so that frame rounding does not add up over a run.
Platform::Engine::Wait Until(double start, double offset) { return Seconds(start + offset - Clock::Time()); }

}  // namespace
using Platform::UI::Graphic;
using Platform::UI::Label;
using Platform::UI::RectTransform;

void CountDownObject::CountDownItem::SetActive(bool active) {
  if (graphicRoot) graphicRoot->GetSceneObject().SetActive(active);
}

// The earlier showing must be stopped first, or its last step would deactivate the root in the
// middle of the new one.
void CountDownObject::CountDownItem::Show(float displayTime) {
  if (myCoroutine) Utility::Coroutine::StopCoroutine(myCoroutine, false);
  myCoroutine =
      Utility::Coroutine::SafeStartCoroutine(ShowIE(graphicRoot, textComponent, textToShow, displayTime), false);
}

// Works on copies of the item's handles and text, so it does not depend on the item staying where
// it is in the list.
Routine CountDownObject::CountDownItem::ShowIE(Handle<RectTransform> root, Handle<Label> label, std::string text,
                                               float displayTime) {
  if (!root) co_return;
  const double start = Clock::Time();
  // For a display time of 1 s the fade-in takes 0.2 s, shrinking starts at 0.9 s and the item goes
  // off at 1.1 s. In a list run the next item starts at 1 s, so the two overlap briefly.
  const float fadeTime = displayTime * fadeShare;
  root->GetSceneObject().SetActive(true);
  if (label) label->SetText(text);
  // A scale tween left from an earlier showing would work against the start scale set next.
  UITweens::Runner().Kill(root.Get());
  root->SetLocalScale({popStartScale, popStartScale, popStartScale});
  UIGameplaySoundPlayer::Current().PlayGameplaySound(showSound);
  for (Graphic* graphic : root->GetSceneObject().GetComponentsInChildren<Graphic>()) {
    Platform::UI::Color transparent = graphic->GetColor();
    transparent.a = 0.0f;
    graphic->SetColor(transparent);
    // The tween can outlive the graphic, so its callbacks hold a handle and not the raw pointer.
    const Handle<Graphic> faded(graphic);
    UITweens::Runner().Fade(
        graphic, [faded] { return faded ? faded->GetColor() : Platform::UI::Color{}; },
        [faded](const Platform::UI::Color& color) {
          if (faded) faded->SetColor(color);
        },
        1.0f, fadeTime);
  }
  UITweens::ScaleTo(*root, {1.0f, 1.0f, 1.0f}, fadeTime);
  co_await Until(start, displayTime * holdShare);
  if (!root) co_return;
  UITweens::ScaleTo(*root, {0.0f, 0.0f, 0.0f}, fadeTime);
  co_await Until(start, displayTime * holdShare + fadeTime);
  if (root) root->GetSceneObject().SetActive(false);
}

void CountDownObject::HideAll() {
  for (CountDownItem& item : countDownItemList) item.SetActive(false);
}

void CountDownObject::Init() {
  GetSceneObject().SetActive(true);
  HideAll();
}

void CountDownObject::Show(float startTime, Utility::ActionDelegate onFinished) {
  Utility::Coroutine::SafeStartCoroutine(
      *this, ShowListIE(Handle<CountDownObject>(this), startTime, std::move(onFinished)), false);
}

Routine CountDownObject::ShowListIE(Handle<CountDownObject> self, float startTime, Utility::ActionDelegate onFinished) {
  self->HideAll();
  const double start = Clock::Time();
  // initialWaitTime is a share, not seconds. With a start time of 4, a share of 0.25 and three
  // items, the wait is 1 s, the items start at 1, 2 and 3 s, and the action runs at 4 s, while the
  // last item is still shrinking.
  const float wait = startTime * self->initialWaitTime;
  co_await Until(start, wait);
  // Without items there is no interval to share out: the run is only its wait.
  const std::size_t count = self ? self->countDownItemList.size() : 0;
  if (count > 0) {
    const float interval = (startTime - wait) / static_cast<float>(count);
    for (std::size_t i = 0; i < count && self; ++i) {
      self->countDownItemList[i].Show(interval);
      co_await Until(start, wait + interval * static_cast<float>(i + 1));
    }
  }
  onFinished();
}

void CountDownObject::ShowIndex(int index, float displayTime) {
  // Stopped before hiding, so that the run cannot start another item. A run ended this way does
  // not reach its finished action. The index is checked only afterwards, so a bad one still ends
  // the run and hides everything.
  Platform::Engine::Routines::StopAll(*this);
  HideAll();
  if (index < 0 || index >= static_cast<int>(countDownItemList.size())) {
    Debug::LogError(std::string(className) + ": Tried showing count down object by index, but the index didn't exist.");
    return;
  }
  countDownItemList[static_cast<std::size_t>(index)].Show(displayTime);
}

}  // namespace TambleEngine::GraphicalInterface
