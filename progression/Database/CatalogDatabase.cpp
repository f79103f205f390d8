/*
 * Keeps the records in a catalog object that a static state points to, and turns each into a typed
 * item through its container. LoadEntries is the one reader: InitIE and SetDatabaseFromFileIE make
 * a new catalog live first and then fill it, while DownloadDatabase leads to a staging catalog
 * that becomes live only when whole. Each container queues a build for idle time, a lookup that
 * comes earlier builds at once, and the first item built stays. A record whose build gives no item
 * is removed from its own catalog, which owns its containers while they point back weakly.
 */
#include "progression/Database/CatalogDatabase.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/FUtility.h"
#include "foundation/MD5.h"
#include "foundation/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "progression/Items/InventoryItem.h"
#include "progression/Items/MetadataItem.h"
#include "progression/Items/TransactionItem.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Database {

using Container = CatalogDatabase::ItemDataContainer;
using ContainerPtr = std::shared_ptr<Container>;

// One catalog's records: by key, and for each tag the records that carry
// it in the order they were read.
struct CatalogDatabase::Catalog {
  std::map<std::string, ContainerPtr> database;
  // The map sorts by key, so the order of reading is kept here for Keys.
  std::vector<std::string> order;
  // A tag keeps its entry, with an empty list, after its last record is removed.
  std::map<std::string, std::vector<ContainerPtr>> tagDatabase;
};

namespace {

namespace fs = std::filesystem;
using namespace Platform::Engine;
using Coroutine = GraphicalInterface::Utility::Coroutine;
using FUtility = TambleEngine::Utility::FUtility;

constexpr const char* className = "TambleEngine.Database.CatalogDatabase";
constexpr const char* containerName = "TambleEngine.Database.CatalogDatabase.ItemDataContainer";

// Everything the service holds between calls. Reset assigns a fresh one, so these initial values
// are also the state after a reset.
struct ServiceState {
  std::shared_ptr<CatalogDatabase::Catalog> live;
  std::string cachedVersion;
  std::string versionQualifier = "PROD";
  CatalogDatabase::Downloader downloader;
  std::function<double()> now;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

double Now() { return State().now ? State().now() : Clock::RealtimeSinceStartup(); }

std::string Upper(std::string text) {
  // The character is taken as unsigned because toupper is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Discarding closes the archive without writing anything back, which is all a read-only use needs.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// The match is case-sensitive, so "A.JSON" is not a record. The length is tested first because
// size() - 5 would wrap around for a shorter name.
bool EndsWithJson(std::string_view name) { return name.size() >= 5 && name.substr(name.size() - 5) == ".json"; }

// Reads one whole entry into memory. The size must be known beforehand, as it sets both the buffer
// and the end of the loop.
std::string ReadEntry(zip_t* archive, zip_uint64_t index, const std::string& name) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw std::runtime_error("The entry " + name + " cannot be read.");
  }
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) throw std::runtime_error("The entry " + name + " cannot be read.");
  std::string text(static_cast<std::size_t>(stat.size), '\0');
  zip_uint64_t done = 0;
  // One zip_fread may give fewer bytes than asked, so reading goes on at the offset reached. Zero
  // bytes before the full size means a truncated entry and is an error like a negative result.
  while (done < stat.size) {
    const zip_int64_t read = zip_fread(entry.get(), text.data() + done, stat.size - done);
    if (read <= 0) throw std::runtime_error("The entry " + name + " cannot be read.");
    done += static_cast<zip_uint64_t>(read);
  }
  return text;
}

// Every check runs before the catalog is touched, so a refused record leaves no half-made entry in
// the indexes. The container's constructor relies on these checks when it reads "Key" and "Tags".
void AddRecord(const std::shared_ptr<CatalogDatabase::Catalog>& catalog, const std::string& name,
               const std::string& text) {
  Json record;
  try {
    record = Json::parse(text);
  } catch (const Json::exception& e) {
    throw std::runtime_error("The entry " + name + " is not valid JSON: " + e.what());
  }
  if (!record.is_object()) throw std::runtime_error("The entry " + name + " is not a JSON object.");
  const auto key = record.find("Key");
  if (key == record.end() || !key->is_string() || key->get<std::string>().empty()) {
    throw std::runtime_error("The entry " + name + " has no \"Key\".");
  }
  const auto tags = record.find("Tags");
  const bool tagsValid = tags != record.end() && tags->is_array() &&
                         std::all_of(tags->begin(), tags->end(), [](const Json& tag) { return tag.is_string(); });
  if (!tagsValid) throw std::runtime_error("The entry " + name + " has invalid \"Tags\".");
  // Copied now, because key points into the record that is moved away below.
  const std::string keyText = key->get<std::string>();
  if (catalog->database.contains(keyText)) {
    throw std::runtime_error("The entry " + name + " repeats the key " + keyText + ".");
  }
  ContainerPtr container = Container::Make(std::move(record), catalog);
  catalog->database.emplace(keyText, container);
  catalog->order.push_back(keyText);
  for (const std::string& tag : container->Tags()) {
    auto& holders = catalog->tagDatabase[tag];
    // A record that names a tag twice, such as ["a", "a"], is listed once under it, which keeps
    // CountWithTag a count of records.
    if (std::find(holders.begin(), holders.end(), container) == holders.end()) holders.push_back(container);
  }
}

