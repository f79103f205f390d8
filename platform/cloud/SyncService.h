// The per-identity datasets: listing a dataset's records with the sync
// count and session token, replacing records by patches, and listing and
// deleting datasets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudResult.h"

namespace Platform::Cloud {

// Answers come through the reply, not as return values. ListRecords hands out the session token
// that UpdateRecords takes, so a caller lists a dataset before it changes it.
class SyncService {
public:
  struct Record {
    std::string key;
    std::optional<std::string> value;  // none: deleted
    std::int64_t syncCount = 0;
  };
  // datasetExists tells a missing dataset from one that merely has no records.
  struct Records {
    std::vector<Record> records;
    std::int64_t datasetSyncCount = 0;
    std::string syncSessionToken;
    bool datasetExists = false;
  };
  // The value is optional so that a Remove can go without one; a patch left at its defaults is a
  // Replace.
  struct Patch {
    enum class Op { Replace, Remove };
    Op op = Op::Replace;
    std::string key;
    std::optional<std::string> value;
    std::int64_t syncCount = 0;
  };
  struct Dataset {
    std::string name;
    std::int64_t numRecords = 0;
  };

  virtual ~SyncService() = default;
  virtual void ListRecords(const std::string& identityId, const std::string& dataset, std::int64_t lastSyncCount,
                           CloudReply<Records> reply) = 0;
  // The patches are passed by value, so a caller can move them in. The strings are references: an
  // implementation that answers after returning must copy what it still needs.
  virtual void UpdateRecords(const std::string& identityId, const std::string& dataset,
                             const std::string& syncSessionToken, std::vector<Patch> patches,
                             CloudReply<std::vector<Record>> reply) = 0;
  virtual void ListDatasets(const std::string& identityId, CloudReply<std::vector<Dataset>> reply) = 0;
  virtual void DeleteDataset(const std::string& identityId, const std::string& dataset, CloudReply<Nothing> reply) = 0;
};

}  // namespace Platform::Cloud
