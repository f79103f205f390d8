// The headless check of a catalog archive: loads it through the catalog,
// builds every item and tells what it holds. Used by `tamble --check-catalog`.
#pragma once

#include <string>

#include "foundation/ISerializable.h"

namespace TambleEngine::Database {

struct CatalogCheck {
  // {"records", "version", "tags": {tag: count}, "dropped"}; an archive that
  // does not load gives also "error".
  Json summary;
  // Nothing was dropped and the archive loaded whole.
  bool ok = false;

  static CatalogCheck Run(const std::string& path);
  // The shipped archive: "catalog.zip" in the shipped files.
  static std::string ShippedCatalog();
};

}  // namespace TambleEngine::Database
