// The item catalog: every record the game can grant, sell or configure,
// read from one zip archive of JSON files (one record per ".json" entry)
// that is downloaded from cloud storage when the login announces another
// version, cached in the data folder and loaded at start-up. Records are
// indexed by key and by tag and turned into typed items on first request,
// or before that in idle time. A static service; main thread only.
//
// A bad download never replaces a good catalog: it is checked against the
// announced version and loaded into a fresh catalog from a temporary file,
// which replaces the cached file, the version and the records only when the
// whole load succeeded.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ISerializable.h"
#include "platform/engine/Routine.h"
#include "progression/Items/BaseCatalogItem.h"

namespace TambleEngine::Database {

class CatalogDatabase {
public:
  class ItemDataContainer;
  using ItemPtr = std::shared_ptr<Items::BaseCatalogItem>;
  // Null on success, else the error that ended the load.
  using LoadCallback = std::function<void(std::exception_ptr)>;

  // NetworkManager::DownloadObject as the catalog asks for it: the online
  // layer installs the real transfer. The bytes come with the local path
  // they were written to; none when nothing was received.
  struct DownloadRequest {
    std::string bucket;
    std::string remoteKey;
    std::string localPath;
    std::string expectedMd5;
    bool prioritise = true;
    int attempts = 3;
    std::function<void(std::optional<std::vector<std::uint8_t>>, const std::string&)> onBytes;
    std::function<void(const std::exception&)> onFailure;
  };
  using Downloader = std::function<void(DownloadRequest)>;

  static constexpr const char* versionKey = "CatalogVersion";
  static constexpr const char* noVersion = "1";
  static constexpr double sliceSeconds = 1.0 / 15.0;

  // Start-up, before the login: loads the cached file when it and its
  // version exist; otherwise, or when the cached file does not load, the
  // catalog is empty with version "1", so the login downloads it.
  static Platform::Engine::Routine InitIE();
  // Downloads, checks, caches and loads the remote catalog, then calls the
  // callback; on a failed download or load the previous catalog stays and
  // the callback runs all the same. Only with no catalog at all is a failed
  // transfer fatal. The announced version, when given, is the MD5 the
  // bytes must have.
  static void DownloadDatabase(std::function<void()> callback, std::string_view announcedVersion = {});
  // Replaces the records in memory by the file's, a slice of 1/15 s of real
  // time per frame; lookups in between see the records read so far. An
  // unreadable or duplicate record ends the load (the callback gets the
  // error; what was read stays).
  static Platform::Engine::Routine SetDatabaseFromFileIE(std::string path, LoadCallback callback);

  // The typed item, built now when it is not yet; null (with a warning) for
  // an unknown key and when the build gives nothing.
  static ItemPtr GetItemByKey(const std::string& key);
  // The items that carry every tag of the list that some record carries.
  static std::vector<ItemPtr> GetItemsWithTags(const std::vector<std::string>& tags);
  static void RemoveItemDataContainer(const ItemDataContainer& container);

  static const std::string& CachedVersion();
  static void SetCachedVersion(std::string version);
  // The login's check: the announced version without surrounding quote
  // characters, compared with CachedVersion ignoring case.
  static bool IsCurrentVersion(std::string_view announcedVersion);
  static std::string NormalizeVersion(std::string_view announcedVersion);

  // The cache file: the data folder followed by "/catalog/catalog.zip".
  static std::string CatalogLocation();
  // The remote object: "Configs/" + version qualifier + "/catalog.zip".
  static std::string RemoteKey();
  // The keys of the records in memory, in load order.
  static std::vector<std::string> Keys();
  static std::vector<std::string> TagsInUse();
  // How many records carry the tag now.
  static std::size_t CountWithTag(const std::string& tag);

  static void SetDownloader(Downloader downloader);
  static void SetVersionQualifier(std::string qualifier);
  // The real time the load slices read (tests: a clock of their own).
  static void SetRealtimeSource(std::function<double()> now);
  // Back to the state before the first use (tests).
  static void Reset();

  // One catalog's records (the one in use, or one being loaded).
  struct Catalog;

private:
  static std::shared_ptr<Catalog> Live();
};

class CatalogDatabase::ItemDataContainer : public std::enable_shared_from_this<ItemDataContainer> {
public:
  using Callback = std::function<void(ItemPtr)>;
  using ErrorCallback = std::function<void(std::exception_ptr)>;

  // Makes the container of a record and queues its build in idle time.
  static std::shared_ptr<ItemDataContainer> Make(Json record, std::weak_ptr<Catalog> owner);

  const std::string& Key() const { return key_; }
  const std::vector<std::string>& Tags() const { return tags_; }
  const Json& Data() const { return data_; }
  const ItemPtr& Item() const { return item_; }

  // Builds the item once (the first one built wins) and gives what is built
  // so far: still null while an asynchronous build runs.
  ItemPtr CreateItem(bool async);
  // Builds a typed item from a record; key and tags are set before the
  // callback gets it. Errors of an asynchronous build go to onError when
  // there is one.
  static void LoadItem(const Json& record, Callback callback, bool async, ErrorCallback onError = {});

  ItemDataContainer(Json record, std::weak_ptr<Catalog> owner);

private:
  friend class CatalogDatabase;
  void Completed(ItemPtr built);
  void Drop(const std::string& reason);
  void BuildInIdleTime();

  Json data_;
  std::string key_;
  std::vector<std::string> tags_;
  ItemPtr item_;
  std::weak_ptr<Catalog> owner_;
  bool dropped_ = false;
};

}  // namespace TambleEngine::Database
