/*
 * Keeps each identity's datasets in two tables, one row per dataset with its count and one per
 * record with its own. The public calls that take a caller check access and the dataset name,
 * where one is given, before touching the data. Update and DeleteDataset work inside a
 * transaction, so a failure thrown midway undoes the whole call. A removed record stays as a row
 * with a NULL value, which keeps its count alive for later patches.
 */
#include "platform/cloud/local/SyncStore.h"

#include <cctype>
#include <map>

#include "platform/cloud/Uuid.h"
#include "platform/cloud/local/AccessRules.h"
#include "platform/cloud/local/CloudErrors.h"

namespace Platform::Cloud::Local {
namespace {

constexpr std::size_t maxNameLength = 128;
constexpr std::size_t maxPatches = 1024;
// The service's own limits on a record.
constexpr std::size_t maxKeyBytes = 1024;
constexpr std::size_t maxValueBytes = 1 << 20;

// Throws rather than returns, so the callers can run it as a plain first statement inside Serve.
void CheckAccess(const Caller& caller, const std::string& identityId) {
  if (const auto refusal = AccessRules::Dataset(caller, identityId))
    throw CloudFailure(Errors::notAuthorized, *refusal);
}

// Dataset names as the service takes them: 1 to 128 of A-Z a-z 0-9 _ . : -
void CheckDatasetName(const std::string& name) {
  if (name.empty() || name.size() > maxNameLength) throw ValidationError("a dataset name has 1 to 128 characters");
  // The cast keeps bytes above 127 non-negative; isalnum is undefined for other negative values.
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != ':' && c != '-')
      throw ValidationError("a dataset name holds only letters, digits and _ . : -");
}

// Nothing means the dataset has no row, which List reports as not existing and DeleteDataset
// refuses.
std::optional<std::int64_t> DatasetCount(SqliteDatabase& database, const std::string& identity,
                                         const std::string& dataset) {
  SqliteStatement select(database, "SELECT sync_count FROM datasets WHERE identity = ?1 AND name = ?2");
  select.Bind(1, identity).Bind(2, dataset);
  if (!select.Step()) return std::nullopt;
  return select.Integer(0);
}

}  // namespace

SyncStore::SyncStore(SqliteDatabase& database) : database_(database) {
  database_.Execute(
      "CREATE TABLE IF NOT EXISTS datasets(identity TEXT NOT NULL, name TEXT NOT NULL, sync_count INTEGER NOT NULL, "
      "PRIMARY KEY(identity, name))");
  // The value column may be NULL, which marks a removed record, while an empty string is a real
  // value. No foreign key ties records to datasets, so code that deletes a dataset has to clear
  // both tables.
  database_.Execute(
      "CREATE TABLE IF NOT EXISTS records(identity TEXT NOT NULL, dataset TEXT NOT NULL, key TEXT NOT NULL, "
      "value TEXT, sync_count INTEGER NOT NULL, PRIMARY KEY(identity, dataset, key))");
}

CloudResult<SyncService::Records> SyncStore::List(const Caller& caller, const std::string& identityId,
                                                  const std::string& dataset, std::int64_t lastSyncCount) {
  return Serve<SyncService::Records>([&] {
    CheckAccess(caller, identityId);
    CheckDatasetName(dataset);
    SyncService::Records result;
    result.syncSessionToken = NewUuid();
    // A dataset that is not there is no error: the answer says so, with a count of 0.
    const auto count = DatasetCount(database_, identityId, dataset);
    result.datasetExists = count.has_value();
    result.datasetSyncCount = count.value_or(0);
    SqliteStatement select(database_,
                           "SELECT key, value, sync_count FROM records WHERE identity = ?1 AND dataset = ?2 "
                           "AND sync_count > ?3 ORDER BY key");
    select.Bind(1, identityId).Bind(2, dataset).Bind(3, lastSyncCount);
    while (select.Step()) {
      SyncService::Record record;
      record.key = select.Text(0);
      // A removed record is listed too, with its value left unset, so a client can learn of the
      // removal.
      if (!select.IsNull(1)) record.value = select.Text(1);
      record.syncCount = select.Integer(2);
      result.records.push_back(std::move(record));
    }
    return result;
  });
}

