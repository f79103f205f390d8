// The count-down before play: an authored list of items (the numbers and a
// start word), each of which pops in from 0.4 of its size with its
// graphics fading in, holds, and shrinks away, on screen for 1.1 times its
// display time. A list run waits its initial share of the start time, then
// shows the items one after another at equal intervals and runs the
// finished action at the end of the start time; showing one item by index
// ends a run and hides the others. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CountDownObject final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CountDownObject>();
  static constexpr const char* showSound = "Countdown_Object";
  static constexpr float popStartScale = 0.4f;
  // Of the display time: the fades, and when the shrinking starts.
  static constexpr float fadeShare = 0.2f;
  static constexpr float holdShare = 0.9f;

  class CountDownItem {
  public:
    // Stops the item's previous showing and starts a new one.
    void Show(float displayTime);
    void SetActive(bool active);
    bool IsShowing() const { return myCoroutine.IsRunning(); }

    // --- Authored data ---
    Platform::Engine::Handle<Platform::UI::RectTransform> graphicRoot;
    Platform::Engine::Handle<Platform::UI::Label> textComponent;
    std::string textToShow;

  private:
    static Platform::Engine::Routine ShowIE(Platform::Engine::Handle<Platform::UI::RectTransform> root,
                                            Platform::Engine::Handle<Platform::UI::Label> label, std::string text,
                                            float displayTime);

    Platform::Engine::RoutineHandle myCoroutine;
  };

  // Activates the count-down and hides every item.
  void Init();
  // The list run over `startTime` seconds, on the count-down itself.
  void Show(float startTime, Utility::ActionDelegate onFinished);
  // Ends a run, hides every item and shows the one at the index; an index
  // past the list is logged and shows nothing.
  void ShowIndex(int index, float displayTime);

  // --- Authored data ---
  std::vector<CountDownItem> countDownItemList;
  float initialWaitTime = 0.0f;

private:
  void HideAll();
  static Platform::Engine::Routine ShowListIE(Platform::Engine::Handle<CountDownObject> self, float startTime,
                                              Utility::ActionDelegate onFinished);
};

}  // namespace TambleEngine::GraphicalInterface
