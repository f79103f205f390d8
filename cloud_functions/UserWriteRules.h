// The cloud's rules on what a client writes to its own user item that need
// the catalog: an "avatarID" names an item tagged "Avatar" (the access
// rules already ask that the player owns it), and a "progress" flag that a
// catalog progress item grants (its record's "CustomData" "progress": the
// flags, as numbers) is set only while the player owns such an item. Flags
// no catalog item grants stay the client's own, as the access rules allow.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions::UserWriteRules {

std::optional<std::string> Check(const Platform::Cloud::TableService::Item* before,
                                 const Platform::Cloud::TableService::Item& after,
                                 Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog);

}  // namespace CloudFunctions::UserWriteRules
