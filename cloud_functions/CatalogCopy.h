// The cloud's copy of the item catalog: the zip of JSON records stored as
// "Configs/PROD/catalog.zip", read the way the game reads it (every entry
// ending in ".json" is one record). What the functions need of it, its
// version and the initial allocations, is kept until the object's MD5
// changes. No object means no catalog: version "1" and nothing allocated.
// Used on the cloud thread only.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/cloud/FunctionHost.h"

namespace CloudFunctions {

class CatalogCopy {
public:
  static constexpr const char* objectKey = "Configs/PROD/catalog.zip";
  static constexpr const char* noCatalogVersion = "1";

  explicit CatalogCopy(std::string initialBucket = {}) : bucket(std::move(initialBucket)) {}

  // The upper-case MD5 of the stored archive, or "1" without one.
  std::string Version(Platform::Cloud::FunctionContext& context);
  // Item key to amount: a currency's "Initial", an inventory item's
  // "InitialAllocation", where above 0.
  std::map<std::string, long long> InitialAllocations(Platform::Cloud::FunctionContext& context);
  // The record with this "Key", or none.
  std::optional<nlohmann::json> Record(Platform::Cloud::FunctionContext& context, const std::string& key);
  // Every record by its "Key".
  const std::map<std::string, nlohmann::json>& Records(Platform::Cloud::FunctionContext& context);

  // The records' initial allocations in an archive's bytes; throws on an archive that cannot be read.
  static std::map<std::string, long long> ReadAllocations(const std::string& archive);
  // Every record of an archive's bytes by its "Key"; throws on an archive that cannot be read.
  static std::map<std::string, nlohmann::json> ReadRecords(const std::string& archive);
  static std::map<std::string, long long> AllocationsOf(const std::map<std::string, nlohmann::json>& records);

  const std::string bucket;

private:
  // Reads the archive again when its entity tag differs from the one kept.
  void Refresh(Platform::Cloud::FunctionContext& context);

  std::optional<std::string> entityTag_;
  std::string version_ = noCatalogVersion;
  std::map<std::string, long long> allocations_;
  std::map<std::string, nlohmann::json> records_;
};

}  // namespace CloudFunctions
