// One goal of the player: a counter towards a goal, a claim state and the
// items granted on claiming. Defined by an element of the "Regular" or
// "Daily" list of the catalog's "ACHIEVEMENT_LIST"; the achievement manager
// owns the records and changes their progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ISerializable.h"

class Achievement {
public:
  enum class AchievementType { Regular = 0, Daily = 1 };

  struct Reward {
    std::string itemKey;
    std::int32_t amount = 0;
  };

  struct Progress {
    int current = 0;
    int goal = 1;
    std::string completiondate = "0";
    std::optional<std::string> special;

    bool HasReachedGoal() const;
    float GetPercentage() const;
    // `special` when set, else "current/goal" with current capped at goal.
    std::string GetText() const;
  };

  std::int32_t id = 0;
  std::string title;
  std::string description;
  AchievementType type = AchievementType::Regular;
  std::vector<Reward> rewards;
  Achievement::Progress progress;

  Achievement() = default;
  // From a catalog element {"id", "title", "desc", "goal", "special"?,
  // "rewards": [{"id", "amount"}]}; throws Json::exception on a missing or
  // mistyped member.
  Achievement(const TambleEngine::Json& element, AchievementType category);

  // Claimed: a Regular one once its completion date is set, a Daily one
  // once its goal is reached.
  bool IsCompleted() const;
};
