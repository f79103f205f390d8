/*
 * Runs a speech bubble as a queue of texts. Set stores the queue and starts the appear effect,
 * whose end calls ShowNextContent; that takes the next text and SetDialog starts the typing
 * routine. FinishDialog completes a text, whether typing ran out or a tap cut it short, and a
 * further tap returns to ShowNextContent. When the queue is empty the whole-finished callback runs
 * and a closeable bubble destroys itself. Callbacks may destroy the bubble, so the code checks
 * IsGone after running them before it goes on.
 */
#include "widgets/TextBubbleInterface.h"

#include <algorithm>
#include <cmath>

#include "foundation/Debug.h"
#include "foundation/Random.h"
#include "platform/engine/Clock.h"
#include "platform/render/Texture.h"
#include "platform/ui/Localization.h"
#include "shell/effects/UITweens.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/services/UIParticleBursts.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/OverlayList.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Routine;
using Platform::UI::Vector3;

namespace {

OverlayList<TextBubbleInterface>& Live() { return OverlayList<TextBubbleInterface>::Live(); }

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// The text split into letters, each a whole UTF-8 sequence.
std::vector<std::string> Letters(const std::string& text) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < text.size();) {
    // The lead byte tells the length of the sequence: 0xC3 0xA9 starts with 0xC3 and is taken as
    // one letter of two bytes. A stray continuation byte counts as a letter of its own, and substr
    // clips a sequence cut off at the end of the text.
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    letters.push_back(text.substr(i, length));
    i += length;
  }
  return letters;
}

// A uniform draw from [low, high].
float Between(float low, float high) { return low + (high - low) * TambleEngine::Utility::Random::Value(); }

// Authored intervals below 1 would never come round (and divide by zero).
int AtLeastOne(int every) { return std::max(1, every); }

// A routine's wait until the end of a frame after the one it last ran in.
Routine NextFrameEnd() {
  // If the end-of-frame wait resumes within the same frame, the loop waits again. Otherwise the
  // typing routine would add one frame's delta time twice.
  const std::int64_t frame = Platform::Engine::Clock::FrameCount();
  do {
    co_await Platform::Engine::EndOfFrame();
  } while (Platform::Engine::Clock::FrameCount() == frame);
}

Routine DestroyAfterDelay(Platform::Engine::Handle<TextBubbleInterface> bubble) {
  co_await Platform::Engine::Seconds(TextBubbleInterface::destroyDelay);
  // The qualified call skips this class's override, which would return false because isDestroying
  // is already set by now. The handle covers a bubble destroyed during the delay.
  if (bubble && bubble->Exists()) bubble->BaseInterface::DestroyInterface();
}

void RunOnce(Utility::ActionDelegate& action) {
  // The action is emptied before it runs, so a callback that leads back here cannot run twice, and
  // the local copy outlives whatever the callback destroys.
  if (const Utility::ActionDelegate once = std::exchange(action, Utility::ActionDelegate())) once();
}

}  // namespace

// --- Dialog ---

TextBubbleInterface::Dialog::Dialog(std::string_view term, std::string_view customEndingText,
                                    Action initialCallbackFinishedText, Action initialCallbackOnContinuing,
                                    const EventButton* eventButton, float minimumDisplayTime)
    : contentText(Platform::UI::Localization::Instance().Translate(term) + std::string(customEndingText)),
      callbackFinishedText(std::move(initialCallbackFinishedText)),
      callbackOnContinuing(std::move(initialCallbackOnContinuing)),
      minDisplayTime(minimumDisplayTime) {
  // Text and action are copied, so the pointed-to button need only live until the constructor
  // returns.
  if (eventButton) SetButton(eventButton->buttonText, eventButton->onClickEvent);
}

void TextBubbleInterface::Dialog::SetButton(std::string text, Action event) {
  buttonText = std::move(text);
  buttonEvent = std::move(event);
}

// --- Class-wide ---

void TextBubbleInterface::DisplayDialog(const std::vector<std::string>& texts, CharacterRef character,
                                        ScreenPlacement screenPlacement, Action onFinished,
                                        std::shared_ptr<Platform::Render::Texture> visualDisplay,
                                        TextBubbleType textBubbleType) {
  std::vector<DialogRef> dialogs;
  for (const std::string& text : texts) {
    // "greet#!#x" gives the term "greet" and the ending "!". Without a "#", find returns npos and
    // the whole text is the term.
    const std::size_t first = text.find('#');
    const std::string_view whole(text);
    const std::string_view term = whole.substr(0, first);
    std::string_view ending;
    if (first != std::string::npos) {
      const std::string_view rest = whole.substr(first + 1);
      ending = rest.substr(0, rest.find('#'));
    }
    dialogs.push_back(std::make_shared<Dialog>(term, ending));
  }
  TextBubbleInterface* bubble = UIHelper::CreateTextBubble(screenPlacement, true, textBubbleType);
  if (!bubble) return;
  bubble->Set(std::move(character), std::move(dialogs), true, std::move(onFinished));
  // Has to follow Set, which ends by clearing the picture.
  bubble->SetVisualDisplay(std::move(visualDisplay));
}

