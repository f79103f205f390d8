// The speech bubble through which tutorials and dialogue characters talk to
// the player: the speaker's portrait and name pop in at the bottom left or
// right, a bubble scales in beside them, and a queue of texts is typed out
// (0.03 s a letter, a rich-text tag pair or "<br>" as one step) while the
// portrait bobs and the speaker's talk sounds play. A tap completes the
// text being typed, the next moves on once the text's minimum display time
// has passed; after the last text the finished callback runs once and a
// closeable bubble closes itself. While it shows, the bubble blocks input to
// everything beneath. Every live bubble is listed, so all can be closed at
// once (DestroyAll). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/CharacterHandler.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Texture;
}

namespace TambleEngine::GraphicalInterface {

class TextBubbleInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::TextBubbleInterface>();
  // Seconds a letter of DisplayDialog's texts.
  static constexpr float letterTime = 0.03f;
  // Seconds after a text starts before a tap may move on (DisplayDialog's texts).
  static constexpr float defaultMinDisplayTime = 0.2f;
  // Seconds after a text starts within which a tap does nothing.
  static constexpr float tapGuardTime = 0.1f;
  // Seconds after the last text starts before the queue may finish.
  static constexpr float finishGuardTime = 0.2f;
  static constexpr float portraitPopTime = 0.34f;
  static constexpr float appearTime = 0.2f;
  static constexpr float bubbleScaleTime = 0.3f;
  static constexpr float hideTime = 0.2f;
  // Seconds from the start of closing until the bubble is destroyed.
  static constexpr float destroyDelay = 0.4f;

  enum class ScreenPlacement { BottomLeft = 0, BottomRight = 1 };
  enum class TextBubbleType { NORMAL = 0, RESOURCE = 1 };

  using Character = CharacterHandler::Character;
  using CharacterRef = std::shared_ptr<const Character>;
  using Action = Utility::ActionDelegate;

  // The action button of a dialog: its label and what it does.
  class EventButton {
  public:
    EventButton(std::string initialButtonText, Action initialOnClickEvent)
        : buttonText(std::move(initialButtonText)), onClickEvent(std::move(initialOnClickEvent)) {}

    std::string buttonText;
    Action onClickEvent;
  };

  // One text of the queue.
  class Dialog {
  public:
    // `term` is a localisation term: the text is its translation in the
    // current language followed by `customEndingText`.
    Dialog(std::string_view term, std::string_view customEndingText, Action initialCallbackFinishedText = {},
           Action initialCallbackOnContinuing = {}, const EventButton* eventButton = nullptr,
           float minimumDisplayTime = defaultMinDisplayTime);

    const std::string& ButtonText() const { return buttonText; }
    const Action& ButtonEvent() const { return buttonEvent; }
    void SetButton(std::string text, Action event);

    std::string contentText;
    // Each runs once, then is cleared.
    Action callbackFinishedText;
    Action callbackOnContinuing;
    float minDisplayTime = defaultMinDisplayTime;

  private:
    std::string buttonText;
    Action buttonEvent;
  };

  using DialogRef = std::shared_ptr<Dialog>;

  // --- Authored by the template ---
  Platform::UI::RectTransform* raycastBlocker = nullptr;
  Platform::UI::Image* continueRaycastBlocker = nullptr;
  Platform::UI::RectTransform* characterRoot = nullptr;
  Platform::UI::Vector3 characterRootStartScale{1.0f, 1.0f, 1.0f};
  // A talk bob every this many letters (below 1 counts as 1).
  int talkAnimationEveryXLetter = 7;
  float talkAnimationScaleValue = 1.0f;
  float talkAnimationRotationValue = 1.0f;
  Platform::UI::RectTransform* bubbleRoot = nullptr;
  Platform::UI::Label* contentText = nullptr;
  Platform::UI::Image* characterPortraitImage = nullptr;
  Platform::UI::Label* characterNameText = nullptr;
  // Optional: the picture shown with a dialog, and its aspect fitter.
  Platform::UI::RawImage* visualDisplayImage = nullptr;
  Platform::UI::AspectRatioFitter* visualDisplayFitter = nullptr;
  ButtonInterface* clickButton = nullptr;
  Platform::UI::Animation* continueSignAnimaton = nullptr;

