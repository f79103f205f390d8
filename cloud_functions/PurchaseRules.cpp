/*
 * Computes the price of one more unit of an item from catalog records and the caller's inventory,
 * refusing by throwing FunctionError. Charge first checks the currency, then takes one of two
 * paths: project slots are priced by an equation, anything else by its purchase record and
 * ownership rules. Both paths end in the same balance check. The inventory is only read, so taking
 * the price and adding the item are left to the caller.
 */
#include "cloud_functions/PurchaseRules.h"

#include "cloud_functions/FunctionRegistry.h"
#include "platform/math/SlotPrice.h"

namespace CloudFunctions::PurchaseRules {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Cloud::FunctionContext;

// A key that is missing or holds no integer counts as none owned.
long long Owned(const Json& inventory, const std::string& key) {
  const auto found = inventory.find(key);
  return found != inventory.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

bool IsCurrency(const Json& record) { return record.value("Type", "") == "CURRENCY"; }

// Tells a missing or non-integer member apart from a real 0, which matters for "Max": no value
// means no cap, while 0 means nothing may be owned.
std::optional<long long> IntegerMember(const Json& record, const char* name) {
  const auto found = record.find(name);
  if (found == record.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<long long>();
}

// The record goes through its text form to become the ordered JSON type the other helpers take.
// The caller's refusal text is thrown when the record is missing or no object.
Json Record(FunctionContext& context, CatalogCopy& catalog, const std::string& key, const std::string& refusal) {
  auto record = catalog.Record(context, key);
  if (!record || !record->is_object()) throw FunctionError(refusal);
  return Json::parse(record->dump());
}

// The amount of the currency's cost part in the "BUY_" + key record.
std::optional<long long> ListedPrice(const Json& purchase, const std::string& currencyKey) {
  const auto costs = purchase.find("Costs");
  if (costs == purchase.end() || !costs->is_object()) return std::nullopt;
  // "Items" is searched before "Currencies", so a part listed under both is priced by the one in
  // "Items".
  for (const char* group : {"Items", "Currencies"}) {
    const auto parts = costs->find(group);
    if (parts == costs->end() || !parts->is_array()) continue;
    for (const auto& part : *parts) {
      if (!part.is_object() || !part.contains("Item") || !part["Item"].is_object()) continue;
      if (part["Item"].value("Key", "") != currencyKey) continue;
      // The search ends at the first match even if its amount is unusable: a missing, zero or
      // negative amount means no price, and later parts are not tried.
      const auto amount = IntegerMember(part, "Amount");
      // The first part of the currency is its price, as on the client.
      return amount && *amount > 0 ? amount : std::nullopt;
    }
  }
  return std::nullopt;
}

long long SlotCharge(FunctionContext& context, CatalogCopy& catalog, const Json& inventory,
                     const std::string& currencyKey) {
  const Json slots = Record(context, catalog, projectSlotsKey, "Refused: the catalog has no project slots.");
  const long long owned = Owned(inventory, projectSlotsKey);
  const auto max = IntegerMember(slots, "Max");
  // With a "Max" of 5, a player owning 4 may go on and one owning 5 is refused.
  if (max && owned >= *max) throw FunctionError("Refused: PROJECT_SLOTS is at its cap.");
  const Json data = Record(context, catalog, projectSlotsDataKey, "Refused: the catalog has no slot price.");
  const auto custom = data.find("CustomData");
  const std::string equation =
      custom != data.end() && custom->is_object() && custom->contains("equation") && (*custom)["equation"].is_string()
          ? (*custom)["equation"].get<std::string>()
          : std::string();
  // The equation yields both prices together, and the currency then selects one. A currency other
  // than GOLD or GEM has no slot price, even if the catalog knows it.
  const auto price = Platform::Math::NextSlotPrice(equation, owned, IntegerMember(slots, "Initial").value_or(0)).price;
  if (!price) throw FunctionError("Refused: the slot equation gives no price.");
  if (currencyKey == slotGoldKey) return price->gold;
  if (currencyKey == slotGemKey) return price->gem;
  throw FunctionError("Refused: PROJECT_SLOTS has no price in " + currencyKey + ".");
}

// The one-time rule comes first and so binds currencies as well. After it, a currency may be
// bought up to its cap: with a "Max" of 100, owning 99 passes and owning 100 is refused. Without a
// "Max" there is no limit.
void CheckCap(const Json& item, const Json& purchase, long long owned, const std::string& itemKey) {
  if (purchase.value("OneTimePurchase", false) && owned > 0)
    throw FunctionError("Refused: " + itemKey + " is a one-time purchase the player owns.");
  if (IsCurrency(item)) {
    const auto max = IntegerMember(item, "Max");
    if (max && owned + 1 > *max) throw FunctionError("Refused: " + itemKey + " is at its cap.");
  } else if (owned > 0) {
    throw FunctionError("Refused: " + itemKey + " is owned already.");
  }
}

}  // namespace

long long Charge(FunctionContext& context, CatalogCopy& catalog, const Json& inventory, const std::string& itemKey,
                 const std::string& currencyKey) {
  const Json currency = Record(context, catalog, currencyKey, "Refused: " + currencyKey + " is no currency.");
  // Buying a currency with itself is refused here, before any price is looked up.
  if (!IsCurrency(currency) || currencyKey == itemKey)
    throw FunctionError("Refused: " + currencyKey + " is no currency of " + itemKey + ".");
  long long price = 0;
  if (itemKey == projectSlotsKey) {
    price = SlotCharge(context, catalog, inventory, currencyKey);
  } else {
    // One text serves three cases: no item record, no purchase record, and no usable cost in this
    // currency.
    const std::string refusal = "Refused: " + itemKey + " has no price in " + currencyKey + ".";
    const Json item = Record(context, catalog, itemKey, refusal);
    const Json purchase = Record(context, catalog, "BUY_" + itemKey, refusal);
    const auto listed = ListedPrice(purchase, currencyKey);
    if (!listed) throw FunctionError(refusal);
    CheckCap(item, purchase, Owned(inventory, itemKey), itemKey);
    price = *listed;
  }
  // A balance equal to the price is enough.
  if (Owned(inventory, currencyKey) < price) throw FunctionError("Refused: not enough " + currencyKey + ".");
  return price;
}

}  // namespace CloudFunctions::PurchaseRules