// Reads the archive's records into the catalog in slices of real time. An
// error ends the walk and is handed over in `error`; with catchOpen the
// file or archive that does not open is such an error too, else it is
// thrown (the routine service's fatal path).
Routine LoadEntries(std::shared_ptr<CatalogDatabase::Catalog> catalog, std::string path,
                    std::shared_ptr<std::exception_ptr> error, bool catchOpen) {
  double sliceStart = Now();
  int openError = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &openError));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, openError);
    // The message is copied into the exception before zip_error_fini releases the text that
    // zip_error_strerror returned.
    const std::runtime_error failure(std::string(className) + ": The catalog " + path +
                                     " cannot be opened: " + zip_error_strerror(&zipError));
    zip_error_fini(&zipError);
    if (!catchOpen) throw failure;
    *error = std::make_exception_ptr(failure);
    co_return;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    try {
      const char* entryName = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
      if (!entryName) throw std::runtime_error("An entry of the catalog has no name.");
      const std::string name = entryName;
      if (EndsWithJson(name)) AddRecord(catalog, name, ReadEntry(archive.get(), static_cast<zip_uint64_t>(i), name));
    } catch (...) {
      *error = std::current_exception();
      co_return;
    }
    // The clock is read after each entry, so a slice can overrun by one entry. With entries of
    // 0.03 s each, the third brings the slice to 0.09 s, past 1/15 s, and the rest waits for the
    // next frame. After the last entry there is no wait.
    if (i + 1 < count && Now() - sliceStart >= CatalogDatabase::sliceSeconds) {
      co_await NextFrame();
      sliceStart = Now();
    }
  }
}

std::string What(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Keeps the stored version and the one in memory equal; InitIE reads the stored one at the next
// start.
void StoreVersion(std::string version) {
  PlayerPrefs::SetLocalValue(CatalogDatabase::versionKey, version);
  CatalogDatabase::SetCachedVersion(std::move(version));
}

// Lies beside the cached file, so the later rename stays within one folder.
std::string TemporaryLocation() { return CatalogDatabase::CatalogLocation() + ".download"; }

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A download or load that failed leaves the catalog in use as it was; with
// no catalog at all the failed transfer ends the game as before.
void DownloadFailed(const std::string& reason, const std::function<void()>& callback, bool transfer) {
  RemoveQuietly(TemporaryLocation());
  // The transfer flag is true when no bytes came or their MD5 was wrong, and false when writing,
  // loading or caching failed. Only the fatal branch ends without running the callback.
  if (transfer && CatalogDatabase::Keys().empty()) {
    try {
      // Thrown and caught at once so that the reason is the exception being handled while the
      // wrapper is built.
      throw std::runtime_error(reason);
    } catch (const std::exception&) {
      const ErrorHandler::WrappedException failure("Network data transfer failed.");
      ErrorHandler::ErrorExceptionInterface::DoException(failure, true);
    }
    return;
  }
  Debug::LogError(std::string(className) + ": The new catalog is not used, the previous one stays: " + reason);
  if (callback) callback();
}

// Turns the temporary file into the catalog in use. The parameters are taken by value because the
// routine runs on after its caller has returned.
Routine LoadDownloadIE(std::string temporary, std::string version, std::function<void()> callback) {
  auto staging = std::make_shared<CatalogDatabase::Catalog>();
  auto error = std::make_shared<std::exception_ptr>();
  co_await LoadEntries(staging, temporary, error, true);
  if (*error) {
    DownloadFailed(What(*error), callback, false);
    co_return;
  }
  std::error_code moved;
  // LoadEntries has closed the archive by now, so no open handle is in the way of the rename.
  fs::rename(temporary, CatalogDatabase::CatalogLocation(), moved);
  if (moved) {
    DownloadFailed("The catalog cannot be cached: " + moved.message(), callback, false);
    co_return;
  }
  // Records and version change only after the rename. A version stored before a rename that then
  // failed would make the old file pass for the new one at the next start.
  State().live = staging;
  StoreVersion(std::move(version));
  if (callback) callback();
}

}  // namespace

