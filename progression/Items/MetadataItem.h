// A configuration record of the catalog (rank table, achievement list,
// default items, ...), made from the record alone.
#pragma once

#include "progression/Items/BaseCatalogItem.h"

namespace TambleEngine::Items {

class MetadataItem final : public BaseCatalogItem {
public:
  MetadataItem() = default;

  void InitMetadataItem(const Json& record) { CatalogData = record; }
  // The record's "CustomData", or null (a JSON null) when it has none.
  Json CustomData() const {
    if (!CatalogData.is_object()) return nullptr;
    const auto found = CatalogData.find("CustomData");
    return found == CatalogData.end() ? Json(nullptr) : *found;
  }
};

}  // namespace TambleEngine::Items
