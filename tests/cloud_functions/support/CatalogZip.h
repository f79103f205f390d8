// A catalog archive as the cloud's copy reads it: one JSON record per
// entry under "items/", written through a temporary file; and the cloud's
// login and item functions on one catalog copy.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/UserFunctions.h"

namespace TestSupport {

// A cost or reward part of a purchase record: {"Amount", "Item": {"Key"}}.
inline nlohmann::ordered_json Part(const std::string& key, long long amount) {
  return {{"Amount", amount}, {"Item", {{"Key", key}}}};
}

template <class Record = nlohmann::json>
std::string CatalogZip(const std::map<std::string, Record>& records) {
  const auto path = std::filesystem::temp_directory_path() / ("tamble-catalog-" + std::to_string(::getpid()) + ".zip");
  std::filesystem::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  std::vector<std::string> texts;
  texts.reserve(records.size());
  for (const auto& [key, record] : records) {
    texts.push_back(record.dump());
    zip_source_t* source = zip_source_buffer(archive, texts.back().data(), texts.back().size(), 0);
    zip_file_add(archive, ("items/" + key + ".json").c_str(), source, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

// "UserLogin_JS" and the item functions ("BuyItem_JS", "GrantReward_JS", ...).
inline std::shared_ptr<CloudFunctions::FunctionRegistry> ItemRegistry() {
  auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
  auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
  CloudFunctions::UserFunctions::Register(*registry, catalog);
  CloudFunctions::ItemFunctions::Register(*registry, catalog);
  return registry;
}

}  // namespace TestSupport