// Creates an empty catalog when there is none, so callers need no null check. They hold the
// returned pointer, which keeps the records alive if another catalog becomes live meanwhile.
std::shared_ptr<CatalogDatabase::Catalog> CatalogDatabase::Live() {
  ServiceState& s = State();
  if (!s.live) s.live = std::make_shared<Catalog>();
  return s.live;
}

Routine CatalogDatabase::InitIE() {
  const std::string location = CatalogLocation();
  if (FUtility::FileExists(location) && PlayerPrefs::HasKey(versionKey)) {
    SetCachedVersion(PlayerPrefs::GetLocalValue(versionKey, noVersion));
    auto catalog = std::make_shared<Catalog>();
    // Live before it is filled, so lookups during start-up see the records read so far.
    State().live = catalog;
    auto error = std::make_shared<std::exception_ptr>();
    const RoutineHandle load = Coroutine::SafeStartCoroutine(LoadEntries(catalog, location, error, true), true);
    if (load) co_await load;
    // A load that did not start is treated like one that failed, so an empty catalog is not taken
    // for the cached version.
    if (!load) *error = std::make_exception_ptr(std::runtime_error("The load could not start."));
    if (!*error) co_return;
    // A partial catalog must not pass for the cached version: start empty
    // so that the login downloads it again.
    Debug::LogWarning(std::string(className) + ": The cached catalog cannot be loaded: " + What(*error));
    State().live = std::make_shared<Catalog>();
  }
  // Reached when the file or its version is absent and when the load failed. An MD5 announced
  // later cannot equal "1", so the catalog counts as outdated.
  StoreVersion(noVersion);
}

void CatalogDatabase::DownloadDatabase(std::function<void()> callback, std::string_view announcedVersion) {
  DownloadRequest request;
  request.remoteKey = RemoteKey();
  // The download goes to the temporary file, which leaves the cached one untouched until the new
  // records have loaded.
  request.localPath = TemporaryLocation();
  request.expectedMd5 = NormalizeVersion(announcedVersion);
  request.prioritise = true;
  request.attempts = 3;
  // The handler needs its own copy, as the request is moved to the downloader.
  const std::string expected = request.expectedMd5;
  request.onBytes = [callback, expected](std::optional<std::vector<std::uint8_t>> bytes, const std::string&) {
    if (!bytes) {
      DownloadFailed("Nothing was received.", callback, true);
      return;
    }
    const std::string version = FUtility::MD5::GenerateMD5Value(*bytes);
    // Without an announced version there is nothing to compare, and the computed MD5 simply
    // becomes the version.
    if (!expected.empty() && expected != version) {
      DownloadFailed("The download's MD5 " + version + " is not the announced " + expected + ".", callback, true);
      return;
    }
    try {
      FUtility::WriteBytes(TemporaryLocation(), *bytes);
    } catch (const std::exception& e) {
      DownloadFailed(e.what(), callback, false);
      return;
    }
    // The load spreads over frames, so the callback may run well after this handler has returned.
    Coroutine::SafeStartCoroutine(LoadDownloadIE(TemporaryLocation(), version, callback), true);
  };
  request.onFailure = [callback](const std::exception& e) { DownloadFailed(e.what(), callback, true); };
  // A missing downloader takes the same failure path as a failed transfer, so it too is fatal when
  // the catalog is empty.
  if (State().downloader) {
    State().downloader(std::move(request));
  } else {
    request.onFailure(std::runtime_error("No cloud download is available."));
  }
}

Routine CatalogDatabase::SetDatabaseFromFileIE(std::string path, LoadCallback callback) {
  auto catalog = std::make_shared<Catalog>();
  State().live = catalog;
  auto error = std::make_shared<std::exception_ptr>();
  // With false, a file that does not open is thrown out of this routine and the callback does not
  // run; an error in an entry is handed to the callback.
  co_await LoadEntries(catalog, std::move(path), error, false);
  if (callback) callback(*error);
}

CatalogDatabase::ItemPtr CatalogDatabase::GetItemByKey(const std::string& key) {
  const auto catalog = Live();
  const auto found = catalog->database.find(key);
  if (found == catalog->database.end()) {
    Debug::LogWarning("Tried to retrieve item: " + key + ". No such item in Catalog. Returning null.");
    return nullptr;
  }
  // This pointer keeps the container alive while it builds, since a build that gives nothing
  // erases it from the map.
  const ContainerPtr container = found->second;
  return container->CreateItem(false);
}

