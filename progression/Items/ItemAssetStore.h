// The authored item assets that catalog records name by their "asset"
// path: one shared object per path for the whole run (also across catalog
// reloads), read from the data files under the items folder of the shipped
// files ("<path>.json", holding the class and its authored fields, with
// pictures beside them). A path is only ever a key of the store's index of
// that folder, never opened as given. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "progression/Items/BaseCatalogItem.h"

namespace TambleEngine::Items {

class ItemAssetStore {
public:
  // The asset at the path, read on first request; null when the store has
  // none. A data file that cannot be read throws std::runtime_error.
  static std::shared_ptr<BaseCatalogItem> Load(const std::string& path);
  // Every asset path of the index, sorted.
  static std::vector<std::string> Paths();

  // Another folder in place of the shipped one; forgets every object.
  static void SetRoot(const std::filesystem::path& root);
  // Puts an object under a path in place of its data file (tests).
  static void Register(const std::string& path, std::shared_ptr<BaseCatalogItem> asset);
  // Back to the shipped folder with nothing loaded (tests).
  static void Reset();
};

}  // namespace TambleEngine::Items