void TextBubbleInterface::DestroyAll() { Live().DestroyAll(); }

const std::vector<Platform::Engine::Handle<TextBubbleInterface>>& TextBubbleInterface::ObjectList() {
  return Live().Items();
}

// --- Start-up ---

void TextBubbleInterface::OnInit() {
  BaseInterface::OnInit();
  // A bubble lacking one of these parts is neither listed as live nor given a tap handler.
  if (!clickButton || !characterNameText || !characterPortraitImage || !contentText || !raycastBlocker ||
      !continueRaycastBlocker) {
    Debug::LogError(std::string(className) + ": A variable wasn't assigned.");
    return;
  }
  Live().Add(*this);
  clickButton->Listener().SetChildSortOrder(2);
  UIEventListener& tapSurface = UIEventListener::AssignUIEventListener(continueRaycastBlocker->GetSceneObject());
  tapSurface.SetPointerUp([self = Platform::Engine::Handle<TextBubbleInterface>(this)] {
    if (self) self->OnPointerUpEvent();
  });
}

// --- Set ---

void TextBubbleInterface::Set(CharacterRef character, Dialog dialog, bool closeableBubble, Action finishedWhole) {
  Set(std::move(character), std::vector<DialogRef>{std::make_shared<Dialog>(std::move(dialog))}, closeableBubble,
      std::move(finishedWhole));
}

void TextBubbleInterface::Set(CharacterRef character, std::vector<DialogRef> dialogList, bool closeableBubble,
                              Action finishedWhole) {
  currentCharacter = std::move(character);
  if (currentCharacter) {
    Set(currentCharacter->portraitSprite, currentCharacter->name);
  } else {
    Set(nullptr, "");
  }
  // Comes after portrait and name, because this overload starts the appear effect.
  Set(std::move(dialogList), closeableBubble, std::move(finishedWhole));
}

void TextBubbleInterface::Set(std::shared_ptr<const Platform::UI::Sprite> characterPortraitSprite,
                              const std::string& characterName) {
  isFinishedDisplayingText = false;
  GetSceneObject().SetActive(true);
  // A routine still typing from an earlier use would go on writing into the label.
  if (contentTextIE) contentTextIE.Stop();
  contentTextIE = {};
  if (characterPortraitImage && characterPortraitSprite) characterPortraitImage->SetSprite(characterPortraitSprite);
  if (characterNameText) characterNameText->SetText(characterName);
  finished = false;
}

void TextBubbleInterface::Set(std::vector<DialogRef> dialogList, bool closeableBubble, Action finishedWhole) {
  queuedDialogList = std::move(dialogList);
  finishedWholeCallback = std::move(finishedWhole);
  blockAllRaycast = closeableBubble;
  closeable = closeableBubble;
  ToggleColliders(true, true);
  if (contentText) contentText->SetText("");
  if (clickButton) clickButton->SetActive(false);
  ToggleContinueSign(false);
  // No text is started here: the first one waits until the appear effect reports back through
  // OnAppeared.
  PlayDisplayAnimation();
  SetVisualDisplay(nullptr);
}

void TextBubbleInterface::SetVisualDisplay(std::shared_ptr<Platform::Render::Texture> visual) {
  // Clearing the picture on a bubble without an image is fine; only asking for one is an error.
  if (visual && !visualDisplayImage) {
    Debug::LogError(std::string(className) + ": Tried setting visual display but the image component wasn't set.");
    return;
  }
  if (!visualDisplayImage) return;
  if (visual) {
    // A texture of 512 x 256 gives a ratio of 2. The height test prevents a division by zero.
    if (visualDisplayFitter && visual->Height() > 0) {
      visualDisplayFitter->SetAspectRatio(static_cast<float>(visual->Width()) / static_cast<float>(visual->Height()));
    }
    visualDisplayImage->SetTexture(visual);
  }
  visualDisplayImage->GetSceneObject().SetActive(visual != nullptr);
}

