/*
 * Fills a transaction from its catalog record through lookups that answer a shared null instead of
 * failing, so missing or mistyped members become defaults.
 */
#include "progression/Items/TransactionItem.h"

namespace TambleEngine::Items {
namespace {

// Static, so MemberOrNull can return a reference to it that outlives the call.
const Json& Null() {
  static const Json null;
  return null;
}

const Json& MemberOrNull(const Json& token, const char* name) {
  if (!token.is_object()) return Null();
  const auto found = token.find(name);
  return found == token.end() ? Null() : *found;
}

// Each element adds a part, even a malformed one, which gets an empty key and amount 0. A section
// without the list adds nothing.
void AppendParts(const Json& section, const char* list, std::vector<TransactionItem::TransactionPart>& parts) {
  const Json& elements = MemberOrNull(section, list);
  if (!elements.is_array()) return;
  for (const Json& element : elements) {
    TransactionItem::TransactionPart part;
    const Json& amount = MemberOrNull(element, "Amount");
    part.amount = amount.is_number_integer() ? amount.get<std::int32_t>() : 0;
    const Json& item = MemberOrNull(element, "Item");
    const Json& key = MemberOrNull(item, "Key");
    if (key.is_string()) part.itemKey = key.get<std::string>();
    part.customData = MemberOrNull(item, "CustomData");
    parts.push_back(std::move(part));
  }
}

}  // namespace

void TransactionItem::InitTransactionItem(const Json& record) {
  CatalogData = record;
  customData = MemberOrNull(record, "CustomData");
  const Json& oneTime = MemberOrNull(record, "OneTimePurchase");
  IsOneTimePurchase = oneTime.is_boolean() && oneTime.get<bool>();
  // The parts are appended and the lists are not cleared, so this expects a freshly made item.
  for (const char* list : {"Items", "Currencies"}) AppendParts(MemberOrNull(record, "Costs"), list, costs);
  for (const char* list : {"Items", "Currencies"}) AppendParts(MemberOrNull(record, "Rewards"), list, rewards);
}

}  // namespace TambleEngine::Items
