// The cloud's rules on what a client writes to its own user item that need
// the catalog: an "avatarID" names an item tagged "Avatar" (the access
// rules already ask that the player owns it), and a "progress" flag the
// client adds is either a tutorial flag (one the game's tutorial states
// stand for) or one that a catalog progress item the player owns grants
// (its record's "CustomData" "progress": the flags, as numbers).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions::UserWriteRules {

// The progress flags of the tutorial states ("tutorials/states.json"):
// the editor tutorial's EDIT_ACCESS and the story's STORYMODE_ACCESS.
inline constexpr long long tutorialFlags = 4 | 128;
// What a client may set itself: the tutorial flags and LEVELBROWSER_ACCESS,
// which the level browser sets when the player first opens it.
inline constexpr long long clientFlags = tutorialFlags | 32;

std::optional<std::string> Check(const Platform::Cloud::TableService::Item* before,
                                 const Platform::Cloud::TableService::Item& after,
                                 Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog);

}  // namespace CloudFunctions::UserWriteRules
