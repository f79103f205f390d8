/*
 * Keeps each object as a database row plus a file, and moves the two in step by tying file changes
 * to the transaction's outcome. Put stages the bytes, writes the row and renames the file after
 * the commit; Delete removes the row first and the file after. A second table and folder hold
 * versions awaiting a decision, and Find reads either set. GetToFile and Head both go through
 * Readable, which picks the version for the caller and applies the access rules. Failures are
 * thrown as CloudFailure inside Serve.
 */
#include "platform/cloud/local/ObjectStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/cloud/LocalCloud.h"
#include "platform/cloud/local/AccessRules.h"
#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/local/Digests.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace Platform::Cloud::Local {
namespace {

using Json = nlohmann::json;
using Platform::Engine::AtomicFile;

// The database's own files share the folder; no key may name them.
constexpr const char* reservedPrefix = "cloud.sqlite";

// A file name's limit on the usual file systems: a longer segment could be
// listed but never written.
constexpr std::size_t maxSegmentBytes = 255;
constexpr const char* stagedPrefix = ".staged-";
// Where the versions waiting for the cloud's decision are kept.
constexpr const char* pendingFolder = ".pending";

// Checks each part between slashes against the limit, in bytes. For "a/bc" the slashes are taken
// at 1 and then at 4, the end of the key, and start becomes 5, which ends the loop. A part of 255
// bytes fits, one of 256 does not.
void CheckKey(const std::string& key) {
  bool segmentsFit = true;
  for (std::size_t start = 0; start <= key.size();) {
    const auto slash = std::min(key.find('/', start), key.size());
    if (slash - start > maxSegmentBytes) segmentsFit = false;
    start = slash + 1;
  }
  // The database and pending names matter just at the start of a key, where they would land on the
  // cloud's own files; as prefixes they also cover names such as "cloud.sqlite-wal". The staging
  // mark is refused anywhere in the key, since staged files lie beside their targets in any
  // folder.
  if (!LocalCloud::IsValidKey(key) || key.starts_with(reservedPrefix) || key.starts_with(pendingFolder) ||
      !segmentsFit || key.find(stagedPrefix) != std::string::npos)
    throw CloudFailure("InvalidObjectName", "invalid storage key (" + key + ")");
}

// The prefix and 16 random hex digits make a 24-character name. The 64 random bits keep two
// writers, possibly in different processes over the same folder, from picking the same staging
// file.
std::string StagedName() {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device random;
  std::string name = stagedPrefix;
  for (int count = 0; count < 16; ++count) name += digits[random() % 16];
  return name;
}

void Refuse(const AccessRules::Refusal& refusal) {
  if (refusal) throw CloudFailure(Errors::storageAccessDenied, *refusal);
}

}  // namespace

ObjectStore::ObjectStore(SqliteDatabase& database, std::filesystem::path folder, std::string publicBaseUrl)
    : database_(database), folder_(std::move(folder)), publicBaseUrl_(std::move(publicBaseUrl)) {
  database_.Execute(
      "CREATE TABLE IF NOT EXISTS objects(key TEXT PRIMARY KEY, size INTEGER NOT NULL, etag TEXT NOT NULL, "
      "content_type TEXT NOT NULL, metadata TEXT NOT NULL, public INTEGER NOT NULL)");
  // There is no public column, because a waiting version is never public.
  database_.Execute(
      "CREATE TABLE IF NOT EXISTS pending_objects(key TEXT PRIMARY KEY, size INTEGER NOT NULL, etag TEXT NOT NULL, "
      "content_type TEXT NOT NULL, metadata TEXT NOT NULL)");
}

std::filesystem::path ObjectStore::PathOf(const std::string& key) const { return folder_ / key; }
std::filesystem::path ObjectStore::PendingPathOf(const std::string& key) const { return folder_ / pendingFolder / key; }

std::string ObjectStore::PublicAddress(const std::string& key) const {
  if (publicBaseUrl_.empty()) return "file://" + PathOf(key).string();
  // Joins with exactly one slash whether or not the configured base ends in one: both "base" and
  // "base/" give "base/key".
  return publicBaseUrl_ + (publicBaseUrl_.ends_with('/') ? "" : "/") + key;
}

