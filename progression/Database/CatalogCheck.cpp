/*
 * Loads the archive into the shared catalog, builds each record through GetItemByKey and puts the
 * counts, the file's MD5 and a load error into a JSON summary. The run replaces the records in use
 * and leaves the archive's in memory.
 */
#include "progression/Database/CatalogCheck.h"

#include "foundation/FUtility.h"
#include "foundation/MD5.h"
#include "platform/engine/Application.h"
#include "progression/Database/CatalogDatabase.h"

namespace TambleEngine::Database {

CatalogCheck CatalogCheck::Run(const std::string& path) {
  CatalogCheck check;
  std::string error;
  try {
    // An unreadable record reaches this callback; an archive that does not open is thrown to the
    // outer catch.
    Platform::Engine::Routine load = CatalogDatabase::SetDatabaseFromFileIE(path, [&error](std::exception_ptr failure) {
      if (!failure) return;
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        error = e.what();
      }
    });
    // The slices' waits mean nothing here: run them back to back.
    while (load.Step()) {
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  const std::size_t read = CatalogDatabase::Keys().size();
  std::size_t dropped = 0;
  // Keys returns a copy, which the loop needs because a build that gives nothing removes its
  // record from the catalog.
  for (const std::string& key : CatalogDatabase::Keys()) {
    try {
      if (!CatalogDatabase::GetItemByKey(key)) ++dropped;
    } catch (const std::exception&) {
      ++dropped;
    }
  }
  const auto bytes = Utility::FUtility::ReadBinary(path);
  check.summary["records"] = read - dropped;
  check.summary["version"] = bytes ? Utility::FUtility::MD5::GenerateMD5Value(*bytes) : "";
  Json tags = Json::object();
  for (const std::string& tag : CatalogDatabase::TagsInUse()) {
    // A tag whose records were all removed keeps an empty list in the index and is left out.
    if (const std::size_t count = CatalogDatabase::CountWithTag(tag)) tags[tag] = count;
  }
  check.summary["tags"] = std::move(tags);
  check.summary["dropped"] = dropped;
  if (!error.empty()) check.summary["error"] = error;
  check.ok = error.empty() && dropped == 0;
  return check;
}

std::string CatalogCheck::ShippedCatalog() {
  return (Platform::Engine::Application::StreamingAssetsPath() / "catalog.zip").string();
}

}  // namespace TambleEngine::Database
