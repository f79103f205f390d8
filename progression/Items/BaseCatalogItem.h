// The base of every typed catalog item: the record it was made from, with
// its key and tags. Items are shared objects: the catalog, the inventory and
// every screen hold the same one.
#pragma once

#include <string>
#include <vector>

#include "foundation/ISerializable.h"

namespace TambleEngine::Items {

class BaseCatalogItem {
public:
  virtual ~BaseCatalogItem() = default;

  Json CatalogData;
  std::vector<std::string> tags;
  std::string key;

protected:
  BaseCatalogItem() = default;
};

}  // namespace TambleEngine::Items
