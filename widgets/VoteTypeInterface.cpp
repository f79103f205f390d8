/*
 * Shows a score as a run of lit buttons and records clicks. Set resets the row and wires its
 * buttons; a click then stores the index, notifies the callback and relights the row through
 * SetVisualValue.
 */
#include "widgets/VoteTypeInterface.h"

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface {

void VoteTypeInterface::Set(const std::string& typeName, VoteCallback callback, int nrScores, int startIndex) {
  GetSceneObject().SetActive(true);
  voteCallback = std::move(callback);
  CurrIndex = startIndex;
  if (typeText) typeText->SetText(typeName);
  HasChangedIndex = false;
  if (static_cast<int>(votingButtonOptions.size()) < nrScores) {
    Debug::LogError(ClassName() + ": Tried handling level score, but there were not enough vote option buttons.");
    return;
  }
  for (int i = 0; i < static_cast<int>(votingButtonOptions.size()); ++i) {
    ButtonInterface* button = votingButtonOptions[static_cast<std::size_t>(i)];
    if (!button) continue;
    if (i >= nrScores) {
      button->GetSceneObject().SetActive(false);
      continue;
    }
    button->GetSceneObject().SetActive(true);
    if (voteCallback) {
      button->SetOnClick([this, i] { OnClickVotingButton(i); });
    } else {
      // The empty action replaces a handler from an earlier Set when the row is reused for display
      // only.
      button->SetOnClick({});
    }
  }
  SetVisualValue(startIndex);
}

void VoteTypeInterface::SetVisualValue(int index) {
  for (int i = 0; i < static_cast<int>(votingButtonOptions.size()); ++i) {
    ButtonInterface* button = votingButtonOptions[static_cast<std::size_t>(i)];
    if (!button) continue;
    // Index 2 lights buttons 0, 1 and 2.
    const bool lit = i <= index;
    button->SetCustomHighlightActive(lit, VOTEINDICATIONKEY, true);
    if (lit) button->PlayClickedEffect(false);
  }
}

void VoteTypeInterface::OnClickVotingButton(int index) {
  // Both fields are set before the callback, because VoteInterface reads them during it. Clicking
  // the current score again also counts as a change.
  HasChangedIndex = true;
  CurrIndex = index;
  if (voteCallback) voteCallback(index);
  SetVisualValue(index);
}

}  // namespace TambleEngine::GraphicalInterface