// Applies the patches as one unit: the first bad size, repeated key or count mismatch throws, and
// the transaction guard rolls back the records already written in this call.
CloudResult<std::vector<SyncService::Record>> SyncStore::Update(const Caller& caller, const std::string& identityId,
                                                                const std::string& dataset,
                                                                const std::vector<SyncService::Patch>& patches) {
  return Serve<std::vector<SyncService::Record>>([&] {
    CheckAccess(caller, identityId);
    CheckDatasetName(dataset);
    if (patches.size() > maxPatches) throw ValidationError("too many record patches");
    SqliteTransaction transaction(database_);
    // The dataset's count rises by one for the call, not for each patch: a dataset at 4 goes to 5
    // whether one record or ten are patched. A missing dataset counts as 0 and is created at 1,
    // even by an empty list of patches.
    const std::int64_t datasetCount = DatasetCount(database_, identityId, dataset).value_or(0) + 1;
    std::vector<SyncService::Record> updated;
    std::map<std::string, bool> seen;
    for (const auto& patch : patches) {
      if (patch.key.empty() || patch.key.size() > maxKeyBytes)
        throw ValidationError("a record key has 1 to 1024 bytes");
      if (patch.value && patch.value->size() > maxValueBytes) throw ValidationError("a record value is over 1 MiB");
      // Looking up a new key inserts it as false, so the test passes the first time and throws on
      // a repeat. A repeat would otherwise be compared with the count this same call has just
      // written.
      if (seen[patch.key]) throw ValidationError("a record is patched twice");
      seen[patch.key] = true;
      SqliteStatement select(database_,
                             "SELECT sync_count FROM records WHERE identity = ?1 AND dataset = ?2 AND key = ?3");
      select.Bind(1, identityId).Bind(2, dataset).Bind(3, patch.key);
      // A record without a row counts as 0, so a patch that creates one must carry 0. A removed
      // record still has its row: if that stands at 3, the patch bringing it back must carry 3.
      const std::int64_t stored = select.Step() ? select.Integer(0) : 0;
      // The optimistic check: two clients that both read count 3 may both send 3, but the first
      // write moves the stored count on and the second gets a conflict. The write lock taken by
      // the transaction keeps the count from moving between this read and the write.
      if (patch.syncCount != stored)
        throw CloudFailure(Errors::conflict, "the record " + patch.key + " has changed since sync count " +
                                                 std::to_string(patch.syncCount));
      SyncService::Record record;
      record.key = patch.key;
      record.syncCount = stored + 1;
      // A replace without a value stores an empty string. Any other operation leaves the value
      // unset, which is written below as NULL.
      if (patch.op == SyncService::Patch::Op::Replace) record.value = patch.value.value_or("");
      SqliteStatement write(database_,
                            "INSERT INTO records(identity, dataset, key, value, sync_count) VALUES(?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT(identity, dataset, key) DO UPDATE SET value = excluded.value, "
                            "sync_count = excluded.sync_count");
      // Parameter 4 is bound apart from the rest because it is either text or NULL.
      write.Bind(1, identityId).Bind(2, dataset).Bind(3, patch.key).Bind(5, record.syncCount);
      if (record.value)
        write.Bind(4, *record.value);
      else
        write.BindNull(4);
      write.Run();
      updated.push_back(std::move(record));
    }
    // Written last but inside the same transaction, so the dataset's count and its records change
    // together or not at all.
    SqliteStatement count(database_,
                          "INSERT INTO datasets(identity, name, sync_count) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(identity, name) DO UPDATE SET sync_count = excluded.sync_count");
    count.Bind(1, identityId).Bind(2, dataset).Bind(3, datasetCount);
    count.Run();
    transaction.Commit();
    return updated;
  });
}

CloudResult<std::vector<SyncService::Dataset>> SyncStore::Datasets(const Caller& caller,
                                                                   const std::string& identityId) {
  return Serve<std::vector<SyncService::Dataset>>([&] {
    CheckAccess(caller, identityId);
    // The inner count skips NULL values, so removed records are not counted; a dataset holding
    // nothing else is still listed, with 0.
    SqliteStatement select(database_,
                           "SELECT d.name, (SELECT COUNT(*) FROM records r WHERE r.identity = d.identity AND "
                           "r.dataset = d.name AND r.value IS NOT NULL) FROM datasets d WHERE d.identity = ?1 "
                           "ORDER BY d.name");
    select.Bind(1, identityId);
    std::vector<SyncService::Dataset> datasets;
    while (select.Step()) datasets.push_back({select.Text(0), select.Integer(1)});
    return datasets;
  });
}

CloudResult<Nothing> SyncStore::DeleteDataset(const Caller& caller, const std::string& identityId,
                                              const std::string& dataset) {
  return Serve<Nothing>([&] {
    CheckAccess(caller, identityId);
    CheckDatasetName(dataset);
    SqliteTransaction transaction(database_);
    // Checked inside the transaction, so no other connection can delete or create the dataset
    // between this test and the deletes.
    if (!DatasetCount(database_, identityId, dataset))
      throw CloudFailure(Errors::resourceNotFound, "the dataset " + dataset + " does not exist");
    // Both statements number identity and dataset alike, so one loop can bind them. Rows are truly
    // deleted here, removed records included, so a dataset made again under this name starts from
    // count 1.
    for (const char* sql : {"DELETE FROM records WHERE identity = ?1 AND dataset = ?2",
                            "DELETE FROM datasets WHERE identity = ?1 AND name = ?2"}) {
      SqliteStatement remove(database_, sql);
      remove.Bind(1, identityId).Bind(2, dataset);
      remove.Run();
    }
    transaction.Commit();
    return Nothing{};
  });
}

// Takes no caller and checks no access. It opens no transaction either, so the two deletes land
// together only if the calling code has one open.
void SyncStore::DeleteAll(const std::string& identityId) {
  for (const char* sql : {"DELETE FROM records WHERE identity = ?1", "DELETE FROM datasets WHERE identity = ?1"}) {
    SqliteStatement remove(database_, sql);
    remove.Bind(1, identityId);
    remove.Run();
  }
}

}  // namespace Platform::Cloud::Local
