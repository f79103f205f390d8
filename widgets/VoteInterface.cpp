/*
 * Fills score rows from a list of options and reports the resulting scores. Set comes first: it
 * stores both callbacks and wires the rows to OnChange and the submit button to OnSubmit. Both
 * handlers read the scores back from the rows through GetVoteValues, so the rows hold the current
 * vote.
 */
#include "widgets/VoteInterface.h"

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface {

void VoteInterface::Set(std::vector<VoteOption> options, int nrScoresPerRow, SubmitAction submit, ChangeAction change,
                        const std::string& text) {
  // Checked before anything is touched, so a refused call keeps the previous options and
  // callbacks.
  if (voteTypeInterface.size() < options.size()) {
    Debug::LogError(ClassName() + ": Tried handling voting, but there were not enough voting type graphics.");
    return;
  }
  if (infoText) infoText->SetText(text);
  ToggleVisibilityWithEffect(true, visibilityTime, {}, true);
  voteOptions = std::move(options);
  onSubmit = std::move(submit);
  onChange = std::move(change);
  HasVoteChanged = false;
  for (std::size_t i = 0; i < voteTypeInterface.size(); ++i) {
    VoteTypeInterface* row = voteTypeInterface[i];
    if (!row) continue;
    if (i >= voteOptions.size()) {
      row->GetSceneObject().SetActive(false);
      continue;
    }
    row->Set(
        voteOptions[i].first, [this](int) { OnChange(); }, nrScoresPerRow, voteOptions[i].second);
  }
  if (submitButton) submitButton->SetOnClick([this] { OnSubmit(); });
}

std::vector<int> VoteInterface::GetVoteValues(bool& changed) const {
  changed = false;
  std::vector<int> scores;
  for (std::size_t i = 0; i < voteOptions.size() && i < voteTypeInterface.size(); ++i) {
    const VoteTypeInterface* row = voteTypeInterface[i];
    if (!row) continue;
    // Indices start at 0 and scores at 1, so index 2 is reported as 3.
    scores.push_back(row->CurrIndex + 1);
    changed = changed || row->HasChangedIndex;
  }
  return scores;
}

void VoteInterface::OnChange() {
  bool changed = false;
  const std::vector<int> scores = GetVoteValues(changed);
  if (changed) HasVoteChanged = true;
  if (onChange) onChange(scores);
}

void VoteInterface::OnSubmit() {
  ToggleVisibilityWithEffect(false, visibilityTime, {}, true);
  // Rows keep their change flags until their next Set, so hiding the widget first does not lose
  // them.
  bool changed = false;
  const std::vector<int> scores = GetVoteValues(changed);
  if (changed) HasVoteChanged = true;
  if (onSubmit) onSubmit(changed, scores);
}

}  // namespace TambleEngine::GraphicalInterface
