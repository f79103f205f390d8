// The cloud's catalog rules of a purchase ("BuyItem_JS"): what one more of
// an item costs the caller in a currency and whether the caller may own one
// more. The client names only the item and the currency; everything else
// comes from the cloud's copy of the catalog and the caller's inventory:
// - an item is priced by its "BUY_" + key record in that currency;
// - "PROJECT_SLOTS" is priced by the "PROJECT_SLOTS_DATA" equation with
//   x = owned - "Initial" slots: GOLD the value, GEM trunc(GOLD / 7.0); no
//   slot is sold at its "Max" or when the equation gives no whole,
//   non-negative value;
// - a "OneTimePurchase" item the buyer owns is refused, a stackable item
//   (a currency) is refused past its "Max", any other item is owned once;
// - the currency must be a catalog currency other than the item, and the
//   balance at least the price.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "platform/cloud/FunctionHost.h"

namespace CloudFunctions::PurchaseRules {

inline constexpr const char* projectSlotsKey = "PROJECT_SLOTS";
inline constexpr const char* projectSlotsDataKey = "PROJECT_SLOTS_DATA";
inline constexpr const char* slotGoldKey = "GOLD";
inline constexpr const char* slotGemKey = "GEM";

// The price the caller pays for one more of the item in the currency, after
// every rule above; throws FunctionError naming the refusal.
long long Charge(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog,
                 const nlohmann::ordered_json& inventory, const std::string& itemKey, const std::string& currencyKey);

}  // namespace CloudFunctions::PurchaseRules