void TextBubbleInterface::ToggleColliders(bool /*bubbleActive*/, bool backgroundActive) {
  if (raycastBlocker) raycastBlocker->GetSceneObject().SetActive(backgroundActive);
  if (continueRaycastBlocker) continueRaycastBlocker->GetSceneObject().SetActive(backgroundActive);
}

void TextBubbleInterface::ToggleContinueSign(bool active) {
  if (!continueSignAnimaton) return;
  continueSignAnimaton->GetSceneObject().SetActive(active);
  if (active) {
    continueSignAnimaton->Play();
  } else {
    continueSignAnimaton->Stop();
  }
}

// --- Appearance ---

void TextBubbleInterface::PlayDisplayAnimation() {
  // Taps are ignored until OnAppeared sets this again, so none can start the queue early.
  finishedEnterAnimating = false;
  if (bubbleRoot) bubbleRoot->SetLocalScale({0.0f, 0.0f, 0.0f});
  if (characterRoot) {
    characterRoot->SetLocalScale({0.0f, 0.0f, 0.0f});
    // The pop takes 0.34 s against 0.2 s for the appear effect, so the portrait is still growing
    // when the bubble starts to scale in.
    UITweens::ScaleTo(*characterRoot, characterRootStartScale, portraitPopTime);
  }
  const auto self = Platform::Engine::Handle<TextBubbleInterface>(this);
  ToggleVisibilityWithEffect(
      true, appearTime,
      [self] {
        if (self) self->OnAppeared();
      },
      true);
}

void TextBubbleInterface::OnAppeared() {
  if (bubbleRoot) UITweens::ScaleTo(*bubbleRoot, {1.0f, 1.0f, 1.0f}, bubbleScaleTime);
  // Set before the first text starts, so a tap can already complete that text.
  finishedEnterAnimating = true;
  ShowNextContent();
}

void TextBubbleInterface::OnEnterEffect(float time, bool /*toggleInteractable*/, Action onFinishedEffect,
                                        std::shared_ptr<UXData> uxData) {
  BaseInterface::OnEnterEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
  PlayAudioEnterFeedback();
}

void TextBubbleInterface::OnLeaveEffect(float time, bool /*toggleInteractable*/, Action onFinishedEffect,
                                        std::shared_ptr<UXData> uxData) {
  // The bubble shrinks in 60% of the leave time: 0.12 s of the 0.2 s used when closing.
  if (bubbleRoot) UITweens::ScaleTo(*bubbleRoot, {0.0f, 0.0f, 0.0f}, 0.6f * time);
  BaseInterface::OnLeaveEffect(time, true, std::move(onFinishedEffect), std::move(uxData));
  PlayAudioCloseFeedback();
  // Both blockers drop as the effect starts, so input beneath is free while the bubble fades.
  ToggleColliders(false, false);
}

// --- The queue ---

void TextBubbleInterface::ShowNextContent() {
  if (IsGone()) return;
  const float now = Now();
  if (currentDialog) {
    // Too early, so nothing changes and a later tap tries again. For a text started at 10.0 s with
    // a minimum of 0.2 s, a tap at 10.1 s is ignored and one at 10.3 s moves on.
    if (lastDisplayedDialogTime + currentDialog->minDisplayTime > now) return;
    // This reference keeps the dialog alive should a callback replace currentDialog.
    const DialogRef shown = currentDialog;
    FinishDialog(shown);
    RunOnce(shown->callbackOnContinuing);
    if (IsGone()) return;
  }
  if (!queuedDialogList.empty()) {
    isFinishedDisplayingText = false;
    const DialogRef next = queuedDialogList.front();
    // Taken off before SetDialog, because FinishDialog reads the remaining queue to decide on the
    // continue sign.
    queuedDialogList.erase(queuedDialogList.begin());
    SetDialog(next, letterTime);
    return;
  }
  // Also measured from the last text's start. With a minimum of 0.1 s, a tap at 0.15 s passes the
  // first check but stops here; the continue callback has then run and been cleared, so the next
  // tap does not repeat it.
  if (lastDisplayedDialogTime + finishGuardTime > now) return;
  finished = true;
  // Must run before DestroyInterface, which reports an error if this callback is still pending.
  RunOnce(finishedWholeCallback);
  if (IsGone()) return;
  if (closeable) {
    DestroyInterface();
  } else {
    ToggleColliders(blockAllRaycast, blockAllRaycast);
  }
}

