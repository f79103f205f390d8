// The achievement widgets' looks, drawn in code: the card of a regular
// achievement (badge, title, description, bar and the claimable and owned
// marks), the card of a daily one, and the "AchievementInfoConfirmScreen"
// pop-up. Registering also makes the achievement card the shelves' card of
// achievements. Main thread only.
#pragma once

#include <string>

#include "front_end/hub/AchievementInterface.h"
#include "front_end/hub/DailyAchievementInterface.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::AchievementTemplates {

inline constexpr const char* achievementCard = "AchievementCard";
inline constexpr const char* dailyAchievementCard = "DailyAchievementCard";
inline constexpr float cardWidth = 300.0f;
inline constexpr float cardHeight = 260.0f;

void Register();
void Unregister();

AchievementInterface& BuildAchievementCard(Platform::Engine::SceneObject& parent, const std::string& name);
DailyAchievementInterface& BuildDailyAchievementCard(Platform::Engine::SceneObject& parent, const std::string& name);

}  // namespace TambleEngine::GraphicalInterface::AchievementTemplates
