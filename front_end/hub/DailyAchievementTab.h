// The page of the daily achievements; what it shows is its cards' own.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {

class DailyAchievementTab final : public UIObject {};

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
