// One score category's row of score buttons: index i lit means a score of
// i + 1. With a callback the buttons choose the score; without one the row
// only shows a score (a level's average on its card). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class VoteTypeInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::VoteTypeInterface>();
  static constexpr const char* VOTEINDICATIONKEY = "VOTE";
  using VoteCallback = std::function<void(int)>;

  std::string ClassName() const override { return className; }

  void Set(const std::string& typeName, VoteCallback callback, int nrScores, int startIndex);
  // Buttons up to the index are lit; -1 lights none.
  void SetVisualValue(int index);
  void OnClickVotingButton(int index);

  // --- Authored data ---
  Platform::UI::Label* typeText = nullptr;
  std::vector<ButtonInterface*> votingButtonOptions;

  VoteCallback voteCallback;
  int CurrIndex = 0;
  bool HasChangedIndex = false;
};

}  // namespace TambleEngine::GraphicalInterface
