// "UpdateAchievementProgress_JS" {"ids": [int], "change": int}: the only
// progress a client may report itself, for the achievements its tutorial
// flows advance (those marked "tutorial" in the catalog copy's
// "ACHIEVEMENT_LIST"). Each such id that is not claimed moves by the change,
// at most up to its goal; other ids are ignored, as the cloud's own rules
// advance them. The reply is the caller's whole "achievements" record, the
// one the "achievement" claim checks the goal against.
#pragma once

#include <memory>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions::AchievementProgressFunctions {

inline constexpr const char* functionName = "UpdateAchievementProgress_JS";
// A report moves a tutorial achievement by at most this much.
inline constexpr long long maxChange = 1000;

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog);

}  // namespace CloudFunctions::AchievementProgressFunctions