void TextBubbleInterface::SetDialog(const DialogRef& dialog, float displayTime) {
  currentDialog = dialog;
  if (clickButton) clickButton->SetActive(false);
  ToggleContinueSign(false);
  lastDisplayedDialogTime = Now();
  // Shows the text at once. It also keeps zero away from SetDialogCo, which divides by this time.
  if (displayTime <= 0.001f) {
    FinishDialog(dialog);
    return;
  }
  if (contentTextIE) contentTextIE.Stop();
  contentTextIE = Utility::Coroutine::SafeStartCoroutine(*this, SetDialogCo(dialog, displayTime), false);
  ToggleColliders(true, true);
}

// Can run more than once for the same dialog, after typing and again on moving on; its finished
// callback is cleared by the first run.
void TextBubbleInterface::FinishDialog(const DialogRef& dialog) {
  if (IsGone() || !dialog) return;
  ToggleColliders(true, true);
  RunOnce(dialog->callbackFinishedText);
  if (IsGone()) return;
  if (contentText) contentText->SetText(dialog->contentText);
  isFinishedDisplayingText = true;
  // After a tap the routine may be halfway; left running, it would overwrite the full text with
  // its partial one.
  if (contentTextIE) contentTextIE.Stop();
  contentTextIE = {};
  if (clickButton) {
    // A button needs both an action and a label. While it is visible OnPointerUpEvent ignores
    // taps, so the player has to use the button.
    if (dialog->ButtonEvent() && !dialog->ButtonText().empty()) {
      clickButton->SetOnNextClick(dialog->ButtonEvent());
      clickButton->SetText(dialog->ButtonText());
      clickButton->SetActive(true);
    } else {
      clickButton->SetActive(false);
    }
  }
  if (!queuedDialogList.empty() || closeable) {
    ToggleContinueSign(true);
  } else {
    // The last text of a bubble that stays open: blockAllRaycast is false here, as it is set
    // together with closeable, so both blockers go down and input passes through.
    ToggleColliders(blockAllRaycast, blockAllRaycast);
    ToggleContinueSign(false);
  }
}

// One letter per displayTime of accumulated frame time, at the end of
// each frame; a rich-text tag pair (or "<br>") is one step.
Routine TextBubbleInterface::SetDialogCo(DialogRef dialog, float displayTime) {
  if (contentText) contentText->SetText("");
  const std::vector<std::string> letters = Letters(dialog->contentText);
  std::string shown;
  std::size_t index = 0;
  float accumulated = 0.0f;
  PlayAudioTalkFeedback();
  while (index < letters.size()) {
    // At 0.03 s a letter, 0.05 s gives one step and leaves 0.02 s. Another frame of 0.05 s makes
    // 0.07 s, which gives two steps and leaves 0.01 s, so the pace does not depend on the frame
    // rate.
    const int steps = static_cast<int>(std::floor(accumulated / displayTime));
    for (int step = 0; step < steps && index < letters.size(); ++step) {
      accumulated -= displayTime;
      if (letters[index] == "<") {
        std::string tag;
        int brackets = 0;
        bool closed = false;
        // Takes everything up to the fourth bracket, so "<b>Hi</b>" appears in one step and no
        // half-open tag is shown. "<br>" has just two brackets and is recognised by its text.
        while (index < letters.size()) {
          const std::string& letter = letters[index++];
          shown += letter;
          tag += letter;
          if (letter == "<" || letter == ">") ++brackets;
          if (brackets == 4 || tag == "<br>") {
            closed = true;
            break;
          }
        }
        // With "<b>Hi" the loop eats the rest of the text and never sees four brackets. Typing is
        // given up and the full text is shown as it stands.
        if (!closed) {
          Debug::LogError(std::string(className) +
                          ": Rich text was invalid, make sure all opening and closing brackets match.");
          FinishDialog(dialog);
          co_return;
        }
      } else {
        shown += letters[index++];
      }
      if (contentText) contentText->SetText(shown);
      // The index counts letters taken, tags included, and is tested once per step. A tag pair of
      // 9 letters starting at 4 ends at 13, so the bob due at 7 is left out.
      if (index % static_cast<std::size_t>(AtLeastOne(talkAnimationEveryXLetter)) == 0) PlayTalkAnimation();
      if (currentCharacter &&
          index % static_cast<std::size_t>(AtLeastOne(currentCharacter->audioTalkFeedbackEveryXLetter)) == 0) {
        PlayAudioTalkFeedback();
      }
    }
    accumulated += static_cast<float>(Platform::Engine::Clock::DeltaTime());
    co_await NextFrameEnd();
  }
  ResetCharacterPose();
  FinishDialog(dialog);
}

// --- Portrait ---

void TextBubbleInterface::ResetCharacterPose() {
  if (!characterRoot) return;
  // Running tweens go first, or they would overwrite the pose restored below.
  UITweens::Runner().Kill(characterRoot);
  characterRoot->SetLocalScale(characterRootStartScale);
  characterRoot->SetLocalRotation(0.0f);
}

