/*
 * Builds an achievement from its catalog element and answers questions about its progress, working
 * each answer out from the stored counter and date on demand.
 */
#include "progression/Achievement.h"

#include <algorithm>

bool Achievement::Progress::HasReachedGoal() const {
  // Besides the plain count, a ratio above 0.999 is enough, so 1999 of 2000 counts as reached. A
  // counter of 0 with a goal of 0 passes the first test and never gets to the division.
  return current >= goal || static_cast<float>(current) / static_cast<float>(goal) > 0.999f;
}

float Achievement::Progress::GetPercentage() const {
  return current < goal ? static_cast<float>(current) / static_cast<float>(goal) : 1.0f;
}

std::string Achievement::Progress::GetText() const {
  if (special) return *special;
  return std::to_string(std::min(current, goal)) + "/" + std::to_string(goal);
}

Achievement::Achievement(const TambleEngine::Json& element, AchievementType category) : type(category) {
  id = element.at("id").get<std::int32_t>();
  title = element.at("title").get<std::string>();
  description = element.at("desc").get<std::string>();
  progress.goal = element.at("goal").get<int>();
  if (const auto special = element.find("special"); special != element.end()) {
    progress.special = special->get<std::string>();
  }
  for (const TambleEngine::Json& reward : element.at("rewards")) {
    rewards.push_back({reward.at("id").get<std::string>(), reward.at("amount").get<std::int32_t>()});
  }
}

bool Achievement::IsCompleted() const {
  if (type == AchievementType::Daily) return progress.HasReachedGoal();
  // Any text other than "0" counts as a date here, the empty one included.
  return progress.completiondate != "0";
}