  std::string ClassName() const override { return className; }

  // Shows a new closeable bubble speaking the texts in turn. Each text is a
  // localisation term, optionally followed by "#" and an ending added after
  // its translation; further "#" parts are dropped. onFinished runs once,
  // when the last text is done or the bubble is closed before.
  static void DisplayDialog(const std::vector<std::string>& texts, CharacterRef character,
                            ScreenPlacement screenPlacement, Action onFinished,
                            std::shared_ptr<Platform::Render::Texture> visualDisplay, TextBubbleType textBubbleType);
  static void DestroyAll();
  static const std::vector<Platform::Engine::Handle<TextBubbleInterface>>& ObjectList();

  void Set(CharacterRef character, Dialog dialog, bool closeable, Action finishedWholeCallback);
  void Set(CharacterRef character, std::vector<DialogRef> dialogList, bool closeable, Action finishedWholeCallback);
  void Set(std::vector<DialogRef> dialogList, bool closeable, Action finishedWholeCallback);
  void Set(std::shared_ptr<const Platform::UI::Sprite> characterPortraitSprite, const std::string& characterName);
  void SetVisualDisplay(std::shared_ptr<Platform::Render::Texture> visual);
  const CharacterRef& CurrentCharacter() const { return currentCharacter; }

  using BaseInterface::ToggleColliders;
  // Both blockers follow backgroundActive; bubbleActive has no effect.
  void ToggleColliders(bool bubbleActive, bool backgroundActive);
  void ToggleContinueSign(bool active);

  // False when the bubble is gone or already closing.
  bool DestroyInterface() override;
  void OnEnterEffect(float time, bool toggleInteractable, Action onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;
  void OnLeaveEffect(float time, bool toggleInteractable, Action onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;

  // A tap on the continue surface.
  void OnPointerUpEvent();

  // --- State (tests) ---
  bool FinishedEnterAnimating() const { return finishedEnterAnimating; }
  bool IsFinishedDisplayingText() const { return isFinishedDisplayingText; }
  bool Finished() const { return finished; }
  bool IsDestroying() const { return isDestroying; }
  bool Closeable() const { return closeable; }
  const DialogRef& CurrentDialog() const { return currentDialog; }
  std::size_t QueuedCount() const { return queuedDialogList.size(); }
  // Talk bobs played since the bubble was made.
  int TalkAnimationCount() const { return talkAnimationCount; }

protected:
  void OnInit() override;

private:
  void PlayDisplayAnimation();
  void OnAppeared();
  void ShowNextContent();
  void SetDialog(const DialogRef& dialog, float displayTime);
  void FinishDialog(const DialogRef& dialog);
  Platform::Engine::Routine SetDialogCo(DialogRef dialog, float displayTime);
  void PlayTalkAnimation();
  void ResetCharacterPose();
  void PlayAudioTalkFeedback();
  void PlayAudioEnterFeedback();
  void PlayAudioCloseFeedback();
  bool IsGone() const { return !Exists(); }

  bool finishedEnterAnimating = false;
  bool closeable = false;
  bool blockAllRaycast = false;
  Action finishedWholeCallback;
  std::vector<DialogRef> queuedDialogList;
  DialogRef currentDialog;
  float lastDisplayedDialogTime = 0.0f;
  bool isFinishedDisplayingText = false;
  Platform::Engine::RoutineHandle contentTextIE;
  CharacterRef currentCharacter;
  bool finished = false;
  bool isDestroying = false;
  int talkAnimationCount = 0;
};

}  // namespace TambleEngine::GraphicalInterface
