#include "platform/cloud/local/ObjectStore.h"

#include <nlohmann/json.hpp>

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

void CheckKey(const std::string& key) {
  if (!LocalCloud::IsValidKey(key) || key.starts_with(reservedPrefix))
    throw CloudFailure("InvalidObjectName", "invalid storage key (" + key + ")");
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
}

std::filesystem::path ObjectStore::PathOf(const std::string& key) const { return folder_ / key; }

std::string ObjectStore::PublicAddress(const std::string& key) const {
  if (publicBaseUrl_.empty()) return "file://" + PathOf(key).string();
  return publicBaseUrl_ + (publicBaseUrl_.ends_with('/') ? "" : "/") + key;
}

std::optional<ObjectStore::Row> ObjectStore::Find(const std::string& key) {
  SqliteStatement select(database_, "SELECT size, etag, content_type, metadata, public FROM objects WHERE key = ?1");
  select.Bind(1, key);
  if (!select.Step()) return std::nullopt;
  Row row;
  row.info.size = select.Integer(0);
  row.info.entityTag = select.Text(1);
  row.info.contentType = select.Text(2);
  row.info.metadata = Json::parse(select.Text(3)).get<StorageService::Metadata>();
  row.isPublic = select.Integer(4) != 0;
  return row;
}

ObjectStore::Row ObjectStore::Readable(const Caller& caller, const std::string& key) {
  CheckKey(key);
  const auto row = Find(key);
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
    SqliteTransaction transaction(database_);
    SqliteStatement upsert(database_,
                           "INSERT INTO objects(key, size, etag, content_type, metadata, public) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key) DO UPDATE SET size = excluded.size, "
                           "etag = excluded.etag, content_type = excluded.content_type, "
                           "metadata = excluded.metadata, public = excluded.public");
    upsert.Bind(1, request.key)
        .Bind(2, static_cast<std::int64_t>(request.bytes.size()))
        .Bind(3, "\"" + Md5Hex(request.bytes) + "\"")
        .Bind(4, request.contentType)
        .Bind(5, Json(request.metadata).dump())
        .Bind(6, std::int64_t{isPublic});
    upsert.Run();
    database_.AfterCommit([path = PathOf(request.key), bytes = request.bytes] {
      std::string error;
      if (!AtomicFile::Write(path, bytes, &error))
        Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error,
                                     "Local cloud: an object was not stored: " + error);
    });
    transaction.Commit();
    return Nothing{};
  });
}

CloudResult<StorageService::ObjectInfo> ObjectStore::GetToFile(const Caller& caller, const std::string& key,
                                                               const std::filesystem::path& file) {
  return Serve<StorageService::ObjectInfo>([&] {
    const Row row = Readable(caller, key);
    const auto bytes = AtomicFile::Read(PathOf(key));
    if (!bytes) throw CloudFailure(Errors::noSuchKey, "The object's bytes are missing: " + key);
    std::string error;
    if (!AtomicFile::Write(file, *bytes, &error)) throw CloudFailure(Errors::internal, error);
    return row.info;
  });
}

CloudResult<StorageService::ObjectInfo> ObjectStore::Head(const Caller& caller, const std::string& key) {
  return Serve<StorageService::ObjectInfo>([&] { return Readable(caller, key).info; });
}

CloudResult<Nothing> ObjectStore::Delete(const Caller& caller, const std::string& key) {
  return Serve<Nothing>([&] {
    CheckKey(key);
    Refuse(AccessRules::ObjectDelete(caller, key));
    SqliteTransaction transaction(database_);
    SqliteStatement remove(database_, "DELETE FROM objects WHERE key = ?1");
    remove.Bind(1, key);
    remove.Run();
    database_.AfterCommit([path = PathOf(key)] {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    });
    transaction.Commit();
    return Nothing{};
  });
}

}  // namespace Platform::Cloud::Local
