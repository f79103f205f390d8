// The per-identity datasets on the cloud thread: records with their sync
// counts, the dataset's own count, and the optimistic check that a patch
// carries the count it was made against.
#pragma once

#include "platform/cloud/SyncService.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/SqliteDatabase.h"

namespace Platform::Cloud::Local {

class SyncStore {
public:
  explicit SyncStore(SqliteDatabase& database);

  CloudResult<SyncService::Records> List(const Caller& caller, const std::string& identityId,
                                         const std::string& dataset, std::int64_t lastSyncCount);
  CloudResult<std::vector<SyncService::Record>> Update(const Caller& caller, const std::string& identityId,
                                                       const std::string& dataset,
                                                       const std::vector<SyncService::Patch>& patches);
  CloudResult<std::vector<SyncService::Dataset>> Datasets(const Caller& caller, const std::string& identityId);
  CloudResult<Nothing> DeleteDataset(const Caller& caller, const std::string& identityId, const std::string& dataset);
  // Every dataset and record of the identity (the cloud's own account deletion).
  void DeleteAll(const std::string& identityId);

private:
  SqliteDatabase& database_;
};

}  // namespace Platform::Cloud::Local
