// A tile of one rank and the reward received on reaching it, drawn as a
// rank already passed, the player's rank or one still ahead (greyed).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "progression/RankManager.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class RankRewardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RankRewardInterface>();
  enum class RankType { Previous = 0, Current = 1, Future = 2 };

  std::string ClassName() const override { return className; }

  // The reward of reaching the rank is the first of leaving the rank below.
  void Set(int rank);
  void Set(int rank, const std::optional<RankManager::Reward>& reward);
  void SetRankGraphicsActive(RankType type);

  bool IsGreyed() const { return greyed; }
  RankType ShownType() const { return shownType; }

  // --- Authored data ---
  Platform::UI::Label* rankText = nullptr;
  Platform::UI::Label* itemNameText = nullptr;
  Platform::UI::Label* descriptionText = nullptr;
  Platform::UI::RawImage* rewardImage = nullptr;
  std::vector<Platform::UI::Image*> previousRankImages;
  std::vector<Platform::UI::Image*> currentRankImages;
  std::vector<Platform::UI::Image*> futureRankImages;

private:
  void SetGreyed(bool value);

  bool greyed = false;
  RankType shownType = RankType::Current;
};

}  // namespace TambleEngine::GraphicalInterface
