// The vote widget: one row per score category with its start score, an info
// text and an optional submit button. It hands out the scores (1 to 5, in
// the categories' order) and whether the player touched any row.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/VoteTypeInterface.h"

namespace TambleEngine::GraphicalInterface {

class VoteInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::VoteInterface>();
  static constexpr float visibilityTime = 0.4f;
  // Category name and start index.
  using VoteOption = std::pair<std::string, int>;
  using SubmitAction = std::function<void(bool changed, const std::vector<int>& scores)>;
  using ChangeAction = std::function<void(const std::vector<int>& scores)>;

  std::string ClassName() const override { return className; }

  void Set(std::vector<VoteOption> options, int nrScoresPerRow, SubmitAction submit, ChangeAction change,
           const std::string& text);
  std::vector<int> GetVoteValues(bool& changed) const;
  void OnChange();
  void OnSubmit();

  // --- Authored data ---
  std::vector<VoteTypeInterface*> voteTypeInterface;
  Platform::UI::Label* infoText = nullptr;
  ButtonInterface* submitButton = nullptr;

  std::vector<VoteOption> voteOptions;
  SubmitAction onSubmit;
  ChangeAction onChange;
  bool HasVoteChanged = false;
};

}  // namespace TambleEngine::GraphicalInterface