// Intersects the record lists of the tags found in the index and skips the others. If "a" lists
// records 1 and 2, "b" lists 2 and 3, and "x" is unknown, then a, x, b gives record 2. When no tag
// is found the result is empty, not the whole catalog.
std::vector<CatalogDatabase::ItemPtr> CatalogDatabase::GetItemsWithTags(const std::vector<std::string>& tags) {
  const auto catalog = Live();
  std::optional<std::vector<ContainerPtr>> result;
  for (const std::string& tag : tags) {
    const auto found = catalog->tagDatabase.find(tag);
    if (found == catalog->tagDatabase.end()) continue;
    if (!result) {
      // A copy of the list, so narrowing it leaves the index alone and a record dropped during the
      // builds below does not disturb the loop. Its order is also the order of the result.
      result = found->second;
      continue;
    }
    std::erase_if(*result, [&found](const ContainerPtr& c) {
      return std::find(found->second.begin(), found->second.end(), c) == found->second.end();
    });
  }
  std::vector<ItemPtr> items;
  if (!result) return items;
  for (const ContainerPtr& container : *result) {
    if (ItemPtr item = container->CreateItem(false)) items.push_back(std::move(item));
  }
  return items;
}

void CatalogDatabase::RemoveItemDataContainer(const ItemDataContainer& container) {
  // The record leaves the catalog it was read into, which need not be the live one. If that
  // catalog is gone there is nothing to do.
  const auto catalog = container.owner_.lock();
  if (!catalog) return;
  // Only this very record: a later catalog may hold another one by the key.
  const auto found = catalog->database.find(container.Key());
  if (found == catalog->database.end() || found->second.get() != &container) return;
  // Keeps the container alive after the erase, because its key and tags are still read below.
  const ContainerPtr held = found->second;
  catalog->database.erase(found);
  std::erase(catalog->order, container.Key());
  for (const std::string& tag : container.Tags()) {
    if (auto set = catalog->tagDatabase.find(tag); set != catalog->tagDatabase.end()) std::erase(set->second, held);
  }
}

const std::string& CatalogDatabase::CachedVersion() { return State().cachedVersion; }

void CatalogDatabase::SetCachedVersion(std::string version) { State().cachedVersion = std::move(version); }

// Strips quotes from both ends only and gives upper case: for "ab12" in quotes, first is 1 and
// last is 4, so four characters remain and become AB12. Text made only of quotes gives an empty
// version.
std::string CatalogDatabase::NormalizeVersion(std::string_view announcedVersion) {
  const auto first = announcedVersion.find_first_not_of('"');
  if (first == std::string_view::npos) return {};
  const auto last = announcedVersion.find_last_not_of('"');
  return Upper(std::string(announcedVersion.substr(first, last - first + 1)));
}

bool CatalogDatabase::IsCurrentVersion(std::string_view announcedVersion) {
  return NormalizeVersion(announcedVersion) == Upper(CachedVersion());
}

std::string CatalogDatabase::CatalogLocation() {
  return (Application::PersistentDataPath() / "catalog" / "catalog.zip").string();
}

std::string CatalogDatabase::RemoteKey() { return "Configs/" + State().versionQualifier + "/catalog.zip"; }

// A copy, so callers may build or remove records while they walk through it.
std::vector<std::string> CatalogDatabase::Keys() { return Live()->order; }

std::vector<std::string> CatalogDatabase::TagsInUse() {
  std::vector<std::string> tags;
  for (const auto& [tag, holders] : Live()->tagDatabase) tags.push_back(tag);
  return tags;
}

std::size_t CatalogDatabase::CountWithTag(const std::string& tag) {
  const auto catalog = Live();
  const auto found = catalog->tagDatabase.find(tag);
  return found == catalog->tagDatabase.end() ? 0 : found->second.size();
}

void CatalogDatabase::SetDownloader(Downloader downloader) { State().downloader = std::move(downloader); }

void CatalogDatabase::SetVersionQualifier(std::string qualifier) { State().versionQualifier = std::move(qualifier); }

void CatalogDatabase::SetRealtimeSource(std::function<double()> now) { State().now = std::move(now); }

// Also forgets the downloader and the clock. A load still running holds its own catalog and goes
// on filling that one.
void CatalogDatabase::Reset() { State() = ServiceState{}; }

