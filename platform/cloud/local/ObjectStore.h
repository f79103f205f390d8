// Object storage on the cloud thread: the bytes as files under their key in
// the cloud folder, the size, entity tag, content type, user metadata and
// access rule as rows beside the tables. File changes land only once the
// transaction that made them has committed. A client's new version of a
// public object (a level published again) is held beside it for the cloud
// and its owner, and replaces it only when the cloud stores it; a delete
// takes the held version first.
#pragma once

#include <filesystem>
#include <string>

#include "platform/cloud/StorageService.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/SqliteDatabase.h"

namespace Platform::Cloud::Local {

class ObjectStore {
public:
  ObjectStore(SqliteDatabase& database, std::filesystem::path folder, std::string publicBaseUrl);

  CloudResult<Nothing> Put(const Caller& caller, const StorageService::PutObject& request);
  CloudResult<StorageService::ObjectInfo> GetToFile(const Caller& caller, const std::string& key,
                                                    const std::filesystem::path& file);
  CloudResult<StorageService::ObjectInfo> Head(const Caller& caller, const std::string& key);
  CloudResult<Nothing> Delete(const Caller& caller, const std::string& key);
  // The configured public base address + key, or the object's file address.
  std::string PublicAddress(const std::string& key) const;

private:
  struct Row {
    StorageService::ObjectInfo info;
    bool isPublic = false;
    std::filesystem::path path;  // where its bytes are
  };
  // The stored version, or the one waiting for the cloud's decision.
  std::optional<Row> Find(const std::string& key, bool pending);
  static bool SeesPending(const Caller& caller, const std::string& key);
  // The row of the version the caller reads; refuses or reports a missing one.
  Row Readable(const Caller& caller, const std::string& key);
  std::filesystem::path PathOf(const std::string& key) const;
  std::filesystem::path PendingPathOf(const std::string& key) const;

  SqliteDatabase& database_;
  std::filesystem::path folder_;
  std::string publicBaseUrl_;
};

}  // namespace Platform::Cloud::Local
