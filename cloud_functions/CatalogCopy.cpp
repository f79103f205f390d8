/*
 * Holds the parsed catalog archive in memory and hands out its version, records and starting
 * amounts. The instance accessors go through Refresh, which compares the stored object's entity
 * tag with the kept one and downloads and parses the zip when they differ. ReadRecords turns
 * archive bytes into records, and AllocationsOf derives the amounts from them, so both can also be
 * used without storage. The storage callbacks must have run by the time Head and GetToFile return,
 * because Refresh reads the locals they fill straight afterwards.
 */
#include "cloud_functions/CatalogCopy.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace CloudFunctions {
namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::StorageService;

// Strips the double quotes an entity tag is wrapped in and upper-cases the rest, so "9b2c" in
// quotes becomes 9B2C without them.
std::string UpperHex(std::string tag) {
  tag.erase(std::remove(tag.begin(), tag.end(), '"'), tag.end());
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::toupper(c); });
  return tag;
}

// zip_discard frees the archive without writing anything back, which suits one opened read-only
// from memory.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// The size must be the uncompressed one, as zip_stat_index reports it; a shorter read throws
// instead of returning text padded with zero bytes. An empty entry gives an empty string, which
// then fails to parse as JSON in ReadRecords.
std::string EntryText(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, index, 0), zip_fclose);
  if (!file) throw std::runtime_error("catalog entry cannot be opened");
  std::string text(size, '\0');
  if (size > 0 && zip_fread(file.get(), text.data(), size) != static_cast<zip_int64_t>(size))
    throw std::runtime_error("catalog entry cannot be read");
  return text;
}

// The record's type picks the member to read. Another type, a missing member or a number that is
// not an integer, such as 5.0, gives 0, which AllocationsOf leaves out.
long long InitialAmount(const nlohmann::json& record) {
  const std::string type = record.value("Type", "");
  const char* member = type == "CURRENCY" ? "Initial" : type == "INVENTORYITEM" ? "InitialAllocation" : nullptr;
  if (!member || !record.contains(member) || !record[member].is_number_integer()) return 0;
  return record[member].get<long long>();
}

}  // namespace

std::map<std::string, long long> CatalogCopy::ReadAllocations(const std::string& bytes) {
  return AllocationsOf(ReadRecords(bytes));
}

std::map<std::string, long long> CatalogCopy::AllocationsOf(const std::map<std::string, nlohmann::json>& records) {
  std::map<std::string, long long> allocations;
  for (const auto& [key, record] : records) {
    const long long amount = InitialAmount(record);
    if (amount > 0) allocations[key] = amount;
  }
  // The avatar and skin parts a new player wears are theirs from the start,
  // so equipping them again is owning them; only items of the catalog count.
  if (const auto defaults = records.find("DEFAULT_ITEMS"); defaults != records.end()) {
    const auto data = defaults->second.find("CustomData");
    if (data != defaults->second.end() && data->is_object() && data->contains("ItemList") &&
        (*data)["ItemList"].is_array()) {
      // Unlike the assignment above, emplace does not overwrite: a default item already allocated
      // 3 stays at 3, and one without an amount gets 1.
      for (const auto& key : (*data)["ItemList"])
        if (key.is_string() && records.contains(key.get<std::string>()))
          allocations.emplace(key.get<std::string>(), 1);
    }
  }
  return allocations;
}

std::map<std::string, nlohmann::json> CatalogCopy::ReadRecords(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It reads straight from the bytes, so they must
  // outlive the archive, as the parameter does here.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw std::runtime_error("catalog archive cannot be read");
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  // An opened archive owns its source and frees it on discard. After a failed open the source
  // still belongs to this function, hence the explicit free.
  if (!archive) {
    zip_source_free(source);
    zip_error_fini(&error);
    throw std::runtime_error("catalog archive cannot be opened");
  }
  std::map<std::string, nlohmann::json> records;
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t index = 0; index < entries; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !stat.name) continue;
    const std::string name = stat.name;
    // The length test comes first because size() - 5 would wrap around for a shorter name. The
    // match is case-sensitive, so "A.JSON" is skipped.
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
    const auto record = nlohmann::json::parse(EntryText(archive.get(), index, stat.size));
    if (!record.is_object() || !record.contains("Key") || !record["Key"].is_string())
      throw std::runtime_error("catalog record " + name + " has no key");
    // When two entries have the same "Key", the one later in the archive wins.
    records[record["Key"].get<std::string>()] = record;
  }
  return records;
}

// Brings the four cached members in line with the stored object, or throws and leaves them as they
// were when the download or the parsing fails.
void CatalogCopy::Refresh(Platform::Cloud::FunctionContext& context) {
  std::optional<std::string> tag;
  context.storage.Head(bucket, objectKey, [&](const CloudResult<StorageService::ObjectInfo>& result) {
    if (result.Ok()) tag = result.value->entityTag;
  });
  // Two empty tags are equal too, so without an object a fresh copy returns here with its
  // defaults.
  if (tag == entityTag_) return;
  if (!tag) {
    entityTag_.reset();
    version_ = noCatalogVersion;
    allocations_.clear();
    records_.clear();
    return;
  }
  // The process id and the counter keep the file name distinct between processes and between calls
  // in one process.
  static std::atomic<int> counter{0};
  const auto file = std::filesystem::temp_directory_path() /
                    ("tamble-catalog-copy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".zip");
  std::string error;
  context.storage.GetToFile(bucket, objectKey, file, [&](const CloudResult<StorageService::ObjectInfo>& result) {
    if (!result.Ok()) error = result.error.message;
  });
  std::string bytes;
  if (error.empty()) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    bytes = read.str();
  }
  // The file is removed before the error is thrown, so a failed download leaves nothing behind.
  // The error_code overload keeps a failed removal from throwing.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (!error.empty()) throw std::runtime_error("the catalog copy cannot be read: " + error);
  // Read whole before anything is kept, so a broken archive leaves the last good copy.
  auto records = ReadRecords(bytes);
  // The amounts must be derived before the next line moves the records away.
  allocations_ = AllocationsOf(records);
  records_ = std::move(records);
  version_ = UpperHex(*tag);
  // The tag is still the old one if parsing threw above, so the next call sees a difference and
  // tries the download again.
  entityTag_ = tag;
}

std::string CatalogCopy::Version(Platform::Cloud::FunctionContext& context) {
  Refresh(context);
  return version_;
}

std::map<std::string, long long> CatalogCopy::InitialAllocations(Platform::Cloud::FunctionContext& context) {
  Refresh(context);
  return allocations_;
}

std::optional<nlohmann::json> CatalogCopy::Record(Platform::Cloud::FunctionContext& context, const std::string& key) {
  Refresh(context);
  const auto found = records_.find(key);
  if (found == records_.end()) return std::nullopt;
  return found->second;
}

// The reference is to the cached map itself, whose contents a later call on this object may
// replace. Record returns a copy that does not have this limit.
const std::map<std::string, nlohmann::json>& CatalogCopy::Records(Platform::Cloud::FunctionContext& context) {
  Refresh(context);
  return records_;
}

}  // namespace CloudFunctions
