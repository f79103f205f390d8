#include "widgets/ContentScreenBase.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;

std::vector<Handle<ContentScreenBase>>& OpenScreens() {
  static std::vector<Handle<ContentScreenBase>> objectList;
  return objectList;
}

void ShowWidget(const Handle<ButtonInterface>& button, bool show, float time) {
  if (button) button->ToggleVisibilityWithEffect(show, time, {}, true);
}

}  // namespace

// --- Content ---

ContentScreenBase::Content::Content(Platform::UI::RectTransform& holder, Platform::UI::RectTransform& parent,
                                    Platform::UI::Label* label)
    : contentHolder(&holder), contentText(label) {
  holder.GetSceneObject().SetParent(&parent.GetSceneObject());
  holder.GetSceneObject().SetActive(false);
}

void ContentScreenBase::Content::Show(bool show) {
  if (contentHolder) contentHolder->GetSceneObject().SetActive(show);
  if (showTextCo) Utility::Coroutine::StopCoroutine(showTextCo, false);
  showTextCo = {};
  if (!show) return;
  const Handle<Platform::UI::Label> label = contentText;
  showTextCo = Utility::Coroutine::SafeStartCoroutine(Utility::Coroutine::DisplayTextContinuouslyIE(
                                                          displayText, letterTime,
                                                          [label](const std::string& shown) {
                                                            if (label) label->SetText(shown);
                                                          },
                                                          false),
                                                      false);
}

void ContentScreenBase::Content::Stop() {
  if (showTextCo) Utility::Coroutine::StopCoroutine(showTextCo, false);
  showTextCo = {};
  if (contentText) contentText->SetText("");
}

// --- The screen ---

const std::vector<Handle<ContentScreenBase>>& ContentScreenBase::ObjectList() { return OpenScreens(); }

void ContentScreenBase::DestroyAll() {
  std::vector<Handle<ContentScreenBase>>& list = OpenScreens();
  while (!list.empty()) {
    const Handle<ContentScreenBase> first = list.front();
    // A screen that is gone, or refuses, is dropped so the loop ends.
    if (!first || !first->DestroyInterface()) {
      if (!list.empty() && list.front() == first) list.erase(list.begin());
    }
  }
}

void ContentScreenBase::OnInit() {
  BaseInterface::OnInit();
  OpenScreens().emplace_back(this);
}

bool ContentScreenBase::DestroyInterface() {
  if (!BaseInterface::DestroyInterface()) return false;
  std::erase_if(OpenScreens(), [this](const Handle<ContentScreenBase>& open) { return !open || open.Get() == this; });
  return true;
}

void ContentScreenBase::ClearContentText() {
  if (contentText) contentText->SetText("");
}

void ContentScreenBase::Set(Utility::ActionDelegate finished) {
  onFinished = std::move(finished);
  const Handle<ContentScreenBase> self(this);
  const Utility::ActionDelegate next = [self] {
    if (StillExists(self)) self->DisplayNext();
  };
  if (confirmButton) confirmButton->SetOnClick(next);
  if (nextButton) nextButton->SetOnClick(next);
  if (previousButton)
    previousButton->SetOnClick([self] {
      if (StillExists(self)) self->DisplayPrevious();
    });
  const bool single = contentList.size() == 1;
  if (confirmButton) confirmButton->SetActive(single);
  if (nextButton) nextButton->SetActive(!single);
  if (previousButton) previousButton->SetActive(false);
  if (progressStepper) {
    progressStepper->SetCurrentStep(currentContentIndex, false);
    progressStepper->SetMaxStep(static_cast<int>(contentList.size()) - 1);
  }
  Platform::Engine::Routines::StopAll(*this);
  ClearContentText();
  SetActive(true);
  if (contentHolderInterface) contentHolderInterface->SetActive(false);
  for (std::size_t i = 0; i < contentList.size(); ++i) {
    if (i < displayTextList.size()) {
      contentList[i].Init(displayTextList[i]);
    } else {
      Debug::LogError(std::string(className) +
                      ": Content was missing text, make sure there are the same number of display texts as contents");
      contentList[i].Init("");
    }
  }
  ToggleVisibilityWithEffect(
      true, screenEffectTime,
      [self] {
        if (StillExists(self)) self->DisplayIndex(0, -1);
      },
      true);
}

void ContentScreenBase::Leave() {
  const Utility::ActionDelegate finished = onFinished;
  finished();
  // The widgets to hide, named before the screen's object may go.
  std::vector<Handle<BaseInterface>> shown;
  for (BaseInterface* widget : GetSceneObject().GetComponentsInChildren<BaseInterface>()) shown.emplace_back(widget);
  DestroyInterface();
  for (const Handle<BaseInterface>& widget : shown) {
    if (widget) widget->ToggleVisibilityWithEffect(false, screenEffectTime, {}, true);
  }
}

void ContentScreenBase::DisplayIndex(int page, int previousPage) {
  const int pages = static_cast<int>(contentList.size());
  if (page >= pages) {
    Leave();
    return;
  }
  if (page < 0) return;
  const bool last = IsStepLast(page);
  if (previousPage >= 0 && previousPage < pages) contentList[static_cast<std::size_t>(previousPage)].Stop();
  for (const Handle<ButtonInterface>& button : {confirmButton, nextButton, previousButton}) {
    if (button) button->SetActive(false);
  }
  if (confirmButton) confirmButton->SetIntervalEffectActive(last, true, true);
  if (nextButton) nextButton->SetIntervalEffectActive(!last, true, true);
  if (progressStepper) {
    progressStepper->SetActive(!last);
    progressStepper->SetCurrentStep(page, false);
  }
  if (previousPage < 0) {
    ShowPage(page);
    return;
  }
  const Handle<ContentScreenBase> self(this);
  ShowWidget(nextButton, false, stepButtonTime);
  ShowWidget(previousButton, false, stepButtonTime);
  ClearContentText();
  const Utility::ActionDelegate show = [self, page] {
    if (StillExists(self)) self->ShowPage(page);
  };
  if (contentHolderInterface) {
    contentHolderInterface->ToggleVisibilityWithEffect(false, pageHideTime, show, true);
  } else {
    show();
  }
}

void ContentScreenBase::ShowPage(int page) {
  const bool last = IsStepLast(page);
  for (Content& content : contentList) content.Show(false);
  contentList[static_cast<std::size_t>(page)].Show(true);
  currentContentIndex = page;
  if (contentHolderInterface) contentHolderInterface->ToggleVisibilityWithEffect(true, pageShowTime, {}, true);
  ShowWidget(nextButton, !last, stepButtonTime);
  ShowWidget(previousButton, page > 0, stepButtonTime);
  ShowWidget(confirmButton, last, confirmButtonTime);
}

}  // namespace TambleEngine::GraphicalInterface
