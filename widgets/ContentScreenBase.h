// A stepped explanation screen: one page of content at a time, its text
// typed out at 0.01 s a letter, next and previous buttons, a confirm button
// on the last page, and a progress stepper with one step per page.
// Confirming the last page runs the finished action once and closes the
// screen. Every open screen is listed, so that all can be closed at once
// (DestroyAll). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Utility.h"
#include "widgets/ProgressStepper.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ContentScreenBase : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ContentScreenBase>();
  static constexpr float letterTime = 0.01f;
  static constexpr float screenEffectTime = 0.2f;
  static constexpr float pageHideTime = 0.2f;
  static constexpr float pageShowTime = 0.4f;
  static constexpr float stepButtonTime = 0.1f;
  static constexpr float confirmButtonTime = 0.3f;

  // One page: its object and the label its text is typed into.
  class Content {
  public:
    // The holder goes under the parent, hidden.
    Content(Platform::UI::RectTransform& holder, Platform::UI::RectTransform& parent, Platform::UI::Label* label);

    void Init(std::string text) { displayText = std::move(text); }
    // Shows or hides the page; showing types its text anew.
    void Show(bool show);
    // Stops the typing and empties the label.
    void Stop();

    const std::string& DisplayText() const { return displayText; }
    bool IsTyping() const { return showTextCo.IsRunning(); }

    Platform::Engine::Handle<Platform::UI::RectTransform> contentHolder;
    Platform::Engine::Handle<Platform::UI::Label> contentText;

  private:
    std::string displayText;
    Platform::Engine::RoutineHandle showTextCo;
  };

  std::string ClassName() const override { return className; }

  static const std::vector<Platform::Engine::Handle<ContentScreenBase>>& ObjectList();
  // Destroys every open screen; the list ends empty.
  static void DestroyAll();

  void Set(Utility::ActionDelegate onFinished);
  bool IsStepLast(int page) const { return page + 1 >= static_cast<int>(contentList.size()); }
  void DisplayNext() { DisplayIndex(currentContentIndex + 1, currentContentIndex); }
  void DisplayPrevious() { DisplayIndex(currentContentIndex - 1, currentContentIndex); }
  // Past the last page: finishes and closes.
  void DisplayIndex(int page, int previousPage);
  int CurrentContentIndex() const { return currentContentIndex; }

  bool DestroyInterface() override;

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> nextButton;
  Platform::Engine::Handle<ButtonInterface> previousButton;
  Platform::Engine::Handle<Platform::UI::RectTransform> contentRoot;
  Platform::Engine::Handle<Platform::UI::Label> contentText;
  Platform::Engine::Handle<ProgressStepper> progressStepper;
  Platform::Engine::Handle<BaseInterface> contentHolderInterface;
  std::vector<Content> contentList;
  std::vector<std::string> displayTextList;

protected:
  void OnInit() override;

private:
  void ShowPage(int page);
  void ClearContentText();
  void Leave();

  int currentContentIndex = 0;
  Utility::ActionDelegate onFinished;
};

}  // namespace TambleEngine::GraphicalInterface