std::optional<ObjectStore::Row> ObjectStore::Find(const std::string& key, bool pending) {
  // The constant 0 stands in for the public column the pending table lacks, so both queries yield
  // the same five columns and are read by the same code below.
  SqliteStatement select(database_, pending ? "SELECT size, etag, content_type, metadata, 0 FROM pending_objects "
                                              "WHERE key = ?1"
                                            : "SELECT size, etag, content_type, metadata, public FROM objects "
                                              "WHERE key = ?1");
  select.Bind(1, key);
  if (!select.Step()) return std::nullopt;
  Row row;
  row.info.size = select.Integer(0);
  row.info.entityTag = select.Text(1);
  row.info.contentType = select.Text(2);
  row.info.metadata = Json::parse(select.Text(3)).get<StorageService::Metadata>();
  row.isPublic = select.Integer(4) != 0;
  row.path = pending ? PendingPathOf(key) : PathOf(key);
  return row;
}

// Borrows the delete rule: whoever may delete the key may see its waiting version. A change to
// that rule therefore also changes who reads unpublished bytes.
bool ObjectStore::SeesPending(const Caller& caller, const std::string& key) {
  // The cloud deciding on it and the owner who stored it; everyone else
  // reads the public version meanwhile.
  return !AccessRules::ObjectDelete(caller, key);
}

ObjectStore::Row ObjectStore::Readable(const Caller& caller, const std::string& key) {
  CheckKey(key);
  // For a caller who may see it, the waiting version hides the stored one, and the read rule is
  // not consulted for it.
  if (SeesPending(caller, key))
    if (auto pending = Find(key, true)) return *pending;
  const auto row = Find(key, false);
  // The refusal comes before the missing-key error, so a caller without access is refused in the
  // same way whether or not the object exists. A missing row counts as not public.
  Refuse(AccessRules::ObjectRead(caller, key, row && row->isPublic));
  if (!row) throw CloudFailure(Errors::noSuchKey, "The specified key does not exist: " + key);
  return *row;
}

