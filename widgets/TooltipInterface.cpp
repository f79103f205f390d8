/*
 * Shows a header and types a description beneath it, and keeps a list of the live tooltips. OnInit
 * adds to that list, DestroyInterface removes from it, and the static functions work on the whole
 * of it. Set starts over each time, with SetTextCo doing the typing.
 */
#include "widgets/TooltipInterface.h"

#include "shell/utility/UtilityCoroutine.h"
#include "widgets/OverlayList.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Routine;

namespace {

OverlayList<TooltipInterface>& Live() { return OverlayList<TooltipInterface>::Live(); }

// The length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  // A stray continuation byte counts as 1, so malformed text still moves forward.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void TooltipInterface::DestroyAll() { Live().DestroyAll(); }

const std::vector<Platform::Engine::Handle<TooltipInterface>>& TooltipInterface::ObjectList() { return Live().Items(); }

void TooltipInterface::OnInit() {
  BaseInterface::OnInit();
  Live().Add(*this);
}

bool TooltipInterface::DestroyInterface() {
  // A refusal changes nothing: the tooltip stays in the list.
  if (!CanDestroy()) return false;
  BaseInterface::DestroyInterface();
  Live().Remove(*this);
  return true;
}

void TooltipInterface::Set(std::string headerText, std::string descriptionText,
                           Utility::ActionDelegate finishedTextCallback) {
  // Comes first, or the old routine would go on writing to the same label.
  StopAllRoutines();
  GetSceneObject().SetActive(true);
  header = std::move(headerText);
  description = std::move(descriptionText);
  if (textHeader) textHeader->SetText(header);
  if (textDescription) SetText(*textDescription, description, letterTime, std::move(finishedTextCallback));
  OnEnterEffect(fadeTime, true, {}, nullptr);
}

void TooltipInterface::SetText(Platform::UI::Label& textComp, std::string text, float displayTime,
                               Utility::ActionDelegate callback) {
  // The routine owns its text and callback, as it outlives this call.
  Utility::Coroutine::SafeStartCoroutine(*this, SetTextCo(&textComp, std::move(text), displayTime, std::move(callback)),
                                         false);
}

// The first letter shows at once; the callback runs one letter-time after
// the last. A letter is a whole UTF-8 sequence.
Routine TooltipInterface::SetTextCo(Platform::Engine::Handle<Platform::UI::Label> textComp, std::string text,
                                    float displayTime, Utility::ActionDelegate callback) {
  // Under a millisecond a letter, the whole text and the callback come in one step, without a
  // wait.
  if (displayTime < 0.001f) {
    if (textComp) textComp->SetText(text);
    callback();
    co_return;
  }
  if (textComp) textComp->SetText("");
  std::size_t shown = 0;
  while (shown < text.size()) {
    // The minimum guards against a sequence cut off at the end. For "aé", 3 bytes long, shown goes
    // from 0 to 1 to 3.
    shown = std::min(text.size(), shown + SequenceLength(static_cast<unsigned char>(text[shown])));
    if (textComp) textComp->SetText(text.substr(0, shown));
    co_await Platform::Engine::Seconds(displayTime);
  }
  // Runs even if the label has gone, and at once for an empty text.
  callback();
}

}  // namespace TambleEngine::GraphicalInterface