// ---- ItemDataContainer ----

CatalogDatabase::ItemDataContainer::ItemDataContainer(Json record, std::weak_ptr<Catalog> owner)
    : data_(std::move(record)), owner_(std::move(owner)) {
  key_ = data_.at("Key").get<std::string>();
  tags_ = data_.at("Tags").get<std::vector<std::string>>();
}

// The queued request holds the container weakly, so records of a replaced catalog can be freed
// before their turn, and their builds are then skipped.
std::shared_ptr<Container> CatalogDatabase::ItemDataContainer::Make(Json record, std::weak_ptr<Catalog> owner) {
  auto container = std::make_shared<Container>(std::move(record), std::move(owner));
  std::weak_ptr<Container> weak = container;
  Coroutine::Request::Enqueue(
      [weak] {
        if (const auto self = weak.lock()) self->BuildInIdleTime();
      },
      false);
  return container;
}

// Does nothing when a lookup has already built or dropped the record. Errors thrown at once and
// errors reported later both end in Drop.
void CatalogDatabase::ItemDataContainer::BuildInIdleTime() {
  if (item_ || dropped_) return;
  std::weak_ptr<Container> weak = weak_from_this();
  const auto onError = [weak](std::exception_ptr error) {
    if (const auto self = weak.lock()) self->Drop(What(error));
  };
  try {
    LoadItem(
        data_,
        [weak](ItemPtr built) {
          if (const auto self = weak.lock()) self->Completed(std::move(built));
        },
        true, onError);
  } catch (...) {
    onError(std::current_exception());
  }
}

// A synchronous call does not wait for a running asynchronous build but starts its own. No error
// handler is passed, so what a synchronous build throws reaches the caller and the record is not
// dropped.
CatalogDatabase::ItemPtr CatalogDatabase::ItemDataContainer::CreateItem(bool async) {
  if (!item_ && !dropped_) {
    std::weak_ptr<Container> weak = weak_from_this();
    LoadItem(
        data_,
        [weak](ItemPtr built) {
          if (const auto self = weak.lock()) self->Completed(std::move(built));
        },
        async);
  }
  return item_;
}

void CatalogDatabase::ItemDataContainer::Completed(ItemPtr built) {
  // A lookup may overtake the idle build; the later result is discarded so that callers share one
  // item.
  if (item_) return;  // the first one built wins
  if (!built) {
    Drop("its item cannot be built");
    return;
  }
  item_ = std::move(built);
}

void CatalogDatabase::ItemDataContainer::Drop(const std::string& reason) {
  // An error that arrives after an item was built must not remove a working record, and a second
  // failure is not logged again.
  if (item_ || dropped_) return;
  dropped_ = true;
  Debug::LogError(std::string(containerName) + ": The record " + key_ + " is dropped: " + reason);
  CatalogDatabase::RemoveItemDataContainer(*this);
}

void CatalogDatabase::ItemDataContainer::LoadItem(const Json& record, Callback callback, bool async,
                                                  ErrorCallback onError) {
  // The record is copied into the handler because an asynchronous build can finish after the
  // container that owns it is gone. A null item is passed on, which lets Completed drop the
  // record.
  const auto finish = [record, callback](ItemPtr item) {
    if (item) {
      item->key = record.at("Key").get<std::string>();
      item->tags = record.at("Tags").get<std::vector<std::string>>();
    }
    if (callback) callback(std::move(item));
  };
  const auto type = record.find("Type");
  // A "Type" that is absent or not a string becomes empty text and ends in the unsupported branch.
  const std::string typeText = type != record.end() && type->is_string() ? type->get<std::string>() : "";
  if (typeText == "INVENTORYITEM" || typeText == "CURRENCY") {
    Items::InventoryItem::CreateInventoryItem(
        record, [finish](std::shared_ptr<Items::InventoryItem> item) { finish(std::move(item)); }, async,
        std::move(onError));
  } else if (typeText == "VIRTUALPURCHASE") {
    // Transactions and metadata are built and handed over before LoadItem returns, whatever async
    // says; only inventory items and currencies receive the flag and the error handler.
    auto item = std::make_shared<Items::TransactionItem>();
    item->InitTransactionItem(record);
    finish(std::move(item));
  } else if (typeText == "METADATA") {
    auto item = std::make_shared<Items::MetadataItem>();
    item->InitMetadataItem(record);
    finish(std::move(item));
  } else {
    Debug::Log(std::string(containerName) + ".LoadItem: Unsupported item type.");
    finish(nullptr);
  }
}

}  // namespace TambleEngine::Database