void TextBubbleInterface::PlayTalkAnimation() {
  ++talkAnimationCount;
  if (!characterRoot) return;
  // Each bob starts from the rest pose, so cut-off punches and tilts do not add up.
  ResetCharacterPose();
  // With the default of 7 letters f is 0.35, so a bob lasts between 0.245 and 0.455 s. The default
  // scale value of 1 gives a punch between 0.0175 and 0.0325.
  const float f = static_cast<float>(AtLeastOne(talkAnimationEveryXLetter)) * 0.05f;
  const float duration = Between(0.7f * f, 1.3f * f);
  const float g = talkAnimationScaleValue * 0.025f;
  const float punch = Between(0.7f * g, 1.3f * g);
  UITweens::PunchScale(*characterRoot, {punch, punch, 0.0f}, duration, 10, 1.0f);
  const float r = talkAnimationRotationValue * 2.0f;
  const float angle = Between(-r, r);
  const Platform::Engine::Handle<Platform::UI::RectTransform> root(characterRoot);
  // The tilt ends at the drawn angle and stays there until the next ResetCharacterPose. The handle
  // lets the tween end if the portrait is destroyed first.
  UITweens::Runner()
      .To<float>(
          characterRoot, [root] { return root ? root->LocalRotation() : 0.0f; },
          [root](const float& degrees) {
            if (root) root->SetLocalRotation(degrees);
          },
          angle, duration)
      .SetLink([root] { return static_cast<bool>(root); });
}

// --- Sounds ---

void TextBubbleInterface::PlayAudioTalkFeedback() {
  if (!currentCharacter) return;
  const std::vector<std::string>& names = currentCharacter->audioTalkFeedbackClipNames;
  if (names.empty()) return;
  // Every entry may be drawn, the last one too.
  const auto count = static_cast<float>(names.size());
  // With 4 names, a draw of 0.6 gives 2.4 and so index 2. The min keeps a draw of exactly 1 on the
  // last entry.
  const auto index =
      std::min(names.size() - 1, static_cast<std::size_t>(TambleEngine::Utility::Random::Value() * count));
  MenuSoundPlayer::PlayIfNamed(names[index]);
}

void TextBubbleInterface::PlayAudioEnterFeedback() {
  if (currentCharacter) MenuSoundPlayer::PlayIfNamed(currentCharacter->audioEnterFeedbackClipName);
}

void TextBubbleInterface::PlayAudioCloseFeedback() {
  if (currentCharacter) MenuSoundPlayer::PlayIfNamed(currentCharacter->audioCloseFeedbackClipName);
}

// --- Taps and closing ---

void TextBubbleInterface::OnPointerUpEvent() {
  if (clickButton && clickButton->GetSceneObject().ActiveInHierarchy()) return;
  if (!finishedEnterAnimating || finished) return;
  UIParticleBursts::Current().PlayAt(UIParticleBursts::clickEffectKind, InputHandler::CurrentPosition(), true, 1.0f);
  if (isFinishedDisplayingText) {
    ShowNextContent();
  } else if (Now() - lastDisplayedDialogTime > tapGuardTime) {
    FinishDialog(currentDialog);
  }
}

bool TextBubbleInterface::DestroyInterface() {
  if (!CanDestroy() || isDestroying) return false;
  // Set before any callback runs, so a callback that closes the bubble again gets false instead of
  // a second closing.
  isDestroying = true;
  // Leaves the list at once, though the object itself lives on for destroyDelay.
  Live().Remove(*this);
  // A bubble closed before its queue ended still owes this callback, so it runs now, along with an
  // error in the log.
  if (finishedWholeCallback) {
    Debug::LogError(std::string(className) + ": Finished but never invoked on-finished-callback.");
    RunOnce(finishedWholeCallback);
  }
  // A closing bubble types no further, so no text-finished callback runs
  // after it has been dismissed and its blockers stay down.
  if (contentTextIE) contentTextIE.Stop();
  contentTextIE = {};
  // Hiding takes 0.2 s and the object is destroyed after 0.4 s, which leaves the effect time to
  // finish.
  ToggleVisibilityWithEffect(false, hideTime, {}, true);
  // On the persistent host, so that a scene change during the delay does
  // not leave the bubble behind.
  Utility::Coroutine::SafeStartCoroutine(DestroyAfterDelay(Platform::Engine::Handle<TextBubbleInterface>(this)), true);
  return true;
}

}  // namespace TambleEngine::GraphicalInterface