CloudResult<Nothing> ObjectStore::Put(const Caller& caller, const StorageService::PutObject& request) {
  return Serve<Nothing>([&] {
    CheckKey(request.key);
    Refuse(AccessRules::ObjectPut(caller, request.key, request.bytes.size()));
    // Nothing a client stores is public: publishing is the cloud's decision.
    const bool isPublic = caller.privileged && request.access == StorageService::Access::PublicRead;
    // A client's new version of a public object waits beside it until the
    // cloud decides; the public one stays readable meanwhile.
    const auto existing = Find(request.key, false);
    // Just a client writing over a public object is held back. A client's first upload, or one
    // over a private object, goes straight into the main table as not public, and a privileged
    // write replaces the stored version directly.
    const bool pending = !caller.privileged && existing && existing->isPublic;
    // The bytes are written first, beside their place; the row follows, and
    // the bytes take their name only once it is committed. A write that fails
    // leaves no row, and a roll-back no bytes.
    const std::filesystem::path path = pending ? PendingPathOf(request.key) : PathOf(request.key);
    std::error_code failed;
    // With "a/b" stored, "a" is a folder on disk and the final rename onto it would fail. That has
    // to be found here, before the row is committed.
    if (std::filesystem::is_directory(path, failed))
      throw CloudFailure("InvalidObjectName", "the key names a folder of other objects (" + request.key + ")");
    // Staging in the target's own folder keeps the rename within one file system, where it
    // replaces an old file in a single step.
    const std::filesystem::path staged = path.parent_path() / StagedName();
    std::string error;
    if (!AtomicFile::Write(staged, request.bytes, &error)) {
      std::filesystem::remove(staged, failed);
      throw CloudFailure(Errors::internal, "the object cannot be stored: " + error);
    }
    SqliteTransaction transaction(database_);
    // Registered first thing in the transaction, so a failure in a later statement does not leave
    // the staged bytes lying around.
    database_.AfterRollback([staged] {
      std::error_code ignored;
      std::filesystem::remove(staged, ignored);
    });
    SqliteStatement upsert(
        database_, pending ? "INSERT INTO pending_objects(key, size, etag, content_type, metadata) "
                             "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO UPDATE SET size = excluded.size, "
                             "etag = excluded.etag, content_type = excluded.content_type, metadata = excluded.metadata"
                           : "INSERT INTO objects(key, size, etag, content_type, metadata, public) "
                             "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key) DO UPDATE SET size = excluded.size, "
                             "etag = excluded.etag, content_type = excluded.content_type, "
                             "metadata = excluded.metadata, public = excluded.public");
    upsert.Bind(1, request.key)
        .Bind(2, static_cast<std::int64_t>(request.bytes.size()))
        .Bind(3, "\"" + Md5Hex(request.bytes) + "\"")
        .Bind(4, request.contentType)
        .Bind(5, Json(request.metadata).dump());
    // The pending statement has five parameters; binding a sixth belongs to the main table alone.
    if (!pending) upsert.Bind(6, std::int64_t{isPublic});
    upsert.Run();
    if (!pending && Find(request.key, true)) {
      // A version stored over the waiting one (the cloud publishing it) replaces both.
      SqliteStatement drop(database_, "DELETE FROM pending_objects WHERE key = ?1");
      drop.Bind(1, request.key);
      drop.Run();
      // The waiting file is removed after the commit, as a roll-back brings its row back and the
      // row needs its bytes.
      database_.AfterCommit([file = PendingPathOf(request.key)] {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
      });
    }
    database_.AfterCommit([path, staged] {
      std::error_code renameFailed;
      std::filesystem::rename(staged, path, renameFailed);
      if (renameFailed) {
        std::filesystem::remove(staged, renameFailed);
        Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error,
                                     "Local cloud: an object was not stored: " + path.string());
      }
    });
    transaction.Commit();
    return Nothing{};
  });
}

CloudResult<StorageService::ObjectInfo> ObjectStore::GetToFile(const Caller& caller, const std::string& key,
                                                               const std::filesystem::path& file) {
  return Serve<StorageService::ObjectInfo>([&] {
    const Row row = Readable(caller, key);
    const auto bytes = AtomicFile::Read(row.path);
    // A row whose file is gone is reported like a missing object, so callers have one case to
    // handle.
    if (!bytes) throw CloudFailure(Errors::noSuchKey, "The object's bytes are missing: " + key);
    std::string error;
    if (!AtomicFile::Write(file, *bytes, &error)) throw CloudFailure(Errors::internal, error);
    return row.info;
  });
}

CloudResult<StorageService::ObjectInfo> ObjectStore::Head(const Caller& caller, const std::string& key) {
  return Serve<StorageService::ObjectInfo>([&] { return Readable(caller, key).info; });
}

// Removes one version per call: with a public and a waiting version present, the first call takes
// the waiting one and a second call the public one. Deleting a key that has neither succeeds,
// because the statement matches no row and the file removal ignores its error.
CloudResult<Nothing> ObjectStore::Delete(const Caller& caller, const std::string& key) {
  return Serve<Nothing>([&] {
    CheckKey(key);
    Refuse(AccessRules::ObjectDelete(caller, key));
    // A waiting version goes first (a refused upload); the public one stays.
    const bool pending = Find(key, true).has_value();
    SqliteTransaction transaction(database_);
    SqliteStatement remove(
        database_, pending ? "DELETE FROM pending_objects WHERE key = ?1" : "DELETE FROM objects WHERE key = ?1");
    remove.Bind(1, key);
    remove.Run();
    // The path is worked out now and captured by value, so the callback removes the file of the
    // same version whose row was deleted. Until the commit the bytes stay, and a roll-back leaves
    // both row and file as they were.
    database_.AfterCommit([path = pending ? PendingPathOf(key) : PathOf(key)] {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    });
    transaction.Commit();
    return Nothing{};
  });
}

}  // namespace Platform::Cloud::Local
