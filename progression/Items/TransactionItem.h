// A priced purchase ("BUY_" + item key): what it costs and what it gives,
// made from the record alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progression/Items/BaseCatalogItem.h"

namespace TambleEngine::Items {

class TransactionItem final : public BaseCatalogItem {
public:
  struct TransactionPart {
    std::string itemKey;
    std::int32_t amount = 0;
    Json customData;
  };

  TransactionItem() = default;

  std::vector<TransactionPart> costs;
  std::vector<TransactionPart> rewards;
  Json customData;
  bool IsOneTimePurchase = false;

  // Items before currencies in each list, each in the record's order.
  void InitTransactionItem(const Json& record);
};

}  // namespace TambleEngine::Items
